/*
 * Opens a slowing field through the shared PlaceSkillField helper. Execute slows no one itself; it
 * passes on the speed reduction of the skill's level and the kind "Slow".
 */
#include "game/skill/PsychicFieldEffect.h"

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool PsychicFieldEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string PsychicFieldEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "创造一片力场压制敌人，降低敌人" + Percent(SkillData::GetArrayValue(skill.SkillSpeedReduction, i, 0.0f)) +
         "%的速度[每回合消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine PsychicFieldEffect::Execute(SkillData skill, Combatant caster, Combatant,
                                            BattleManager* battleManager) {
  if (!battleManager) co_return;
  const float value = SkillData::GetArrayValue(skill.SkillSpeedReduction, skill.LevelIndex(), 0.0f);
  // The value must come from the same column as the description, or the text would promise another
  // slow than the field is given.
  skilleffects::PlaceSkillField(skill, caster, battleManager, value, "Slow");
  co_await engine::NextFrame{};
}

}  // namespace game
