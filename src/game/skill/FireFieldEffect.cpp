/*
 * Opens a damage field through the shared PlaceSkillField helper. Execute itself strikes no one;
 * it only passes on the damage ratio of the skill's level and the kind "Damage".
 */
#include "game/skill/FireFieldEffect.h"

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

// Asks for no cost here; the description names the spirit cost as one paid each round.
bool FireFieldEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string FireFieldEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "开启一片火域，每回合对敌人造成攻击力" + Percent(SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f)) +
         "%的伤害[每回合消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine FireFieldEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager) co_return;
  const float value = SkillData::GetArrayValue(skill.SkillDamage, skill.LevelIndex(), 0.0f);
  skilleffects::PlaceSkillField(skill, caster, battleManager, value, "Damage");
  co_await engine::NextFrame{};
}

}  // namespace game
