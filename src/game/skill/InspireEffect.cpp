/*
 * Raises the caster's attack and speed for three turns with two separate statuses. The battle may
 * accept one and refuse the other, so Execute keeps both answers and words its message by them.
 */
#include "game/skill/InspireEffect.h"

#include <memory>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool InspireEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string InspireEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "提升" + Percent(SkillData::GetArrayValue(skill.SkillAttackBonus, i, 0.0f)) + "%攻击力和" +
         Percent(SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f)) + "%速度，持续3回合[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine InspireEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const int i = skill.LevelIndex();
  const float a = SkillData::GetArrayValue(skill.SkillAttackBonus, i, 0.0f);
  const float s = SkillData::GetArrayValue(skill.SkillSpeedBonus, i, 0.0f);
  auto attack = std::make_shared<Status>(Status::Bonus("攻击增强", StatusType::Buff, 3, a));
  // The two zeros hold the attack and defence places, so that the value lands on speed.
  auto speed = std::make_shared<Status>(Status::Bonus("速度增强", StatusType::Buff, 3, 0, 0, s));
  // Both results are stored before they are tested. Calling the adds inside the || below would
  // skip the speed buff whenever the attack buff was accepted.
  const bool stronger = battleManager->AddStatusToTarget(caster, attack);
  const bool faster = battleManager->AddStatusToTarget(caster, speed);
  if (stronger || faster)
    battleManager->AddBattleInfo(stronger && faster ? "攻击力和速度提升了！"
                                 : stronger         ? "攻击力提升了！"
                                                    : "速度提升了！");
  co_await engine::NextFrame{};
}

}  // namespace game
