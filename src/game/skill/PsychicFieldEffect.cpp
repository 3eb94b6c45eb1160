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
  const int i = skill.LevelIndex();
  const float value = SkillData::GetArrayValue(skill.SkillSpeedReduction, i, 0.0f);
  const int upkeep = SkillData::GetArrayValue(skill.ConsumeMny, i, 0);
  bool placed = false;
  if (caster.IsPlayer())
    placed = battleManager->TrySetPlayerField(skill, value, upkeep, "Slow");
  else if (caster.IsEnemy())
    placed = battleManager->TrySetEnemyField(skill, value, upkeep, "Slow");
  // A placed field logs its own lines.
  if (!placed) battleManager->AddBattleInfo("领域释放失败！");
  co_await engine::NextFrame{};
}

}  // namespace game
