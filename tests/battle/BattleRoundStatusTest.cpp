/*
 * Plays battle rounds against a BattleManager and checks what its two status passes do to health,
 * the log and the status lists. Most tests write playerStatuses and enemyStatuses directly, which
 * skips the arrival effects and merging of AddStatusToTarget. They then call
 * ProcessStatusesAtStart for ticks, heals and countdowns, or ProcessStatusesAtEnd for decay and
 * conversions. The manager keeps its lists and counters between calls, so repeated calls stand for
 * consecutive rounds.
 */
#include "battle/BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::Combatant;
using game::StatusType;

class RoundStatusTest : public BattleStepTest {
 protected:
  // The damage is a share of maximum health, so 0.05 costs the player 5 of 100 and the enemy 10 of
  // 200. A turns value of -1 means the status has no countdown.
  std::shared_ptr<game::Status> Dot(const std::string& name, float ratio, int turns, int stacks = 1) {
    auto s = Make(name, StatusType::Debuff, turns, stacks);
    s->LifeReductionPerTurn = ratio;
    return s;
  }
};

TEST_F(RoundStatusTest, PermanentBleedingHurtsPerStackAndWearsOff) {
  // 100 x 0.02 x 3 stacks = 6. With no countdown to end it, this bleeding loses one stack per tick
  // instead, so the next rounds cost 4 and 2 and the third one removes it.
  bm->playerStatuses = {Dot("流血", 0.02f, -1, 3)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 94);
  EXPECT_TRUE(Logged("【流血】造成了 6 伤害！"));
  ASSERT_EQ(bm->playerStatuses.size(), 1u);
  EXPECT_EQ(bm->playerStatuses[0]->Stacks, 2);
  bm->ProcessStatusesAtStart();
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 94 - 4 - 2);
  EXPECT_TRUE(bm->playerStatuses.empty());
}

