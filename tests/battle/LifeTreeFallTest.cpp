#include <gtest/gtest.h>

#include <string>

#include "battle/BattleFixture.h"

namespace {

using battletest::BattleTest;
using game::BattleManager;

// Under the life tree a heal of the player hurts the enemy as much: a heal that fells the enemy
// is the last the tree tells of it, the fall and the victory follow.
TEST_F(BattleTest, ALifeTreeHealThatFellsTheEnemyIsTheTreesLastWordOnIt) {
  auto enemy = MakeEnemy(20);
  BattleManager* bm = StartBattle(enemy);
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  bm->ActivateLifeTreeField(player);
  player->playerhp = 50;
  const std::string before = Log();
  bm->HealTarget(game::Combatant(player), 30, false, BattleManager::HealLine::Told);
  const std::string after = Log().substr(before.size());
  EXPECT_EQ(enemy->EnemyHp, 0);
  const size_t blow = after.find("生命树：你回复了30生命，敌人受到等量30点伤害！");
  ASSERT_NE(blow, std::string::npos) << after;
  EXPECT_EQ(after.find("生命树：敌人生命降低", blow), std::string::npos) << after;
  EXPECT_TRUE(bm->isBattleEnd);
  ASSERT_TRUE(RunUntil([] { return Log().find("战斗胜利！") != std::string::npos; }, 3)) << Log();
}

}  // namespace
