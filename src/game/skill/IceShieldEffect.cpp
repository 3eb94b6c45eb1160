/*
 * Raises the shield 冰盾 through the shared shield helpers. The description and the effect pass the
 * same name and last value, so change both together.
 */
#include "game/skill/IceShieldEffect.h"

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

bool IceShieldEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string IceShieldEffect::GetDescription(const SkillData& skill) {
  return skilleffects::ShieldDescription(skill, "冰盾", 0.0f);
}

engine::Routine IceShieldEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  skilleffects::RaiseShield(skill, caster, battleManager, "冰盾", 0.0f);
  co_await engine::NextFrame{};
}

}  // namespace game
