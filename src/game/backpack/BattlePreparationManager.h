#pragma once

#include <queue>

#include "game/backpack/ItemStorage.h"

namespace game {

// The miscellaneous items the player used on the backpack page, waiting for the next battle,
// which applies them in the order they were used. A static first-in, first-out queue that lives
// for the program run; a battle start takes the whole queue, and the save game's teardown (new
// game, load, exit to menu) empties it so that nothing used in an ended run acts again.
class BattlePreparationManager {
 public:
  BattlePreparationManager() = delete;

  // Queues one use of the item (the same item may stand in the queue several times).
  static void RecordPreBattleEffect(const ItemStorage::ItemData& effectData);
  static bool HasPendingEffect();
  // Hands over the queue as it stands and starts a new, empty one.
  static std::queue<ItemStorage::ItemData> ConsumeAllPendingEffects();
  static void ClearPendingEffects();

 private:
  static inline std::queue<ItemStorage::ItemData> pendingEffects;
};

}  // namespace game
