#include "game/battle/BattleManager.h"

// Placeholder until the enemy turn is written: the enemy only announces its turn.

namespace game {

engine::Routine BattleManager::EnemyTurn() {
  if (currentEnemy) AddBattleInfo("【" + currentEnemy->EnemyName + "的回合】");
  co_await engine::WaitForSeconds{0.5};
}

}  // namespace game
