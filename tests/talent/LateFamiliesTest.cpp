/*
 * Fires talents by name through the fixture's event helpers (damage dealt, damage taken, turn
 * start), or calls BattleTalentHooks directly, without playing whole enemy or player turns.
 * Results are read back from health, status lists, the battle log and the counters TalentSystem
 * keeps outside the combatants. Those counters carry over from one event to the next, so the
 * number and order of calls inside a test decide its outcome. Where a talent rolls, the draw has
 * to be scripted before the event that consumes it.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "talent/TalentStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::BattleTalentHooks;
using game::TalentEvent;
using game::TalentSystem;

class LateFamiliesTest : public talentsteps::TalentStepTest {
 protected:
  // Calls BattleStepTest::SetUp directly, so a SetUp in TalentStepTest would not run. The three
  // families registered here are the ones these tests rely on.
  void SetUp() override {
    BattleStepTest::SetUp();
    game::RegisterBruteFamily();
    game::RegisterDevourerFamily();
    game::RegisterOddityFamily();
  }
};

// The stack threshold equals the player's level: at level 1 the first hit devours, at level 3 two
// hits leave the enemy alone and the third devours it.
TEST_F(LateFamiliesTest, DevouringCurseDevoursAtThePlayersLevel) {
  GivePlayer("吞噬诅咒");
  for (int level : {1, 3}) {
    // Both stores outlive a pass of the loop; without clearing them level 3 would start with the
    // victory already recorded at level 1.
    TalentSystem::Battle().devouringCurseStacks.Clear();
    TalentSystem::Run().devouringVictory.Clear();
    enemy->EnemyHp = 200;
    enemy->isDevoured = false;
    player.playerlevel = level;
    for (int hit = 1; hit < level; ++hit) Dealt(Me(), Foe(), "吞噬诅咒", 10);
    EXPECT_FALSE(enemy->isDevoured) << level;
    Dealt(Me(), Foe(), "吞噬诅咒", 10);
    EXPECT_TRUE(enemy->isDevoured) << level;
    EXPECT_EQ(enemy->EnemyHp, 0);
    EXPECT_TRUE(TalentSystem::HasDevouringVictory(&player));
  }
  EXPECT_TRUE(Logged("吞噬诅咒：层数达到3，吞噬了野狼！"));
}

// The bonus follows the share of the 200 health lost: 130 left is 70 / 200 = 35% and gives 0.15,
// 80 left is 60% and gives 0.25, and 0 left still gives 0.25. Each trigger replaces the earlier
// bonus instead of adding to it, and at full health the status is removed.
TEST_F(LateFamiliesTest, RegenerativeArmorStepsWithHealthLost) {
  GiveEnemy("断尾复甲");
  struct Case {
    int hp;
    float bonus;
  };
  for (const Case& c : {Case{130, 0.15f}, Case{80, 0.25f}, Case{0, 0.25f}}) {
    enemy->EnemyHp = c.hp;
    TalentSystem::TriggerTalent(Foe(), {}, bm, "断尾复甲");
    auto s = Find(Foe(), "断尾复甲");
    ASSERT_TRUE(s) << c.hp;
    EXPECT_FLOAT_EQ(s->DefenseBonus, c.bonus) << c.hp;
  }
  EXPECT_TRUE(Logged("野狼的断尾复甲提供 15% 防御加成（生命已损失 35%）"));
  enemy->EnemyHp = 200;
  TalentSystem::TriggerTalent(Foe(), {}, bm, "断尾复甲");
  EXPECT_FALSE(Find(Foe(), "断尾复甲"));
}

TEST_F(LateFamiliesTest, SlimeFusionAbsorbsEvolvesAtHundredAndEndsTheBattle) {
  // One short of the threshold, so the single point gained from this fusion reaches 100 and brings
  // the evolution.
  player.sameOriginFusionValue = 99;
  BattleTalentHooks::PerformSlimeFusion(&player, enemy.get(), bm);
  EXPECT_TRUE(player.isSlimeGod);
  EXPECT_FLOAT_EQ(player.sameOriginFusionValue, 100);
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_TRUE(Logged("一族同源：融合值增加1，当前 100/100。"));

  // A slime god is never fused again.
  bm->isBattleEnd = false;
  enemy->EnemyHp = 200;
  const int atk = player.playeratk;
  BattleTalentHooks::PerformSlimeFusion(&player, enemy.get(), bm);
  EXPECT_EQ(player.playeratk, atk);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_FALSE(bm->isBattleEnd);
}

// Sums are unscaled: 100 health plus the enemy's 200 gives 300, for both current and maximum. The
// battle ends even though no evolution takes place.
TEST_F(LateFamiliesTest, SlimeFusionAddsTheEnemysValuesDirectly) {
  BattleTalentHooks::PerformSlimeFusion(&player, enemy.get(), bm);
  EXPECT_EQ(player.playerhp, 300);
  EXPECT_EQ(player.playermaxhp, 300);
  EXPECT_EQ(player.playeratk, 80);
  EXPECT_EQ(player.playermny, 150);
  EXPECT_FLOAT_EQ(player.playerdmg, 3.0f);
  EXPECT_FALSE(player.isSlimeGod);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(LateFamiliesTest, DevourShadowStopsAtTenDevours) {
  GivePlayer("吞噬影子");
  // One hit more than the cap: the eleventh adds no stack and logs nothing. Ten stacks at 0.03
  // each give the 0.3 on both sides.
  for (int i = 0; i < 11; ++i) Dealt(Me(), Foe(), "吞噬影子", 10);
  auto buff = Find(Me(), "影子吞噬·增益");
  auto debuff = Find(Foe(), "影子吞噬·衰减");
  ASSERT_TRUE(buff);
  ASSERT_TRUE(debuff);
  EXPECT_EQ(buff->Stacks, 10);
  EXPECT_EQ(debuff->Stacks, 10);
  EXPECT_NEAR(buff->AttackBonus, 0.3f, 1e-5);
  EXPECT_NEAR(debuff->DefenseReduction, 0.3f, 1e-5);
  EXPECT_EQ(LoggedCount("吞噬影子：吞噬"), 10u);
}

TEST_F(LateFamiliesTest, MindControlNeedsLowerMentalPowerAndKillsOnTheEighthHint) {
  GivePlayer("心灵支配");
  enemy->EnemyMny = 100;  // equal: never
  // The lowest possible draw would pass any chance above zero, so the missing hint entry comes
  // from the comparison of mental power and not from the roll.
  engine::Random::Script({0.0});
  TurnStart(Me(), "心灵支配");
  EXPECT_FALSE(TalentSystem::Battle().hintStacks.Contains(enemy.get()));
  // Drops the 0.0 in case it was never drawn, so that it cannot leak into the rolls below.
  engine::Random::ClearScript();
  enemy->EnemyMny = 99;
  for (int i = 0; i < 8; ++i) {
    engine::Random::Script({0.74});
    TurnStart(Me(), "心灵支配");
  }
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_FALSE(TalentSystem::Battle().hintStacks.Contains(enemy.get()));
  EXPECT_TRUE(Logged("心灵支配：暗示达到8层，敌人精神崩溃，直接死亡！"));
}

// The status is present at eight turn starts before the check, but split four and four by the gap,
// so only consecutive ones count. The fifth in a row grants the immunity and also removes the
// status.
TEST_F(LateFamiliesTest, ResistanceMutationGrantsImmunityAfterFiveTurnStartsAndRestartsOnAGap) {
  GivePlayer("抗性突变");
  bm->playerStatuses.push_back(Make("中毒"));
  for (int i = 0; i < 4; ++i) TurnStart(Me(), "抗性突变");
  bm->playerStatuses.clear();
  TurnStart(Me(), "抗性突变");  // gap: the count restarts
  bm->playerStatuses.push_back(Make("中毒"));
  for (int i = 0; i < 4; ++i) TurnStart(Me(), "抗性突变");
  const auto* immune = BattleTalentHooks::GetResistanceImmunity(&player);
  // Before the first immunity the lookup may give null or a set without this name; either is
  // accepted. It is looked up again after the next turn start instead of reusing the old pointer.
  EXPECT_TRUE(!immune || !immune->count("中毒"));
  TurnStart(Me(), "抗性突变");
  immune = BattleTalentHooks::GetResistanceImmunity(&player);
  ASSERT_TRUE(immune);
  EXPECT_TRUE(immune->count("中毒"));
  EXPECT_FALSE(Find(Me(), "中毒"));
  EXPECT_TRUE(Logged("抗性突变：你对 [中毒] 产生了永久免疫！"));
}

// The roll succeeds strictly below 0.75, so 0.7499 refuses the fear and 0.75 does not. The player
// lacks the talent and fails even on a draw of 0.0.
TEST_F(LateFamiliesTest, RoyalMajestyRefusesFearOnThreeQuarters) {
  GiveEnemy("王者威严");
  engine::Random::Script({0.7499});
  EXPECT_TRUE(BattleTalentHooks::TryImmuneFear(Foe(), bm));
  engine::Random::Script({0.75});
  EXPECT_FALSE(BattleTalentHooks::TryImmuneFear(Foe(), bm));
  engine::Random::Script({0.0});
  EXPECT_FALSE(BattleTalentHooks::TryImmuneFear(Me(), bm));
  EXPECT_EQ(LoggedCount("的王者威严生效，免疫了恐惧！"), 1u);
}

// A later hit overwrites the recorded damage: 40% of 20 is 8, where a sum of both hits would have
// healed 28. The first turn start uses the record up, so the second heals nothing.
TEST_F(LateFamiliesTest, TenaciousSurvivalHealsFromTheLatestHitOnly) {
  GiveEnemy("顽强生存");
  enemy->EnemyHp = 100;
  Taken(Foe(), Me(), "顽强生存", 50);
  Taken(Foe(), Me(), "顽强生存", 20);
  TurnStart(Foe(), "顽强生存");
  EXPECT_EQ(enemy->EnemyHp, 108);
  EXPECT_TRUE(Logged("【顽强生存】回复了 8 点生命（上回合受伤 20）"));
  TurnStart(Foe(), "顽强生存");
  EXPECT_EQ(enemy->EnemyHp, 108);
}

// The counter status is taken away when the burst is armed, at the fourth or fifth turn start, and
// the following turn start opens a new counter at 1.
TEST_F(LateFamiliesTest, ChargeAndInspireArmTheirBurstsAndStartAgain) {
  struct Case {
    const char* talent;
    const char* counter;
    const char* burst;
    int threshold;
  };
  for (const Case& c : {Case{"日光充能", "充能", "充能爆发", 4}, Case{"鼓舞", "鼓舞", "鼓舞爆发", 5}}) {
    GivePlayer(c.talent);
    for (int i = 1; i < c.threshold; ++i) TurnStart(Me(), c.talent);
    EXPECT_FALSE(Find(Me(), c.burst)) << c.talent;
    TurnStart(Me(), c.talent);
    EXPECT_TRUE(Find(Me(), c.burst)) << c.talent;
    EXPECT_FALSE(Find(Me(), c.counter)) << c.talent;
    TurnStart(Me(), c.talent);
    ASSERT_TRUE(Find(Me(), c.counter));
    EXPECT_EQ(Find(Me(), c.counter)->Stacks, 1);
  }
}

TEST_F(LateFamiliesTest, ThickScaleShortensDebuffsAndLeavesPermanentOnes) {
  GiveEnemy("厚实鳞片");
  bm->enemyStatuses.push_back(Make("定身", game::StatusType::Debuff, 1));
  bm->enemyStatuses.push_back(Make("永久", game::StatusType::Debuff, -1));
  bm->enemyStatuses.push_back(Make("灼烧", game::StatusType::Debuff, 3));
  TurnStart(Foe(), "厚实鳞片");
  ASSERT_EQ(bm->enemyStatuses.size(), 2u);  // one removable debuff taken off
  // Which debuff gets removed is not fixed here, so each survivor is checked by name. Finite
  // durations drop by one (3 to 2), while -1 marks a permanent status and must stay unchanged.
  for (const auto& st : bm->enemyStatuses) {
    if (st->StatusName == "永久") {
      EXPECT_EQ(st->RemainingTurns, -1);
    }
    if (st->StatusName == "灼烧") {
      EXPECT_EQ(st->RemainingTurns, 2);
    }
    // Shortening to 0 does not itself take the status off the list; it can still be found here
    // with no turns left.
    if (st->StatusName == "定身") {
      EXPECT_EQ(st->RemainingTurns, 0);
      EXPECT_TRUE(Logged("【厚实鳞片】使 [定身] 提前结束"));
    }
  }
}

}  // namespace