TEST_F(RoundStatusTest, ATimedPoisonActsOnItsLastRoundAndLeaves) {
  // The tick comes before the removal: two turns give two full ticks of 10, the second in the same
  // pass that drops the status.
  bm->enemyStatuses = {Dot("中毒", 0.05f, 2)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(enemy->EnemyHp, 190);
  EXPECT_EQ(bm->enemyStatuses[0]->RemainingTurns, 1);
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(enemy->EnemyHp, 180);
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(Logged("【中毒】对敌人造成了 10 伤害！"));
}

TEST_F(RoundStatusTest, PassiveReductionsSoftenPoisonAndBurns) {
  auto config = std::make_shared<game::PassiveConfigData>();
  config->ID = 50002;
  config->LevelMax = 1;
  // One entry for one level. Each status would take 200 x 0.1 = 20; the expected total of 30 means
  // that one tick is halved and the other lands in full.
  config->PassivelyReduceDamage = {0.5f};
  game::EnemyPassiveRuntime resist;
  resist.PassiveID = 50002;
  resist.Config = config;
  bm->enemyPassives->push_back(resist);
  bm->enemyStatuses = {Dot("中毒", 0.1f, 3), Dot("灼烧", 0.1f, 3)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(enemy->EnemyHp, 200 - 20 - 10);
}

TEST_F(RoundStatusTest, APoisonTickThatEmptiesTheEnemyEndsTheBattle) {
  // The tick is 5% of the maximum of 200, not of the 5 points left, so it overshoots by 5 and
  // health has to stop at 0.
  enemy->EnemyHp = 5;
  bm->enemyStatuses = {Dot("中毒", 0.05f, 3)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(RoundStatusTest, ABurnThatKillsThePlayerEndsTheBattle) {
  player.playerhp = 3;
  bm->playerStatuses = {Dot("灼烧", 0.05f, 3)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(RoundStatusTest, HungerHurtsAndCountsDownOnlyWhenItsRollComesUp) {
  auto hunger = Dot("饥饿", 0.1f, 3);
  // For hunger this is the chance that the status acts at all in a round. A draw equal to the
  // chance counts as a hit: 0.51 skips both the damage and the countdown, 0.5 triggers both.
  hunger->ProbabilityUnableAct = 0.5f;
  bm->playerStatuses = {hunger};
  engine::Random::Script({0.51});
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_EQ(hunger->RemainingTurns, 3);
  engine::Random::Script({0.5});
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 90);
  EXPECT_EQ(hunger->RemainingTurns, 2);
}

TEST_F(RoundStatusTest, FreezeCountsRoundsInARowAndParasitesFeedTheOtherSide) {
  bm->playerStatuses = {Dot("冰冻", 0.02f, 3), Dot("寄生", 0.05f, 5)};
  // Starting below full health leaves room for the parasite's heal to show.
  enemy->EnemyHp = 100;
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(bm->currentFreezeTurns, 1);
  EXPECT_EQ(enemy->EnemyHp, 105);
  EXPECT_TRUE(Logged("寄生效果：敌人恢复了 5 生命！"));
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(bm->currentFreezeTurns, 2);
  bm->ProcessStatusesAtStart();  // its last round: it hurts, leaves, and the count starts over
  EXPECT_EQ(bm->currentFreezeTurns, 0);
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "冰冻"));
}

TEST_F(RoundStatusTest, HealingOverTimeAndTheStatusesItEnds) {
  // Relief is permanent, so only full health can end it: 85 + 10 = 95 keeps it, and the next 10 is
  // cut off at 100 and dissolves it.
  player.playerhp = 85;
  auto relief = Make("救恤", StatusType::Buff, -1);
  relief->HealPerTurnRatio = 0.1f;
  bm->playerStatuses = {relief};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 95);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(bm->playerStatuses.empty());
  EXPECT_TRUE(Logged("救恤：生命已回满，状态解除。"));

  // 190 + 20 passes the maximum of 200, so sleep ends in the first round although it has no
  // countdown either.
  enemy->EnemyHp = 190;
  auto sleep = Make("睡眠", StatusType::Debuff, -1);
  sleep->HealPerTurnRatio = 0.1f;
  bm->enemyStatuses = {sleep};
  bm->ProcessStatusesAtStart();
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(Logged("敌人【野狼】生命回满，从睡眠中醒来！"));
}

TEST_F(RoundStatusTest, TheCurseDrainsAlsoOnTheRoundItRunsOut) {
  // The drain is 3 x 2 stacks = 6, from 50 to 44. It must run before the expired entry is dropped,
  // or a curse with one turn left would do nothing.
  auto curse = Make("诅咒", StatusType::Debuff, 1, 2);
  curse->StateReductionValue = 3;
  bm->enemyStatuses = {curse};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(enemy->EnemyMny, 44);
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(Logged("【诅咒】减少了敌人 6 点精神力！"));
}

TEST_F(RoundStatusTest, BleedImmunityCostsAStackInsteadOfHealth) {
  GivePlayer("腐血");
  // Unprotected, this would cost 100 x 0.05 x 2 = 10 health. The talent blocks the damage only;
  // the stack is still used up, so an immune player also gets rid of the bleeding.
  bm->playerStatuses = {Dot("流血", 0.05f, -1, 2)};
  bm->ProcessStatusesAtStart();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_EQ(bm->playerStatuses[0]->Stacks, 1);
  EXPECT_TRUE(Logged("腐血免疫了流血的伤害！"));
}

// A heal reaches the player's heal talents, and one of them takes statuses off the very list the
// round pass walks: nothing removed may act afterwards, nothing may be skipped.
TEST_F(RoundStatusTest, AHandlerRemovingEntriesDuringTheWalkSkipsNothingAndReadsNothingRemoved) {
  auto first = Dot("中毒", 0.05f, 3);
  auto second = Dot("灼烧", 0.05f, 3);
  auto regen = Make("再生", StatusType::Buff, 3);
  regen->HealPerTurnRatio = 0.01f;
  auto last = Dot("流血", 0.03f, 3);
  // The order matters, because the pass runs from the back: last and regen act before the handler
  // fires, second and first are still to come.
  bm->playerStatuses = {first, second, regen, last};
  player.playerhp = 50;
  game::TalentSystem::RegisterTalent("净化",
                                     [&](Combatant, Combatant, BattleManager* battle, const game::TalentEvent& e) {
                                       // Without this filter an event other than the heal could
                                       // set off the erasures, and the expected order would no
                                       // longer hold.
                                       if (!e.IsHeal()) return;
                                       auto& list = battle->playerStatuses;
                                       // std::erase compares the shared pointers, so exactly these
                                       // objects go, whatever other entries share their names.
                                       std::erase(list, second);
                                       std::erase(list, regen);
                                       std::erase(list, last);
                                     });
  GivePlayer("净化");
  bm->ProcessStatusesAtStart();
  // Walked from the end: bleeding 3, regeneration +1 (then the handler clears three entries),
  // the burn is gone, the poison still acts: 5.
  EXPECT_EQ(player.playerhp, 50 - 3 + 1 - 5);
  EXPECT_FALSE(Logged("【灼烧】造成了 5 伤害！"));
  ASSERT_EQ(bm->playerStatuses.size(), 1u);
  // Checks the object and not just the name. The pass must reach the poison even though the list
  // shrank from four entries to one under it.
  EXPECT_EQ(bm->playerStatuses[0], first);
  EXPECT_EQ(first->RemainingTurns, 2);
  EXPECT_EQ(regen->RemainingTurns, 3);  // removed before its countdown: not counted down
}

TEST_F(RoundStatusTest, StatusesAddedDuringTheWalkWaitForTheNextRound) {
  bm->enemyStatuses = {Dot("中毒", 0.05f, 3)};
  game::TalentSystem::RegisterTalent("回春",
                                     [&](Combatant, Combatant, BattleManager* battle, const game::TalentEvent&) {
                                       // The new burn goes to the end of the list, behind the
                                       // point a walk from the back has already reached.
                                       battle->AddStatusToTarget(Combatant(enemy.get()), Dot("灼烧", 0.05f, 3));
                                     });
  GiveEnemy("回春");
  // This hook is the way into the walk: the poison's damage calls it, and it triggers the talent
  // that adds the burn while the pass is still running.
  game::TalentSystem::FollowUps().lowHpChain = [&](Combatant owner, BattleManager* battle, int, int) {
    game::TalentSystem::TriggerTalent(owner, nullptr, battle, "回春");
    return false;
  };
  bm->ProcessStatusesAtStart();
  // Only the poison's 10 is gone. Had the burn acted in the same pass, health would be 180 and its
  // countdown would stand at 2.
  EXPECT_EQ(enemy->EnemyHp, 190);
  ASSERT_EQ(bm->enemyStatuses.size(), 2u);
  EXPECT_EQ(bm->enemyStatuses[1]->RemainingTurns, 3);
}

TEST_F(RoundStatusTest, RoundEndRemovesSpentStatusesDecaysArmourBreakAndDeepensFear) {
  // Zero turns means used up and is cleaned out at round end, while -1 means permanent and stays.
  auto spent = Make("失明", StatusType::Debuff, 0);
  auto armorBreak = Make("碎甲", StatusType::Debuff, -1, 2);
  auto fear = Make("恐惧", StatusType::Debuff, -1);
  bm->playerStatuses = {spent, armorBreak, fear};
  bm->currentRound = 1;
  bm->ProcessStatusesAtEnd();
  EXPECT_EQ(bm->playerStatuses.size(), 2u);
  EXPECT_EQ(armorBreak->Stacks, 2);  // odd round: no decay
  // Armour break loses a stack on even rounds only, so the test sets the round number before each
  // call.
  bm->currentRound = 2;
  bm->ProcessStatusesAtEnd();
  EXPECT_EQ(armorBreak->Stacks, 1);
  EXPECT_TRUE(Logged("碎甲层数减1，剩余 1 层"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "恐惧"));
  bm->currentRound = 3;
  bm->ProcessStatusesAtEnd();  // third round end with the fear
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "恐惧"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "深度恐惧"));
  EXPECT_TRUE(Logged("恐惧累积，转化为深度恐惧！"));
}

