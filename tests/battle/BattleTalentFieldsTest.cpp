/*
 * Steps the battle controller's field and puppet talents by hand: a field is activated, its step
 * or trigger called directly, and the outcome read from the fighters' values, the status lists,
 * the controller's counters and the captured log. No turn loop runs here, so the number of calls
 * stands for the number of rounds. Random draws are scripted before the call that uses them, and
 * the damage numbers follow from the base fixture's attack, defence and health.
 */
#include <gtest/gtest.h>

#include "BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;

class TalentFieldsTest : public BattleStepTest {
 protected:
  // Counts list entries, not their stacks, so a buff added twice instead of renewed shows up as 2.
  // Null entries are passed over.
  int Count(const BattleManager::StatusList& list, const std::string& name) {
    int n = 0;
    for (const auto& s : list)
      if (s && s->StatusName == name) n += 1;
    return n;
  }
  int Stacks(const BattleManager::StatusList& list, const std::string& name) {
    auto s = BattleManager::FindStatus(list, name);
    return s ? s->Stacks : 0;
  }
};

TEST_F(TalentFieldsTest, LifeTreeCountsWholeFiveStepsAndLetsSmallDropsAddUp) {
  bm->ActivateLifeTreeField(&player);
  ASSERT_TRUE(bm->isLifeTreeActive);
  ASSERT_TRUE(bm->currentField);
  EXPECT_EQ(bm->currentField->FieldName, "生命树");

  // A drop of 3 points is short of a whole step of 5, so the mark stays and the loss carries over
  // to the next check.
  enemy->EnemyHp = 194;  // 97%
  bm->CheckLifeTreePercentChange(enemy.get());
  EXPECT_EQ(bm->lastEnemyHpPercentForLifeTree, 100);
  EXPECT_EQ(Stacks(bm->enemyStatuses, "枯竭"), 0);

  // The drop from the mark of 100 is 12 points, which holds two whole steps: 10% is reported and 2
  // layers are given. The mark then moves to 88, not 90, so the odd 2 points are not carried on.
  enemy->EnemyHp = 176;  // 88%
  bm->CheckLifeTreePercentChange(enemy.get());
  EXPECT_EQ(bm->lastEnemyHpPercentForLifeTree, 88);
  EXPECT_TRUE(Logged("生命树：敌人生命降低10%，获得2层[枯竭]，你获得2层[繁茂]！"));
  EXPECT_GE(Count(bm->enemyStatuses, "枯竭"), 1);
  EXPECT_GE(Count(bm->playerStatuses, "繁茂"), 1);

  enemy->EnemyHp = 190;  // healed: the mark follows upwards
  bm->CheckLifeTreePercentChange(enemy.get());
  EXPECT_EQ(bm->lastEnemyHpPercentForLifeTree, 95);

  bm->CancelLifeTreeField();
  EXPECT_EQ(bm->lastEnemyHpPercentForLifeTree, -1);
  EXPECT_TRUE(Logged("生命树领域消散。"));
}

TEST_F(TalentFieldsTest, SpiderNestBurstsAtTheTenthRoundStartWithItsSilk) {
  bm->ActivateSpiderNest(&player);
  for (int i = 0; i < 4; ++i) bm->AddSpiderNestSilk(enemy.get());
  EXPECT_TRUE(Logged("蛛巢：野狼 的[丝]层数增加至 4。"));
  // Nine steps leave the field standing and the enemy unhurt; the tenth bursts it at 10 damage a
  // layer, 40 for the 4 layers.
  for (int i = 0; i < 9; ++i) bm->ProcessSpiderNest();
  EXPECT_TRUE(bm->isSpiderNestActive);
  EXPECT_EQ(enemy->EnemyHp, 200);
  bm->ProcessSpiderNest();
  EXPECT_FALSE(bm->isSpiderNestActive);
  EXPECT_EQ(enemy->EnemyHp, 160);
  EXPECT_TRUE(Logged("蛛巢消散：野狼 的 4 层[丝]造成了 40 点伤害！"));
  auto bind = BattleManager::FindStatus(bm->enemyStatuses, "束缚");
  ASSERT_TRUE(bind);
  EXPECT_EQ(bind->RemainingTurns, 4);
  EXPECT_FALSE(bm->currentField);
}

TEST_F(TalentFieldsTest, LaterUniqueFieldEndsTheEarlierOne) {
  bm->ActivateRainField(&player);
  bm->ActivateWebField(&player);
  EXPECT_FALSE(bm->isRainFieldActive);
  EXPECT_TRUE(bm->isWebFieldActive);
  EXPECT_TRUE(Logged("雨幕领域消散。"));
  bm->ActivateSpiderNest(&player);
  bm->ActivatePuppetTheater(&player);
  EXPECT_FALSE(bm->isSpiderNestActive);
  EXPECT_FALSE(bm->isWebFieldActive);
  EXPECT_EQ(bm->currentField->FieldName, "人偶剧场");
}

