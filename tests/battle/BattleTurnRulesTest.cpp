#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/BattleFixture.h"
#include "game/battle/EnemyDataManager.h"
#include "game/talent/TalentDataManager.h"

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

  // A fresh battle on the page against an enemy of that speed and health, with the table's talent
  // of that id (named so) held by the enemy or by the player; none when the page did not begin it.
  game::BattleManager* FreshBattleWith(int talentId, const char* name, bool enemyHolds, int playerSpeed,
                                       int enemySpeed, int enemyHp) {
    TearDown();
    SetUp();
    game::TalentRef talent = game::TalentDataManager::GetTalentById(talentId);
    EXPECT_TRUE(talent && talent->TalentName == name);
    if (!talent) return nullptr;
    player->playerspd = playerSpeed;
    auto enemy = MakeEnemy(enemyHp, 1, enemySpeed);
    (enemyHolds ? enemy->EnemyTalents : player->playerTalents).push_back(talent);
    return StartBattle(enemy);
  }
};

TEST_F(TurnRulesTest, AShadowStepGuardsThePlayerThroughTheEnemysTurnAndEndsWithIt) {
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

  // Every attack misses; the enemy's turn has passed, and the 飘影 has gone with it by the
  // player's next choice.
  engine::Random::Script({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
  ASSERT_TRUE(RunUntil(WaitingForChoice, 3));
  engine::Random::ClearScript();
  EXPECT_TRUE(Contains(Log(), "测试狼的攻击被闪避了！"));
  EXPECT_FALSE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));
  EXPECT_FALSE(Contains(TextOf("PlayerBuffText"), "飘影"));
}

// The enemy acts first in round 1 and the player first in round 2: the 飘影 cast after the enemy's
// turn guards through the enemy's turn of round 2 whatever the player does first, unless that is an
// attack; once that turn has passed it is gone, hit or miss.
class ShadowStepAcrossTurnOrderTest : public TurnRulesTest {
 protected:
  void CastAfterTheEnemyThenActFirst(const char* action, bool stands) {
    ASSERT_NE(Carry(10009), nullptr);  // 飘影
    ASSERT_NE(Carry(10010), nullptr);  // 冰场
    game::BattleManager* bm = StartBattle(MakeEnemy(500, 10, 55));
    ASSERT_TRUE(RunUntil(WaitingForChoice));
    ASSERT_TRUE(EnemyTurnBegun()) << "the enemy goes first in round 1";
    bm->OnSkillSelected(InBattle("飘影"));
    bm->GetCurrentEnemy()->EnemySpd = 1;  // from round 2 on the player goes first
    ASSERT_TRUE(RunUntil([&] { return bm->GetCurrentRound() == 2 && WaitingForChoice(); }, 4));
    ASSERT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));

    bm->OnSkillSelected(InBattle(action));
    auto enemyTurnOfRound2 = [] {
      const std::string log = Log();
      const size_t round2 = log.find("第2回合");
      return round2 != std::string::npos && log.find("【测试狼的回合】", round2) != std::string::npos;
    };
    ASSERT_TRUE(RunUntil(enemyTurnOfRound2, 3));
    EXPECT_EQ(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"), stands);
    EXPECT_FLOAT_EQ(bm->GetEvasionBonus(bm->playerStatuses), stands ? 0.2f : 0.0f);

    ASSERT_TRUE(RunUntil([&] { return bm->GetCurrentRound() == 3 && WaitingForChoice(); }, 4));
    EXPECT_FALSE(game::BattleManager::HasStatus(bm->playerStatuses, "飘影"));
  }
};

TEST_F(ShadowStepAcrossTurnOrderTest, AFieldCastFirstLeavesItStandingForTheEnemysTurn) {
  CastAfterTheEnemyThenActFirst("冰场", true);
}

TEST_F(ShadowStepAcrossTurnOrderTest, AnAttackFirstEndsIt) { CastAfterTheEnemyThenActFirst("撞击", false); }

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

