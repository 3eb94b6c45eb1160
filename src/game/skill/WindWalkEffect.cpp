/*
 * Gives the caster a speed buff for three turns and ignores the target. The description and the
 * cast read the bonus from the same level entry, so the text shows what is applied.
 */
#include "game/skill/WindWalkEffect.h"

#include <memory>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool WindWalkEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string WindWalkEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "提升" + Percent(SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f)) + "%速度，持续3回合[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine WindWalkEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const int i = skill.LevelIndex();
  const float s = SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f);
  // The log line hangs on the result of AddStatusToTarget, so a status that was not added is not
  // announced.
  if (battleManager->AddStatusToTarget(
          caster, std::make_shared<Status>(Status::Bonus("速度增强", StatusType::Buff, 3, 0, 0, s))))
    battleManager->AddBattleInfo("速度提升了" + Percent(s) + "%！");
  co_await engine::NextFrame{};
}

}  // namespace game
