/*
 * Takes debuffs off the player by drawing lots. Execute gathers the removable ones into a second
 * list, then draws from that list and erases each pick from both, so no debuff is drawn twice.
 */
#include "game/skill/ClearMindEffect.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"
#include "game/skill/StatusFilter.h"

namespace game {

bool ClearMindEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return skilleffects::PlayerCanPayMny(skill, caster);
}

std::string ClearMindEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "随机清除自身" + std::to_string(SkillData::GetArrayValue(skill.SkillNumber, i, 1)) + "层负面状态[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine ClearMindEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster.IsPlayer()) co_return;
  BattleManager& bm = *battleManager;
  int n = SkillData::GetArrayValue(skill.SkillNumber, skill.LevelIndex(), 1);

  std::vector<std::shared_ptr<Status>> candidates;
  for (const auto& s : bm.playerStatuses)
    if (s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName)) candidates.push_back(s);
  // Caps the draw at what is there: a level value of 3 with 2 candidates gives 2, and no
  // candidates gives 0, which leads to the message below. The draw thus never meets an empty list.
  n = std::min(n, static_cast<int>(candidates.size()));

  if (n <= 0) {
    bm.AddBattleInfo("没有可清除的负面状态。");
  } else {
    for (int k = 0; k < n; ++k) {
      const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()) - 1);
      const std::shared_ptr<Status> chosen = candidates[static_cast<size_t>(pick)];
      // Compares pointers, not names, so another status with the same name stays.
      std::erase(bm.playerStatuses, chosen);
      candidates.erase(candidates.begin() + pick);
    }
    skilleffects::Report("ClearDebuff", n);
    bm.AddBattleInfo("清除了 " + std::to_string(n) + " 个负面状态！");
  }
  co_await engine::NextFrame{};
}

}  // namespace game