// A stronger slow already on the enemy keeps its own end under an ice field: the field neither
// renews it nor lengthens it, and its own weaker slow takes over once the stronger one runs out.
TEST_F(TurnRulesTest, AnIceFieldNeverLengthensAStrongerSlowItFinds) {
  std::shared_ptr<game::SkillData> arrow = Carry(10033);  // 寒冰箭
  ASSERT_NE(arrow, nullptr);
  arrow->Level = 10;                 // 19% slower for 3 rounds
  ASSERT_NE(Carry(10010), nullptr);  // 冰场 at level 1: 15%
  game::BattleManager* bm = StartBattle(MakeEnemy(500, 10, 1));
  auto choiceInRound = [&](int round) {
    return RunUntil([&] { return bm->GetCurrentRound() == round && WaitingForChoice(); }, 4);
  };
  ASSERT_TRUE(choiceInRound(1));
  bm->OnSkillSelected(InBattle("寒冰箭"));
  ASSERT_TRUE(choiceInRound(2));
  EXPECT_FLOAT_EQ(bm->GetSpeedReduction(bm->enemyStatuses), 0.19f);
  bm->OnSkillSelected(InBattle("冰场"));
  std::vector<float> slows;
  for (int round = 3; round <= 5; ++round) {
    ASSERT_TRUE(choiceInRound(round)) << Log();
    slows.push_back(bm->GetSpeedReduction(bm->enemyStatuses));
    bm->OnSkillSelected(InBattle("撞击"));  // does nothing here
  }
  ASSERT_EQ(slows.size(), 3u);
  EXPECT_FLOAT_EQ(slows[0], 0.19f);  // the arrow's last round
  EXPECT_FLOAT_EQ(slows[1], 0.15f);  // then the field's own
  EXPECT_FLOAT_EQ(slows[2], 0.15f);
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

// The battle-start talents act before round 1 opens: their lines come before its header and its
// first turn, and the speed they raise decides round 1's turn order. 翎羽风暴 ("战斗开始时速度+20%")
// makes an enemy of speed 10 outrun a player of 11; 水灵护体 ("战斗开始时防御+40%、速度+30%") a player of
// 10 outrun an enemy of 12.
TEST_F(TurnRulesTest, BattleStartTalentsActBeforeRoundOneAndCountInItsTurnOrder) {
  struct Case {
    const char* label;
    int talent;
    bool enemyHolds;
    int playerSpeed, enemySpeed;
    const char* startLine;
    const char* firstTurn;
  };
  for (const Case c : {Case{"翎羽风暴", 40185, true, 11, 10, "的翎羽风暴：速度+20%", "【测试狼的回合】"},
                       Case{"水灵护体", 40138, false, 10, 12, "水灵护体：防御+40%，速度+30%", "【你的回合】"}}) {
    SCOPED_TRACE(c.label);
    ASSERT_NE(FreshBattleWith(c.talent, c.label, c.enemyHolds, c.playerSpeed, c.enemySpeed, 95), nullptr);
    ASSERT_TRUE(RunUntil([] { return Contains(Log(), "的回合】"); }, 3)) << Log();
    const std::string log = Log();
    const size_t said = log.find(c.startLine);
    const size_t round1 = log.find("========== 第1回合 ==========");
    ASSERT_NE(said, std::string::npos) << log;
    ASSERT_NE(round1, std::string::npos) << log;
    EXPECT_LT(said, round1) << log;
    const size_t firstTurn = std::min(log.find("【测试狼的回合】"), log.find("【你的回合】"));
    EXPECT_EQ(log.compare(firstTurn, std::string(c.firstTurn).size(), c.firstTurn), 0) << log;
  }
}

// 形异缥缈 ("单数回合获得[无形]（免疫所有伤害），双数回合获得[影爪]") grants at the round's start, once a
// round: a player slower than the enemy stands in 无形 through the enemy's blow of round 1, and
// meets the blow of round 2 with 影爪 in its place.
TEST_F(TurnRulesTest, ShiftingFormGuardsTheOddRoundFromItsStart) {
  game::TalentRef form = game::TalentDataManager::GetTalentById(40065);
  ASSERT_TRUE(form && form->TalentName == "形异缥缈");
  player->playerspd = 1;
  player->playerTalents = {form};
  strike->damage = 1;
  game::BattleManager* bm = StartBattle(MakeEnemy(1000, 30, 50));
  ASSERT_TRUE(RunUntil(WaitingForChoice, 3)) << Log();
  std::string log = Log();
  EXPECT_LT(log.find("形异缥缈：单数回合，获得[无形]！"), log.find("【测试狼的回合】")) << log;
  EXPECT_TRUE(Contains(log, "无形状态：免疫所有伤害！")) << log;
  EXPECT_EQ(player->playerhp, 100);

  bm->OnSkillSelected(FirstSkill());
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "========== 第2回合 =========="); }, 3)) << Log();
  ASSERT_TRUE(RunUntil(WaitingForChoice, 3)) << Log();
  log = Log();
  EXPECT_TRUE(Contains(log, "形异缥缈：双数回合，获得[影爪]！")) << log;
  EXPECT_TRUE(Contains(log, "测试狼 造成了 25 点伤害！")) << log;
  EXPECT_EQ(player->playerhp, 75);
  size_t grants = 0;
  for (size_t at = log.find("形异缥缈："); at != std::string::npos; at = log.find("形异缥缈：", at + 1)) ++grants;
  EXPECT_EQ(grants, 2u) << log;
}