TEST_F(TalentFieldsTest, TrollTotemHoldsOneBuffAndEndsAtTheEleventhRoundStart) {
  engine::Random::Script({0.9});  // no fear at the first step
  bm->ActivateTrollTotem(&player);
  EXPECT_EQ(Count(bm->playerStatuses, "巨魔图腾增益"), 1);
  // Ten steps count the totem down to 0 without ending it; the next call does that. The buff must
  // not pile up from step to step.
  for (int i = 0; i < 10; ++i) {
    engine::Random::Script({0.9});
    bm->ProcessTrollTotem();
    EXPECT_EQ(Count(bm->playerStatuses, "巨魔图腾增益"), 1);
  }
  EXPECT_TRUE(Logged("巨魔图腾剩余回合：0"));
  EXPECT_TRUE(bm->isTrollTotemActive);
  bm->ProcessTrollTotem();
  EXPECT_FALSE(bm->isTrollTotemActive);
  EXPECT_EQ(Count(bm->playerStatuses, "巨魔图腾增益"), 0);
  EXPECT_TRUE(Logged("巨魔图腾消散。"));
}

TEST_F(TalentFieldsTest, PuppetTrickAbsorbsBreaksAndIsRepairedAfterSixSteps) {
  GivePlayer("人偶戏法");
  bm->puppetDurability = 30;
  // The durability of 30 takes its share of the 50 and is used up, which breaks the puppet and
  // starts the six-step repair.
  EXPECT_EQ(bm->ReduceDamageByPuppet(50), 20);
  EXPECT_EQ(bm->puppetBrokenCooldown, 6);
  EXPECT_EQ(Count(bm->playerStatuses, "人偶损坏"), 1);
  EXPECT_EQ(Count(bm->playerStatuses, "人偶破损"), 1);
  EXPECT_EQ(bm->ReduceDamageByPuppet(50), 50);  // broken: no puppet
  // During the repair this call does not refill the durability.
  bm->ApplyPuppetTrickDamageReduction(&player);
  EXPECT_EQ(bm->puppetDurability, 0);
  for (int i = 0; i < 6; ++i) bm->ProcessPuppetRepair();
  EXPECT_TRUE(Logged("人偶戏法：人偶修复，状态恢复正常。"));
  EXPECT_EQ(Count(bm->playerStatuses, "人偶损坏"), 0);
  EXPECT_EQ(Count(bm->playerStatuses, "人偶破损"), 0);
  bm->ApplyPuppetTrickDamageReduction(&player);
  EXPECT_EQ(bm->puppetDurability, 30);  // 3 x defence 10
}

TEST_F(TalentFieldsTest, PuppetTheaterTakesSixHitsThenEnds) {
  bm->ActivatePuppetTheater(&player);
  // The sixth hit still returns true although it also ends the field; the call after it finds no
  // theatre.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(bm->ReducePuppetTheaterDurability());
  EXPECT_FALSE(bm->isPuppetTheaterActive);
  EXPECT_TRUE(Logged("人偶剧场耐久耗尽，领域消散。"));
  EXPECT_FALSE(bm->ReducePuppetTheaterDurability());
}

TEST_F(TalentFieldsTest, PuppetTheaterTwinsStrikeTwiceThroughDefence) {
  bm->ActivatePuppetTheater(&player);
  engine::Random::Script({0});
  bm->TriggerPuppetTheaterAttack(&player, enemy.get(), 0);
  EXPECT_EQ(enemy->EnemyHp, 200 - 2 * (75 - 5));
  EXPECT_TRUE(Logged("人偶剧场·双子人偶二次攻击：造成 70 点伤害！"));
}

TEST_F(TalentFieldsTest, FlowerBurialKillChanceIsItsStacksInPercent) {
  bm->ActivateFlowerBurial();
  for (int i = 0; i < 3; ++i) bm->IncreaseFlowerBurialStacks();
  EXPECT_TRUE(Logged("花葬层数增加至 3 层。"));
  // Three stacks give a chance of 0.03, and the draw has to lie below it: 0.03 itself spares the
  // enemy, 0.029 kills.
  engine::Random::Script({0.03});
  bm->TryFlowerBurialInstantKill(Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 200);
  engine::Random::Script({0.029});
  bm->TryFlowerBurialInstantKill(Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(Logged("花葬触发！野狼 被直接葬送！"));
  // This draw is still in the script afterwards, so a dead target is turned away before a random
  // number is taken.
  engine::Random::Script({0});
  bm->TryFlowerBurialInstantKill(Me(), Foe());  // already dead: no second burial
  EXPECT_EQ(LoggedCount("被直接葬送"), 1u);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 1u);
  bm->ResetFlowerBurial();
  EXPECT_EQ(bm->flowerBurialStacks, 0);
  EXPECT_FALSE(bm->currentField);
}

TEST_F(TalentFieldsTest, WebGrowsItsBuffInPlaceAndDrainsTheEnemy) {
  bm->ActivateWebField(&player);
  engine::Random::Script({0.9});
  bm->ProcessWebField();
  engine::Random::Script({0.1});
  bm->ProcessWebField();
  // Two steps build one status of two layers at 3% each, not two statuses.
  EXPECT_EQ(Count(bm->playerStatuses, "灵网增益"), 1);
  EXPECT_FLOAT_EQ(BattleManager::FindStatus(bm->playerStatuses, "灵网增益")->AttackBonus, 0.06f);
  EXPECT_TRUE(Logged("灵网增益：攻防速+6% (当前2层)"));
  EXPECT_EQ(enemy->EnemyVit, 40);
  EXPECT_TRUE(Logged("灵网束缚：敌人被束缚！"));
  bm->CancelWebField();
  EXPECT_EQ(Count(bm->playerStatuses, "灵网增益"), 0);
}

}  // namespace
