#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/BattleFixture.h"
#include "game/talent/TalentDataManager.h"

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

// The tree's stacks bring 繁茂, whose arrival heals the player, whose heal the tree turns on the
// enemy: when that blow fells it, the heal is told before the blow it set off, and the tree's own
// line about the stacks never comes after the fall.
TEST_F(BattleTest, AFlourishHealThatFellsTheEnemyIsToldBeforeTheBlowAndNothingAfterTheFall) {
  auto enemy = MakeEnemy(100);
  BattleManager* bm = StartBattle(enemy);
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  bm->ActivateLifeTreeField(player);
  player->playerhp = player->playermaxhp / 2;
  const int flourish = static_cast<int>(std::lround(0.05 * player->playermaxhp));
  ASSERT_GT(flourish, 0);
  // Most of its health lost since the tree last counted: stacks are due, and one 繁茂 heal fells it.
  enemy->EnemyHp = flourish;
  const std::string before = Log();
  bm->CheckLifeTreePercentChange(enemy.get());
  const std::string after = Log().substr(before.size());
  EXPECT_EQ(enemy->EnemyHp, 0) << after;
  const size_t heal = after.find("繁茂效果：恢复了");
  const size_t blow = after.find("生命树：你回复了");
  ASSERT_NE(heal, std::string::npos) << after;
  ASSERT_NE(blow, std::string::npos) << after;
  EXPECT_LT(heal, blow) << after;
  EXPECT_EQ(after.find("生命树：敌人生命降低"), std::string::npos) << after;
  EXPECT_EQ(after.find("繁茂效果", blow), std::string::npos) << after;
}

// 窃取生机 heals the player by a share of the blow it rides on, and under 生命树下 ("你回复生命时敌人受到
// 等量伤害") that heal strikes the enemy as much: the heal is told as it lands, before the tree's
// blow it set off, even when that blow fells the enemy, and nothing of it is told after the fall.
TEST_F(BattleTest, AStolenLifeHealIsToldBeforeTheTreesBlowThatFellsTheEnemy) {
  game::TalentRef tree = game::TalentDataManager::GetTalentById(40104);
  game::TalentRef steal = game::TalentDataManager::GetTalentById(40018);
  ASSERT_TRUE(tree && tree->TalentName == "生命树下");
  ASSERT_TRUE(steal && steal->TalentName == "窃取生机");
  player->playerTalents = {tree, steal};
  auto enemy = MakeEnemy(100);
  BattleManager* bm = StartBattle(enemy);
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  ASSERT_TRUE(bm->isLifeTreeActive);
  player->playerhp = 50;
  enemy->EnemyHp = 6;
  const std::string before = Log();
  // A blow of 20 steals round(0.3 x 20) = 6.
  game::TalentSystem::TriggerOnDamageDealt(game::Combatant(player), game::Combatant(enemy.get()), bm, 20);
  const std::string after = Log().substr(before.size());
  EXPECT_EQ(enemy->EnemyHp, 0) << after;
  EXPECT_EQ(player->playerhp, 56);
  const size_t heal = after.find("窃取生机：回复6生命（累计6/100）。");
  const size_t blow = after.find("生命树：你回复了6生命，敌人受到等量6点伤害！");
  ASSERT_NE(heal, std::string::npos) << after;
  ASSERT_NE(blow, std::string::npos) << after;
  EXPECT_LT(heal, blow) << after;
  EXPECT_EQ(after.find("窃取生机", blow), std::string::npos) << after;
}

}  // namespace