// The talents named by the round ("单数回合…；双数回合…") grant at the round's start, once, before the
// round's order is set, on the side that holds them: 逆流's "速度+10%" lets an enemy of 48 outrun a
// player of 50 in round 1 and its "速度-10%" lets the player lead in round 2; 混沌杀气's "速度 +30%"
// lets a player of 50 outrun an enemy of 55 in round 1 only; 形态切换's "速度-30%" lets a player of 50
// lead an enemy of 60 in round 2, and its round-1 form stands before the enemy's turn of round 1.
TEST_F(TurnRulesTest, RoundNamedTalentsGrantAtTheRoundsStartAndCountInItsOrder) {
  struct Case {
    const char* label;
    int talent;
    bool enemyHolds;
    int playerSpeed, enemySpeed;
    const char* oddGrant;
    const char* evenGrant;
    const char* firstInRound1;
    const char* firstInRound2;
  };
  constexpr const char* kEnemyTurn = "【测试狼的回合】";
  constexpr const char* kPlayerTurn = "【你的回合】";
  for (const Case c : {Case{"逆流", 40227, true, 50, 48, "敌人【测试狼】逆流（单数回合）：攻击+20%，速度+10%",
                            "敌人【测试狼】逆流（双数回合）：防御+20%，速度-10%", kEnemyTurn, kPlayerTurn},
                       Case{"混沌杀气", 40161, false, 50, 55, "混沌杀气（单数回合）：攻击 +40%，速度 +30%！",
                            "混沌杀气（双数回合）：暴击率 +50%，暴击伤害 +50%！", kPlayerTurn, kEnemyTurn},
                       Case{"形态切换", 40229, true, 50, 60, "敌人【测试狼】形态切换：攻击+50%，防御-50%（单数回合）",
                            "敌人【测试狼】形态切换：防御+70%，速度-30%（双数回合）", kEnemyTurn, kPlayerTurn}}) {
    SCOPED_TRACE(c.label);
    game::BattleManager* bm = FreshBattleWith(c.talent, c.label, c.enemyHolds, c.playerSpeed, c.enemySpeed, 1000);
    ASSERT_NE(bm, nullptr);
    // The player takes the first skill at each choice, until round 3 opens.
    ASSERT_TRUE(RunUntil(
        [bm] {
          if (WaitingForChoice()) bm->OnSkillSelected(FirstSkill());
          return Contains(Log(), "========== 第3回合 ==========");
        },
        8))
        << Log();
    const std::string log = Log();
    auto firstTurnAfter = [&log](size_t from) {
      return std::min(log.find(kEnemyTurn, from), log.find(kPlayerTurn, from));
    };
    auto startsWith = [&log](size_t at, const char* text) { return log.compare(at, std::string(text).size(), text) == 0; };
    for (int round : {1, 2}) {
      SCOPED_TRACE(round);
      const size_t header = log.find("========== 第" + std::to_string(round) + "回合 ==========");
      const size_t next = log.find("========== 第" + std::to_string(round + 1) + "回合 ==========");
      ASSERT_NE(header, std::string::npos) << log;
      const char* grant = round == 1 ? c.oddGrant : c.evenGrant;
      const size_t granted = log.find(grant, header);
      const size_t first = firstTurnAfter(header);
      ASSERT_NE(granted, std::string::npos) << log;
      EXPECT_LT(granted, first) << log;
      EXPECT_TRUE(startsWith(first, round == 1 ? c.firstInRound1 : c.firstInRound2)) << log;
      // Once a round: not again at the holder's turn.
      EXPECT_GT(log.find(grant, granted + 1), next) << log;
    }
  }
}

}  // namespace
