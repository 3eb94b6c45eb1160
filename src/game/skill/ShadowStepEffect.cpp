#include "game/skill/ShadowStepEffect.h"

#include <memory>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool ShadowStepEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string ShadowStepEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "闪避率提升" + Percent(SkillData::GetArrayValue(skill.SkillEvasionBonus, i, 0.0f)) +
         "%，攻击或受击后解除[消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeVit, i, 0)) + "体力+" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine ShadowStepEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const float e = SkillData::GetArrayValue(skill.SkillEvasionBonus, skill.LevelIndex(), 0.0f);
  // Lasts until the holder attacks or is hit, or the other side's turn it guarded has passed. A new
  // one takes the place of one still held: it never stacks.
  BattleManager::RemoveAllStatuses(battleManager->StatusesOf(caster), "飘影");
  if (battleManager->AddStatusToTarget(
          caster, std::make_shared<Status>(Status::Bonus("飘影", StatusType::Buff, -1, 0, 0, 0, e))))
    battleManager->AddBattleInfo("身形模糊，闪避率提升" + Percent(e) + "%！");
  co_await engine::NextFrame{};
}

}  // namespace game
