/*
 * Holds used items in one static queue: recording appends to its end, and both consuming and
 * clearing leave it empty.
 */
#include "game/backpack/BattlePreparationManager.h"

#include <utility>

#include "engine/Log.h"

namespace game {

void BattlePreparationManager::RecordPreBattleEffect(const ItemStorage::ItemData& effectData) {
  pendingEffects.push(effectData);
  engine::Log::Info("记录战斗前效果：" + effectData.ItemName + "，当前队列长度：" +
                    std::to_string(pendingEffects.size()));
}

bool BattlePreparationManager::HasPendingEffect() { return !pendingEffects.empty(); }

std::queue<ItemStorage::ItemData> BattlePreparationManager::ConsumeAllPendingEffects() {
  // A second call right after this one returns an empty queue, so no effect is handed out twice.
  return std::exchange(pendingEffects, {});
}

void BattlePreparationManager::ClearPendingEffects() { pendingEffects = {}; }

}  // namespace game
