/*
 * Tests the controller's health rules one call at a time: shields, ticks, heals, thorns, counters,
 * revivals and on-hit items. Each test sets health and statuses directly, calls one step, then
 * checks the numbers and the log line a player would read. Many steps run the death check
 * themselves, so isBattleEnd is part of their result. Amounts are rounded half to even, which
 * decides several of the expected values.
 */
#include <utility>

#include "battle/BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::Combatant;
using game::StatusType;

using HealthTest = BattleStepTest;

// Water is first in the list, yet ice is used up first, so the order comes from the kind of shield
// and not from the position. One hit takes one stack from one shield, and a shield without stacks
// leaves the list. The second hit meets water: 3 x 0.1 = 0.3 would round to 0 and is raised to 1.
TEST_F(HealthTest, ShieldsTakeOneStackPerHitIceBeforeWater) {
  auto water = Make("水盾", StatusType::Buff, 5, 2);
  water->DamageReduction = 0.9f;
  auto ice = Make("冰盾", StatusType::Buff, 5, 1);
  ice->DamageReduction = 0.5f;
  bm->playerStatuses = {water, ice};
  bool consumed = false;
  EXPECT_EQ(bm->ApplyShieldDamage(31, bm->playerStatuses, consumed), 16);  // round(15.5) ties to even
  EXPECT_TRUE(consumed);
  EXPECT_TRUE(Logged("【冰盾】抵消了部分伤害！"));
  ASSERT_EQ(bm->playerStatuses.size(), 1u);
  EXPECT_EQ(bm->ApplyShieldDamage(3, bm->playerStatuses, consumed), 1);  // at least 1
  EXPECT_EQ(water->Stacks, 1);
  bm->playerStatuses = {};
  EXPECT_EQ(bm->ApplyShieldDamage(7, bm->playerStatuses, consumed), 7);
  EXPECT_FALSE(consumed);
}

// 120 - 30 = 90: the surplus over the maximum of 100 absorbs damage and is not cut off beforehand,
// which would give 70. Zero and negative amounts change nothing, and health never falls below 0.
TEST_F(HealthTest, DamageComesOffHealthAboveTheMaximumFirst) {
  using Tick = game::BattleManager::TickKind;
  player.playerhp = 120;
  EXPECT_EQ(bm->TickPlayer(30, Tick::Status), 30);
  EXPECT_EQ(player.playerhp, 90);
  bm->TickPlayer(0, Tick::Status);
  bm->TickPlayer(-5, Tick::Status);
  EXPECT_EQ(player.playerhp, 90);
  bm->TickPlayer(500, Tick::Status);
  EXPECT_EQ(player.playerhp, 0);
}

TEST_F(HealthTest, HealsAreCappedAndNeverLowerHealth) {
  enemy->EnemyHp = 480;
  enemy->EnemyMaxHp = 500;
  bm->HealTarget(Foe(), 50, false);
  EXPECT_EQ(enemy->EnemyHp, 500);
  EXPECT_TRUE(Logged("敌人恢复了 20 点生命！"));

  // Above the maximum a heal adds nothing and takes nothing away.
  player.playerhp = 120;
  bm->HealTarget(Me(), 10, false);
  EXPECT_EQ(player.playerhp, 120);
  EXPECT_FALSE(Logged("恢复了 0 点生命！"));
  enemy->EnemyHp = 600;
  bm->HealTarget(Foe(), 10, false);
  EXPECT_EQ(enemy->EnemyHp, 600);
}

// The heal of 50 restores only 20, and the spores pass on half of that real amount, 10. The
// player's gain counts as a heal for the life tree, which takes 10 from the enemy.
TEST_F(HealthTest, RotSporesPassPartOfAHealOnceAndTheLifeTreeStillBites) {
  enemy->EnemyHp = 480;
  enemy->EnemyMaxHp = 500;
  auto spores = Make("腐孢");
  spores->HealTransferRatio = 0.5f;
  bm->enemyStatuses = {spores};
  bm->playerStatuses = {Make("腐孢")};
  // With a ratio of 1 the player's own spores would send the whole 10 back if a passed heal could
  // be passed again.
  bm->playerStatuses[0]->HealTransferRatio = 1;
  player.playerhp = 50;
  bm->isLifeTreeActive = true;
  bm->HealTarget(Foe(), 50, false);
  EXPECT_TRUE(Logged("【腐孢】转移了 10 点治疗给你！"));
  EXPECT_EQ(player.playerhp, 60);
  EXPECT_EQ(enemy->EnemyHp, 490);  // healed to 500, then the tree takes the player's 10
  EXPECT_EQ(LoggedCount("【腐孢】"), 1u);
}

// The enemy loses the 30 it tried to gain, 200 to 170, and the player gains the same 30, 50 to 80.
TEST_F(HealthTest, WitheringTurnsTheEnemysHealIntoDamage) {
  GivePlayer("枯竭");
  player.playerhp = 50;
  bm->HealTarget(Foe(), 30, false);
  EXPECT_EQ(enemy->EnemyHp, 170);
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_TRUE(Logged("枯竭：敌人试图回复30生命，反而受到等量伤害，你回复了30生命！"));
}

