#include "game/battle/BattleManager.h"

namespace game {

engine::Routine BattleManager::HandleBattleEnd() { co_return; }
engine::Routine BattleManager::TryEscape() { co_return; }
float BattleManager::CalculateEscapeRate() const { return 0; }
engine::Routine BattleManager::DelayedLoadScene() { co_return; }
engine::Routine BattleManager::EscapeAfterSplit() { co_return; }
void BattleManager::RevertTempMaxHpBonus() {}

}  // namespace game
