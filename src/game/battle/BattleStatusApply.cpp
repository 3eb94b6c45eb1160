#include "game/battle/BattleManager.h"

// Placeholder until status application is written: a status joins its side's list as it comes.

namespace game {

void BattleManager::AddStatusToTarget(Combatant target, std::shared_ptr<Status> status) {
  if (!target || !status) return;
  StatusesOf(target).push_back(std::move(status));
}
void BattleManager::AdjustFreezeByFrostResist(Status&) {}
void BattleManager::AdjustParalyzeByLightningResist(Status&) {}
void BattleManager::AdjustEnemyStatusByResist(Status&) {}
void BattleManager::RemoveStatusStacks(StatusList&, const std::string&, int) {}
void BattleManager::ClearRandomDebuff(StatusList&) {}
int BattleManager::CountSameStatuses() const { return 0; }

}  // namespace game
