/*
 * Checks the static queue that carries items used before a battle into that battle: recording
 * appends, consuming hands over the whole queue and leaves it empty, and clearing drops it. The
 * queue is shared by the whole process, so teardown empties it for the next test.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/backpack/BattlePreparationManager.h"

namespace {

using game::BattlePreparationManager;

game::ItemStorage::ItemData Item(int id, const char* name) {
  game::ItemStorage::ItemData item;
  item.ID = id;
  item.ItemName = name;
  return item;
}

class BattlePreparationTest : public ::testing::Test {
 protected:
  void TearDown() override { BattlePreparationManager::ClearPendingEffects(); }
};

TEST_F(BattlePreparationTest, ABattleTakesEveryUseInOrderAndLaterUsesWaitForTheNext) {
  // Must exist before the first record, since it checks a line logged during the recording.
  engine::LogCapture log;
  EXPECT_FALSE(BattlePreparationManager::HasPendingEffect());
  BattlePreparationManager::RecordPreBattleEffect(Item(1, "烟雾弹"));
  BattlePreparationManager::RecordPreBattleEffect(Item(2, "磨刀石"));
  BattlePreparationManager::RecordPreBattleEffect(Item(1, "烟雾弹"));
  // The length is 3 although two entries share an id: repeats are queued, not merged.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "记录战斗前效果：烟雾弹，当前队列长度：3"));
  EXPECT_TRUE(BattlePreparationManager::HasPendingEffect());

  auto queue = BattlePreparationManager::ConsumeAllPendingEffects();
  EXPECT_FALSE(BattlePreparationManager::HasPendingEffect());
  // An item used while the battle works through its queue waits for the next battle.
  BattlePreparationManager::RecordPreBattleEffect(Item(3, "火把"));
  std::vector<int> ids;
  while (!queue.empty()) {
    ids.push_back(queue.front().ID);
    queue.pop();
  }
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 1}));
  auto next = BattlePreparationManager::ConsumeAllPendingEffects();
  // Stops the test here if the queue is empty, because front() on an empty queue is undefined.
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next.front().ID, 3);
}

TEST_F(BattlePreparationTest, ClearingEmptiesTheQueue) {
  BattlePreparationManager::RecordPreBattleEffect(Item(1, "烟雾弹"));
  BattlePreparationManager::ClearPendingEffects();
  EXPECT_FALSE(BattlePreparationManager::HasPendingEffect());
  // Consuming with nothing pending is allowed and yields an empty queue.
  EXPECT_TRUE(BattlePreparationManager::ConsumeAllPendingEffects().empty());
}

}  // namespace