TEST_F(HealthTest, ThornsReflectAFifthAndCanEndTheBattle) {
  GivePlayer("荆棘");
  enemy->EnemyHp = 1;
  bm->ApplyThorns(Me(), Foe(), 7);  // round(1.4) = 1
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_TRUE(Logged("荆棘反伤：敌人受到1点伤害！"));
  bm->isBattleEnd = false;
  enemy->EnemyHp = 50;
  bm->ApplyThorns(Me(), Foe(), 2);  // round(0.4) = 0: nothing
  EXPECT_EQ(enemy->EnemyHp, 50);
}

// Half of 21 is 10.5, rounded to 10, so 11 is reported as lessened. The counter then deals 40
// attack x 1.0 less 10 defence, 30 damage. The stance has no time limit but is spent by one
// counter.
TEST_F(HealthTest, CounterStanceCutsTheHitAndStrikesBack) {
  auto stance = Make("格挡反击姿态", StatusType::Buff, -1);
  stance->CustomData = std::make_pair(0.5f, 1.0f);
  bm->playerStatuses = {stance};
  player.playeratk = 40;
  enemy->EnemyDef = 10;
  int damage = 21;
  engine::Random::Script({0.99});
  EXPECT_TRUE(bm->TryCounterOnPlayerBeforeDamage(damage, Foe()));
  EXPECT_EQ(damage, 10);
  EXPECT_EQ(enemy->EnemyHp, 170);
  EXPECT_TRUE(Logged("格挡反击姿态生效！减免11点伤害，剩余伤害10点。"));
  EXPECT_TRUE(bm->playerStatuses.empty());
  // No stance, no attacker or no values: nothing.
  EXPECT_FALSE(bm->TryCounterOnPlayerBeforeDamage(damage, Foe()));
  bm->playerStatuses = {Make("格挡反击姿态", StatusType::Buff, -1)};
  EXPECT_FALSE(bm->TryCounterOnPlayerBeforeDamage(damage, Foe()));
  EXPECT_FALSE(bm->TryCounterOnPlayerBeforeDamage(damage, Combatant()));

  // A blow of 1 has nothing to lessen: the stance is told without "减免0点", and still strikes.
  stance->CustomData = std::make_pair(0.5f, 1.0f);
  // The test's own pointer kept the stance alive after the counter removed it from the list, so it
  // can be put back.
  bm->playerStatuses = {stance};
  damage = 1;
  engine::Random::Script({0.99});
  EXPECT_TRUE(bm->TryCounterOnPlayerBeforeDamage(damage, Foe()));
  EXPECT_EQ(damage, 1);
  EXPECT_EQ(enemy->EnemyHp, 140);
  EXPECT_TRUE(Logged("格挡反击姿态生效！"));
  EXPECT_EQ(LoggedCount("减免0点"), 0u);
}

// Three deaths in a row: the fire is asked first and restores health, the cocoon stops the second,
// and the third ends the battle. Each saves the enemy once.
TEST_F(HealthTest, SoulFireRevivesOnceAndTheCocoonStopsOneDeath) {
  int fires = 0;
  game::TalentSystem::RegisterTalent("灵魂之火",
                                     [&](Combatant owner, Combatant, game::BattleManager*, const game::TalentEvent&) {
                                       ++fires;
                                       owner.enemy->EnemyHp = 20;
                                     });
  GiveEnemy("灵魂之火");
  GiveEnemy("蜕变之茧");
  enemy->EnemyHp = 0;
  bm->HandleEnemyDeath();
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(bm->isBattleEnd);
  EXPECT_TRUE(Logged("敌人野狼的灵魂之火燃起，重新站了起来！"));

  enemy->EnemyHp = 0;
  bm->HandleEnemyDeath();  // the cocoon, whatever the health
  EXPECT_FALSE(bm->isBattleEnd);
  bm->HandleEnemyDeath();
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_EQ(fires, 1);
}

// The used mark is kept on the player and not on the controller, and it alone makes the second
// call fail.
TEST_F(HealthTest, SplitOnceAGameAtFourFifthsOfTheMaximum) {
  GivePlayer("分裂");
  player.playerhp = 0;
  EXPECT_TRUE(bm->TrySplit());
  EXPECT_EQ(player.playermaxhp, 80);
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_TRUE(player.hasSplitUsed);
  EXPECT_FALSE(bm->isBattleEnd);
  EXPECT_TRUE(Logged("分裂天赋发动：最大生命减少20%至80，并逃离战斗！"));
  EXPECT_FALSE(bm->TrySplit());
}

TEST_F(HealthTest, OnHitItemsAreSpentByTheFirstHit) {
  bm->extraArmorBreakOnNextHit = 2;
  // Even a hit for 0 damage spends the stored stacks and turns them into a status on the target.
  bm->ApplyOnHitEffects(Me(), Foe(), 0);
  EXPECT_EQ(bm->extraArmorBreakOnNextHit, 0);
  auto armorBreak = BattleManager::FindStatus(bm->enemyStatuses, "碎甲");
  ASSERT_NE(armorBreak, nullptr);
  EXPECT_EQ(armorBreak->Stacks, 2);
  EXPECT_TRUE(Logged("龙星药剂附加 2 层碎甲！"));
}

}  // namespace