TEST_F(RoundStatusTest, TheCataloguesFearDeepensAtItsThirdRoundEnd) {
  for (const bool onPlayer : {true, false}) {
    SCOPED_TRACE(onPlayer ? "player" : "enemy");
    auto fear = game::StatusManager::GetStatusCopy("恐惧");
    ASSERT_TRUE(fear);
    // Bound by reference, so the checks below see what the manager does to its own list. Both
    // sides run on the same manager, hence the clear and the restart at round 1.
    BattleManager::StatusList& list = onPlayer ? bm->playerStatuses : bm->enemyStatuses;
    list.clear();
    bm->AddStatusToTarget(onPlayer ? Me() : Foe(), fear);
    for (int round = 1; round <= 2; ++round) {
      bm->currentRound = round;
      bm->ProcessStatusesAtEnd();
      EXPECT_TRUE(BattleManager::HasStatus(list, "恐惧")) << round;
      EXPECT_FALSE(BattleManager::HasStatus(list, "深度恐惧")) << round;
    }
    bm->currentRound = 3;
    bm->ProcessStatusesAtEnd();
    EXPECT_FALSE(BattleManager::HasStatus(list, "恐惧"));
    EXPECT_TRUE(BattleManager::HasStatus(list, "深度恐惧"));
  }
}

TEST_F(RoundStatusTest, SixStacksOfPollutionTurnIntoConfusionOnePerSide) {
  // Written directly because AddStatusToTarget would merge the two into one entry. Both have
  // reached 6 stacks, yet one round end logs a single conversion and the list keeps its length.
  bm->enemyStatuses = {Make("污染", StatusType::Debuff, -1, 6), Make("污染", StatusType::Debuff, -1, 7)};
  bm->currentRound = 1;
  bm->ProcessStatusesAtEnd();
  EXPECT_EQ(LoggedCount("敌人的污染达到6层，转化为混乱！"), 1u);
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "混乱"));
  EXPECT_EQ(bm->enemyStatuses.size(), 2u);
}

TEST_F(RoundStatusTest, TheMomentPotionRestoresAfterItsCountdown) {
  bm->cachedHpForMoment = 80;
  bm->cachedVitForMoment = 70;
  bm->cachedMnyForMoment = 60;
  // Two round ends are needed: the first only counts down, the second writes the stored values
  // back. They overwrite in either direction, health rising from 10 to 80 and playermny falling to
  // 60. Afterwards -1 marks the health slot as empty.
  bm->momentRemainingTurns = 2;
  player.playerhp = 10;
  bm->ProcessStatusesAtEnd();
  EXPECT_EQ(player.playerhp, 10);
  bm->ProcessStatusesAtEnd();
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_EQ(player.playermny, 60);
  EXPECT_EQ(bm->cachedHpForMoment, -1);
}

}  // namespace
