/*
 * Runs whole battles through the shared fixture and reads the text log they leave. A test starts a
 * battle, steps it with RunUntil to the player's choice, changes the controller's status list
 * there, then taps a skill and steps on until the awaited line appears. Statuses go in after
 * StartBattle, since they live on the controller that it creates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "game/battle/EnemyDataManager.h"

// The battle log on the battle page: its first line, the enemy's passives named before they act,
// 混乱 on the player, and the end of 飘影.

namespace {

using battletest::BattleTest;

class BattleLogLinesTest : public BattleTest {
 protected:
  void TearDown() override {
    // The confusion tests queue 500 draws, and what a battle leaves of them would feed the next
    // test's battle.
    engine::Random::ClearScript();
    BattleTest::TearDown();
  }
  static std::shared_ptr<game::Status> Copy(const std::string& name) {
    auto status = game::StatusManager::GetStatusCopy(name);
    EXPECT_TRUE(status) << name;
    return status;
  }
};

TEST_F(BattleLogLinesTest, TheLogOpensWithTheEnemysPassivesByNameBeforeAnyActs) {
  std::shared_ptr<game::EnemyData> dryad = game::EnemyDataManager::GetEnemyByName("腐沼树妖");
  ASSERT_NE(dryad, nullptr);
  ASSERT_FALSE(dryad->EnemyRuntimePassives.empty());
  std::string header = "【敌人被动】共 " + std::to_string(dryad->EnemyRuntimePassives.size()) + " 个：";
  // The separator stands before each name but the first: passives A and B give "共 2 个：A、B".
  for (size_t i = 0; i < dryad->EnemyRuntimePassives.size(); ++i)
    header += (i ? "、" : "") + dryad->EnemyRuntimePassives[i].PassiveName;
  ASSERT_NE(StartBattle(dryad), nullptr);
  const std::string log = Log();
  // rfind from position 0 can match at the start alone, so 0 means the log begins with the header.
  EXPECT_EQ(log.rfind(header + "\n", 0), 0u) << log;  // the very first line, with no empty one before it
  const size_t firstPassiveLine = log.find("敌人【");
  // Passives that have not acted yet leave no such line, and that is accepted.
  if (firstPassiveLine != std::string::npos) {
    EXPECT_GT(firstPassiveLine, header.size());
  }
}

TEST_F(BattleLogLinesTest, ConfusionTurnsThePlayersBlowOnThePlayer) {
  player->playerdef = 5;
  player->playeratk = 20;
  auto enemy = MakeEnemy(500, 0, 1);
  ASSERT_NE(StartBattle(enemy), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  Controller()->playerStatuses.push_back(Copy("混乱"));
  // Zero lies below any positive chance, so the confusion roll succeeds wherever it falls among
  // the turn's draws.
  for (int i = 0; i < 500; ++i) engine::Random::PushDraw(0.0);
  Controller()->OnSkillSelected(FirstSkill());
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "你陷入混乱"); })) << Log();
  EXPECT_TRUE(Contains(Log(), "你陷入混乱，攻击了自己，造成 15 点伤害！")) << Log();
  // At most, not exactly: the enemy may have struck too by the time the line is seen.
  EXPECT_LE(player->playerhp, 85);
}

// Under 不灭 the confused blow is taken whole: 不灭 tells it, and the confusion claims no damage.
TEST_F(BattleLogLinesTest, AConfusedBlowUnderUndyingClaimsNoDamage) {
  auto enemy = MakeEnemy(500, 0, 1);
  ASSERT_NE(StartBattle(enemy), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  Controller()->playerStatuses.push_back(Copy("混乱"));
  Controller()->playerStatuses.push_back(Copy("不灭"));
  // Taken before the tap, so a loss from the player's own blow would show.
  const int hp = player->playerhp;
  for (int i = 0; i < 500; ++i) engine::Random::PushDraw(0.0);
  Controller()->OnSkillSelected(FirstSkill());
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "你陷入混乱"); })) << Log();
  EXPECT_TRUE(Contains(Log(), "你陷入混乱，攻击了自己！")) << Log();
  EXPECT_FALSE(Contains(Log(), "造成 0 点伤害")) << Log();
  EXPECT_EQ(player->playerhp, hp);
}

TEST_F(BattleLogLinesTest, AShadowSaysWhenItEnds) {
  ASSERT_NE(StartBattle(MakeEnemy(500, 0, 1)), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  // With -1 turns the status does not run out by count, so its end here comes from the attack.
  Controller()->playerStatuses.push_back(
      std::make_shared<game::Status>(game::Status::Bonus("飘影", game::StatusType::Buff, -1, 0, 0, 0, 0.2f)));
  Controller()->OnSkillSelected(FirstSkill());
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "飘影状态因发起攻击而消失。"); })) << Log();
  EXPECT_FALSE(game::BattleManager::HasStatus(Controller()->playerStatuses, "飘影"));
}

}  // namespace
