/*
 * Gives the caster a three-turn buff that carries the healing ratio. Execute restores no health
 * itself, and it announces the aura only if the battle accepted the status.
 */
#include "game/skill/HealingAuraEffect.h"

#include <memory>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool HealingAuraEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string HealingAuraEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "获得[治愈光环]，每回合恢复" + Percent(SkillData::GetArrayValue(skill.SkillRestoresHealth, i, 0.0f)) +
         "%生命，持续3回合[消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine HealingAuraEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const float h = SkillData::GetArrayValue(skill.SkillRestoresHealth, skill.LevelIndex(), 0.0f);
  // The ratio is the last argument, behind four zeros for the other bonuses; moved one place
  // forward, it would no longer be the healing value.
  if (battleManager->AddStatusToTarget(
          caster, std::make_shared<Status>(Status::Bonus("治愈光环", StatusType::Buff, 3, 0, 0, 0, 0, h))))
    battleManager->AddBattleInfo("获得了治愈光环，每回合恢复" + Percent(h) + "%生命！");
  co_await engine::NextFrame{};
}

}  // namespace game
