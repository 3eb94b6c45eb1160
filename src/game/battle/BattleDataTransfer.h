#pragma once

#include <memory>

namespace game {

class EnemyData;

// The process-wide slot that carries the enemy of an encounter from the home page into the battle
// scene. Nothing clears it: a battle entered without a new store finds the previous enemy.
class BattleDataTransfer {
 public:
  BattleDataTransfer() = delete;
  static inline std::shared_ptr<EnemyData> CurrentEnemy;
};

}  // namespace game
