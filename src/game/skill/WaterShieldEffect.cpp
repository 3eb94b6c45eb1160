/*
 * Binds the water shield to the shared shield helpers; the description and the cast pass the same
 * status name and the same 0.2, so the two must be changed together.
 */
#include "game/skill/WaterShieldEffect.h"

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

bool WaterShieldEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return skilleffects::PlayerCanPayMny(skill, caster);
}

std::string WaterShieldEffect::GetDescription(const SkillData& skill) {
  return skilleffects::ShieldDescription(skill, "水盾", 0.2f);
}

engine::Routine WaterShieldEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  skilleffects::RaiseShield(skill, caster, battleManager, "水盾", 0.2f);
  co_await engine::NextFrame{};
}

}  // namespace game
