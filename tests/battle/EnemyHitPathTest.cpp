#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "game/talent/TalentDataManager.h"

// Every hit an enemy deals to the player, whatever its source, is offered to the player's
// before-damage talents and followed by the low-health check. A damage field's round is no hit.
// Battles on the battle page with the talent and skill tables' own rows.

namespace {

using battletest::BattleTest;

class EnemyHitPathTest : public BattleTest {
 protected:
  void TearDown() override {
    engine::Random::ClearScript();
    BattleTest::TearDown();
  }

  // The talent table's row of that id, added to the list.
  static void Give(std::vector<game::TalentRef>& talents, int id) {
    game::TalentRef talent = game::TalentDataManager::GetTalentById(id);
    ASSERT_NE(talent, nullptr) << id;
    talents.push_back(std::move(talent));
  }
  // A copy of the skill table's row of that id, at level 1.
  static std::shared_ptr<game::SkillData> TableSkill(int id) {
    const game::SkillData* row = game::SkillManager::Instance()->GetSkillById(id);
    return row ? std::make_shared<game::SkillData>(*row) : nullptr;
  }
  // From here on every draw is 0: a player no faster than the enemy never dodges, a crit chance of
  // 0 never crits, and every chance above 0 is taken.
  static void EveryDrawZero() {
    engine::Random::ClearScript();
    for (int i = 0; i < 2000; ++i) engine::Random::PushDraw(0.0);
  }
  static bool Blocked() { return Contains(Log(), "绝对防御：完全抵挡了本次伤害！"); }
};

TEST_F(EnemyHitPathTest, UndyingWolfSoulRevivesItsHolderFromAnEnemySkillHit) {
  Give(player->playerTalents, 40181);  // 不灭狼魂
  player->playerhp = 1;
  player->playerspd = 1;
  auto enemy = MakeEnemy(500, 50, 10);
  enemy->EnemySkills = {TableSkill(10024)};  // 撕咬: 1.2 x attack, 55 through the player's defence
  ASSERT_NE(enemy->EnemySkills.front(), nullptr);
  EveryDrawZero();
  ASSERT_NE(StartBattle(enemy), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  EXPECT_TRUE(Contains(Log(), "测试狼 使用了【撕咬】！"));
  EXPECT_TRUE(Contains(Log(), "不灭狼魂：生命完全恢复！"));
  EXPECT_EQ(player->playerhp, player->playermaxhp);
}

TEST_F(EnemyHitPathTest, GhostVeinAtDefenceZeroStillLetsAPointThrough) {
  Give(player->playerTalents, 40058);  // 幽脉
  player->playerdef = 0;
  player->playerspd = 1;
  EveryDrawZero();
  ASSERT_NE(StartBattle(MakeEnemy(500, 10, 10)), nullptr);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  EXPECT_TRUE(Contains(Log(), "幽脉：伤害被限制在防御的3倍（1点）！"));
  EXPECT_EQ(player->playerhp, 99);
}

// 绝对防御 is asked by every kind of enemy hit; with every draw 0 it blocks the first one.
TEST_F(EnemyHitPathTest, EveryKindOfEnemyHitIsOfferedToAbsoluteDefense) {
  struct Case {
    const char* name;
    int talent;  // an enemy talent of the special attacks, or 0
    int skill;   // the enemy's only skill, or 0
    bool lowHealth;
  };
  const Case cases[] = {
      {"神力冲撞", 40210, 0, false}, {"战争冲锋", 40194, 0, false}, {"舍身蜂针", 40195, 0, true},
      {"撕咬", 0, 10024, false},     {"三连击", 0, 10014, false},   {"快速打击", 0, 10015, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::TalentSystem::ResetAll();
    player->playerTalents.clear();
    Give(player->playerTalents, 40022);  // 绝对防御
    player->playerhp = player->playermaxhp;
    player->playerspd = 1;
    auto enemy = MakeEnemy(500, 30, 10);
    if (c.talent) Give(enemy->EnemyTalents, c.talent);
    if (c.skill) enemy->EnemySkills = {TableSkill(c.skill)};
    if (c.lowHealth) enemy->EnemyHp = 5;
    EveryDrawZero();
    ASSERT_NE(StartBattle(enemy), nullptr);
    ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
    EXPECT_TRUE(Blocked()) << Log();
    EXPECT_EQ(game::TalentSystem::Battle().absoluteDefenseCooldown.Get(player, 0), 3);
    engine::SceneManager::LoadScene("SampleScene");
    engine::Engine::Frame(1.0f / 60);
  }
}

TEST_F(EnemyHitPathTest, TheHitOfAFailedEscapeIsOfferedToAbsoluteDefense) {
  Give(player->playerTalents, 40022);  // 绝对防御
  game::BattleManager* bm = StartBattle(MakeEnemy(500, 30, 1));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  engine::Random::Script({0.99, 0.0});  // the flight fails, the block comes up
  bm->OnEscapeButtonClick();
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "逃离失败！受到敌人攻击！"); }, 2)) << Log();
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(player->playerhp, 100);
  EXPECT_FALSE(Contains(Log(), "受到了 0 点伤害！")) << "the block was told, not a blow of nothing";
}

// The rounds of the enemy's 火域 are no hits: they spend no block of 绝对防御.
TEST_F(EnemyHitPathTest, ADamageFieldsRoundSpendsNoAbsoluteDefense) {
  Give(player->playerTalents, 40022);  // 绝对防御
  player->playerspd = 1;
  auto enemy = MakeEnemy(500, 20, 10);
  enemy->EnemySkills = {TableSkill(10003)};  // 火域: 30% of the attack every round
  EveryDrawZero();
  game::BattleManager* bm = StartBattle(enemy);
  ASSERT_TRUE(RunUntil(WaitingForChoice)) << Log();
  bm->OnSkillSelected(FirstSkill());
  ASSERT_TRUE(RunUntil([&] { return bm->GetCurrentRound() == 2 && WaitingForChoice(); }, 4)) << Log();
  EXPECT_TRUE(Contains(Log(), "敌人的领域 [火域] 造成 6 点伤害！"));
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(game::TalentSystem::Battle().absoluteDefenseCooldown.Get(player, 0), 0);
  EXPECT_EQ(player->playerhp, 94);
}

}  // namespace
