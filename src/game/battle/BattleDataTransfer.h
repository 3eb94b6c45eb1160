#pragma once

#include <memory>

namespace game {

class EnemyData;

// The process-wide slot that carries the enemy of an encounter from the home page into the battle
// scene. The battle takes the enemy out of it when it starts, so a battle scene entered without a
// new encounter finds no enemy (and goes back home) instead of fighting the last one again.
class BattleDataTransfer {
 public:
  BattleDataTransfer() = delete;
  static inline std::shared_ptr<EnemyData> CurrentEnemy;
};

}  // namespace game
