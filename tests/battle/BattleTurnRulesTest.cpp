#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "game/battle/EnemyDataManager.h"

// Whole rounds on the battle page with the skill table's own rows: what a skill or a start step
// promises still holds when the other side acts.

namespace {

using battletest::BattleTest;

class TurnRulesTest : public BattleTest {
 protected:
  // Carries the table's skill of that id into the next battle.
  static std::shared_ptr<game::SkillData> Carry(int skillId) {
    game::SkillManager* skills = game::SkillManager::Instance();
    skills->GainNewSkill(skillId);
    for (const auto& skill : skills->EquippedSkills)
      if (skill->ID == skillId) return skill;
    return nullptr;
  }
  static std::shared_ptr<game::SkillData> InBattle(const std::string& name) {
    for (const auto& skill : Controller()->playerSkills)
      if (skill->SkillName == name) return skill;
    return nullptr;
  }
  static bool EnemyTurnBegun() { return Contains(Log(), "【测试狼的回合】"); }
};

TEST_F(TurnRulesTest, AShadowStepGuardsThePlayerThroughTheEnemysTurnAndEndsWithTheNextAction) {
  ASSERT_NE(Carry(10009), nullptr);  // 飘影
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 10, 1));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  bm->OnSkillSelected(InBattle("飘影"));
  ASSERT_TRUE(RunUntil(EnemyTurnBegun, 2));
  EXPECT_TRUE(Contains(TextOf("PlayerBuffText"), "飘影"));
  EXPECT_EQ(player->playervit, 45);
  EXPECT_EQ(player->playermny, 45);
  auto shadow = game::BattleManager::FindStatus(bm->playerStatuses, "飘影");
  ASSERT_NE(shadow, nullptr);
  EXPECT_FLOAT_EQ(bm->GetEvasionBonus(bm->playerStatuses), 0.2f);

  // Every attack misses; the 飘影 is still there at the player's next choice and the next
  // action takes it off.
  engine::Random::Script({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  ASSERT_TRUE(RunUntil(WaitingForChoice, 3));
  engine::Random::ClearScript();
  ASSERT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));
  bm->OnSkillSelected(InBattle("撞击"));
  engine::Engine::Frame(1.0f / 60);
  engine::Engine::Frame(1.0f / 60);
  EXPECT_FALSE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));
}

TEST_F(TurnRulesTest, AShadowStepOnAStandingShadowStepKeepsTheRenewedOne) {
  ASSERT_NE(Carry(10009), nullptr);
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 10, 1));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  bm->playerStatuses.push_back(
      std::make_shared<game::Status>(game::Status::Bonus("飘影", game::StatusType::Buff, -1, 0, 0, 0, 0.2f)));
  bm->OnSkillSelected(InBattle("飘影"));
  ASSERT_TRUE(RunUntil(EnemyTurnBegun, 2));
  EXPECT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));
}

TEST_F(TurnRulesTest, AnIceFieldSlowsTheEnemyForTheNextRoundsTurnOrderAndTurns) {
  ASSERT_NE(Carry(10010), nullptr);  // 冰场: 15% slower, 5 mental power a round
  player->playerspd = 50;
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 1, 55));  // faster until slowed: 55 x 0.85 = 47
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  ASSERT_EQ(bm->GetCurrentRound(), 1);
  ASSERT_TRUE(Contains(Log(), "【测试狼的回合】")) << "the enemy goes first in round 1";
  bm->OnSkillSelected(InBattle("冰场"));
  ASSERT_TRUE(RunUntil([&] { return bm->GetCurrentRound() == 2 && WaitingForChoice(); }, 4));
  EXPECT_TRUE(Contains(TextOf("EnemyBuffText"), "减速"));
  EXPECT_EQ(bm->GetSpeedAfterStatus(55, bm->enemyStatuses), 47);
  std::string log = Log();
  const size_t round2 = log.find("第2回合");
  ASSERT_NE(round2, std::string::npos);
  EXPECT_EQ(log.find("【测试狼的回合】", round2), std::string::npos) << "the slowed enemy no longer goes first";
  EXPECT_EQ(player->playermny, 50 - 5 - 5);  // the cast and round 2's upkeep
}

TEST_F(TurnRulesTest, TheClocksDrainThatTakesTheLastHealthInBattleIsADefeat) {
  ASSERT_NE(StartBattle(MakeEnemy(95, 1, 1)), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // With no sanity left the clock's drain takes health, here the last of it, while the player chooses.
  player->playerhp = 1;
  player->playersan = 0;
  player->ModifySan(-3);
  ASSERT_EQ(player->playerhp, 0);
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "End screen"; }, 6));
  EXPECT_FALSE(Contains(Log(), "你使用了"));
}

TEST_F(TurnRulesTest, FlightMeasuresTheEnemyAfterItsBattleStartPassiveRaisedIt) {
  // A wild boar of the enemy table rolled with its passive 50011 (all values up).
  std::unique_ptr<game::EnemyData> boar;
  for (int seed = 1; seed < 200 && !boar; ++seed) {
    engine::Random::Seed(seed);
    auto rolled = game::EnemyDataManager::GetEnemyByName("草原野猪");
    ASSERT_NE(rolled, nullptr);
    for (const auto& passive : rolled->EnemyRuntimePassives)
      if (passive.PassiveID == 50011) boar = std::move(rolled);
  }
  ASSERT_NE(boar, nullptr);
  const int rolledHp = boar->EnemyHp;
  boar->EnemySpd = 1;
  game::BattleManager* bm = StartBattle(std::shared_ptr<game::EnemyData>(std::move(boar)));
  ASSERT_NE(bm, nullptr);
  ASSERT_GT(bm->GetCurrentEnemy()->EnemyHp, rolledHp);
  EXPECT_EQ(bm->enemyInitialHp, bm->GetCurrentEnemy()->EnemyHp);
  EXPECT_NEAR(bm->CalculateEscapeRate(), 0.55f, 1e-5f);
}

}  // namespace
