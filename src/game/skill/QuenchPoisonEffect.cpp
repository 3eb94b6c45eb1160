/*
 * Coats the caster's attacks with 淬毒, with as many stacks as the skill's level gives. Execute
 * poisons no one; the strike in DefaultSkillEffect passes the poison on later.
 */
#include "game/skill/QuenchPoisonEffect.h"

#include "game/battle/BattleManager.h"
#include "game/skill/StatusManager.h"

namespace game {

bool QuenchPoisonEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string QuenchPoisonEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "使自身获得" + std::to_string(SkillData::GetArrayValue(skill.SkillNumber, i, 1)) +
         "层[淬毒]，攻击后使敌人中毒[消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) +
         "精神力]";
}

engine::Routine QuenchPoisonEffect::Execute(SkillData skill, Combatant caster, Combatant,
                                            BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const int n = SkillData::GetArrayValue(skill.SkillNumber, skill.LevelIndex(), 1);
  // The catalogue's coating carries the poison it passes on with each damaging hit.
  if (auto coating = StatusManager::GetStatusCopy("淬毒")) {
    // Replaces the stack count the status came with, before the battle receives it. A strike wears
    // one stack per coating, and a dodged one wears none.
    coating->Stacks = n;
    if (battleManager->AddStatusToTarget(caster, coating))
      battleManager->AddBattleInfo("获得了" + std::to_string(n) + "层淬毒！");
  }
  co_await engine::NextFrame{};
}

}  // namespace game
