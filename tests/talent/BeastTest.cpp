/*
 * Checks talents of three families one by one, by firing single battle events rather than playing
 * whole fights. A typical test gives a talent to one side, sets the health or stats that matter,
 * scripts the random draws, and then fires an event through Dealt, Taken, TurnStart or
 * BattleStart. Dealt and Taken only report a hit of the given size and take no health for it, so a
 * change in health is the talent's own work. Results are read from the log text, the status lists,
 * the combatants' numbers and the talent counters. Draws are used up in order, so they must be
 * scripted just before the event that needs them.
 */
#include <gtest/gtest.h>

#include "game/talent/TalentFamilies.h"
#include "talent/TalentStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::TalentEvent;
using game::TalentSystem;

class BeastTalentsTest : public talentsteps::TalentStepTest {
 protected:
  void SetUp() override {
    // Calls the battle fixture's SetUp by name, so a SetUp of TalentStepTest itself would not run;
    // the families are then registered here by hand. A test for a talent of another family needs
    // that family registered too.
    BattleStepTest::SetUp();
    game::RegisterBeastFamily();
    game::RegisterShadowFlowerScaleFamily();
    game::RegisterDeepSeaFamily();
  }
  // Counts entries in the list, not stacks, so a status wrongly added twice shows as 2 where a
  // plain lookup would still find it. Empty pointers are skipped.
  int Count(const BattleManager::StatusList& list, const std::string& name) {
    int n = 0;
    for (const auto& s : list)
      if (s && s->StatusName == name) ++n;
    return n;
  }
};

TEST_F(BeastTalentsTest, CommandGoblinsHalveTheirChanceAndStrikeFromSeventyPercent) {
  GivePlayer("号令");
  enemy->EnemyDef = 10;
  enemy->EnemyHp = enemy->EnemyMaxHp = 1000;
  // 0.8 > 0.5 strikes, 0.4 > 0.3 strikes, 0.2 > 0.25 fails.
  engine::Random::Script({0.5, 0.3, 0.25});
  // Each goblin starts from 70% of the one before, taken before defence: 70 − 10 = 60, then 49 −
  // 10 = 39. Starting from the 60 that got through would give 32.
  Dealt(Me(), Foe(), "号令", 100);
  EXPECT_TRUE(Logged("小哥布林攻击，造成 60 点伤害！"));
  EXPECT_TRUE(Logged("小哥布林攻击，造成 39 点伤害！"));
  EXPECT_EQ(enemy->EnemyHp, 1000 - 60 - 39);
}

TEST_F(BeastTalentsTest, TrickeryBonusGrowsWithTurnStartsAndResets) {
  GivePlayer("诡术");
  // Three turn starts add 5% each, so a hit of 100 brings 15 more. The enemy falls from 200 to
  // 185: its defence does not reduce the extra damage.
  for (int i = 0; i < 3; ++i) TurnStart(Me(), "诡术");
  Dealt(Me(), Foe(), "诡术", 100);
  EXPECT_TRUE(Logged("诡术：额外造成15点伤害（总加成115%）"));
  EXPECT_EQ(enemy->EnemyHp, 185);
  EXPECT_EQ(TalentSystem::Battle().trickeryStacks.Get(Me(), -1), 0);
}

TEST_F(BeastTalentsTest, DemonSwordsStrikeInOrderAndTheListEmpties) {
  GivePlayer("魔剑炼成");
  enemy->EnemyDef = 20;
  enemy->EnemyHp = enemy->EnemyMaxHp = 1000;
  // The draw picks the sword by index, so each forging gets its own script.
  engine::Random::Script({0});  // 爆裂剑
  TurnStart(Me(), "魔剑炼成");
  engine::Random::Script({1});  // 火魔剑
  TurnStart(Me(), "魔剑炼成");
  EXPECT_TRUE(Logged("魔剑炼成：炼制了 火魔剑，当前共有2把魔剑"));
  // The swords strike in forging order. The explosion is half of the first sword's 70, and defence
  // is not taken from it again.
  Dealt(Me(), Foe(), "魔剑炼成", 10);
  EXPECT_TRUE(Logged("爆裂剑造成70点额外伤害"));
  EXPECT_TRUE(Logged("爆裂剑爆炸造成35点伤害"));
  EXPECT_TRUE(Logged("火魔剑造成55点额外伤害"));
  EXPECT_EQ(enemy->EnemyHp, 1000 - 70 - 35 - 55);
  auto burn = BattleManager::FindStatus(bm->enemyStatuses, "灼烧");
  ASSERT_TRUE(burn);
  EXPECT_EQ(TalentSystem::Battle().demonSwords.Get(Me()).size(), 0u);
  // The list is now empty, so a second identical hit must cost the enemy nothing.
  int hp = enemy->EnemyHp;
  Dealt(Me(), Foe(), "魔剑炼成", 10);
  EXPECT_EQ(enemy->EnemyHp, hp);
}

TEST_F(BeastTalentsTest, LifeFruitHealsOnTheThirdHitAndCarriesOver) {
  GivePlayer("生命果实");
  player.playerhp = 50;
  // A hit of 0 damage still counts: it is the first fruit, which is why the next hit logs 2/3.
  Taken(Me(), Foe(), "生命果实", 0);
  Taken(Me(), Foe(), "生命果实", 5);
  EXPECT_TRUE(Logged("生命果实：获得1层果实（2/3）"));
  TalentSystem::BeginBattle();  // the count outlives the battle
  TalentSystem::ResetPlayerForNewBattle(&player, nullptr);
  Taken(Me(), Foe(), "生命果实", 5);
  EXPECT_TRUE(Logged("生命果实：消耗3层果实，回复9生命！"));
  EXPECT_EQ(player.playerhp, 59);
  EXPECT_EQ(TalentSystem::Run().fruitStacks.Get(Me(), -1), 0);
}

TEST_F(BeastTalentsTest, GroundTrapHeldByAnEnemyAlwaysTrapsThePlayer) {
  GiveEnemy("地网陷阱");
  // The first draw passes the trap's chance and the second picks its effect: 0 slows, while 2, in
  // the next test, cancels the attack. The enemy is passed as its own attacker to show that the
  // player is trapped all the same.
  engine::Random::Script({0.1, 0});
  Taken(Foe(), Foe(), "地网陷阱", 10);
  EXPECT_EQ(Count(bm->playerStatuses, "地网减速"), 1);
  EXPECT_TRUE(Logged("地网陷阱：你速度降低50%！"));
  // A draw of 0.75 misses the chance, so no second draw is scripted and the list keeps its one
  // status.
  engine::Random::Script({0.75});
  Taken(Foe(), Me(), "地网陷阱", 10);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
}

TEST_F(BeastTalentsTest, GroundTrapsAftermathCostsTheTrappedPlayerTheNextTurn) {
  GiveEnemy("地网陷阱");
  engine::Random::Script({0.1, 2});
  Taken(Foe(), Me(), "地网陷阱", 10);
  EXPECT_TRUE(Logged("地网陷阱：你的攻击被取消，下回合无法行动！"));
  // The round ends and the next starts: the player's turn of that round is lost.
  bm->ProcessStatusesAtEnd();
  bm->ProcessStatusesAtStart();
  ASSERT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "陷阱后遗症"));
  EXPECT_TRUE(bm->CheckUnableAct(bm->playerStatuses));
  // It goes at the round start after that turn.
  bm->ProcessStatusesAtEnd();
  bm->ProcessStatusesAtStart();
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "陷阱后遗症"));
}

TEST_F(BeastTalentsTest, SkinDetoxTakesOneStackAndRemovesTheLast) {
  GivePlayer("皮肤排毒");
  // The last argument is the stack count: 2 stacks go to 1, then to 0, and at 0 the status itself
  // must leave the list.
  bm->playerStatuses.push_back(Make("中毒", game::StatusType::Debuff, 3, 2));
  TurnStart(Me(), "皮肤排毒");
  EXPECT_TRUE(Logged("皮肤排毒：清除1层中毒，剩余1层"));
  TurnStart(Me(), "皮肤排毒");
  EXPECT_TRUE(Logged("皮肤排毒：清除1层中毒，剩余0层"));
  EXPECT_TRUE(bm->playerStatuses.empty());
}

TEST_F(BeastTalentsTest, UndyingObsessionIsUsedUpEvenWithoutMentalPower) {
  GivePlayer("未亡执念");
  player.playerhp = 5;
  player.playermny = 0;
  TalentSystem::TriggerTalent(Me(), {}, bm, "未亡执念");
  EXPECT_TRUE(TalentSystem::Run().undyingUsed.Contains(Me()));
  EXPECT_EQ(player.playerhp, 5);
  // Mental power is now plentiful, so only the used mark can hold the talent back.
  player.playermny = 100;
  TalentSystem::TriggerTalent(Me(), {}, bm, "未亡执念");
  EXPECT_EQ(player.playerhp, 5);
}

// The breath is a hit of the enemy on the player: the base attack, through the player's defence.
TEST_F(BeastTalentsTest, FireBreathsUseTheBaseAttack) {
  GiveEnemy("熔岩喷吐");
  // This bonus is here to be ignored. If it doubled the attack of 30, the breath would deal 78 −
  // 10 = 68 instead of 29.
  bm->enemyStatuses.push_back(
      std::make_shared<game::Status>(game::Status::Bonus("强攻", game::StatusType::Buff, -1, 1.0f)));
  player.playerhp = player.playermaxhp = 1000;
  engine::Random::Script({0.1});
  TurnStart(Foe(), "熔岩喷吐");
  EXPECT_TRUE(Logged("熔岩喷吐：造成29伤害并附加灼烧！"));  // round(1.3 × 30) − 10
  EXPECT_EQ(player.playerhp, 971);
}

// --- Shadow, flower and scale ---

TEST_F(BeastTalentsTest, FlowerRiotPetalsStartFromThePreviousPetalBeforeDefence) {
  GivePlayer("百花缭乱");
  enemy->EnemyDef = 10;
  enemy->EnemyHp = enemy->EnemyMaxHp = 1000;
  engine::Random::Script({0.5, 0.9});
  // The petals go 75 − 10 = 65, then 56 − 10 = 46, the 56 being 75% of 75 rounded. Going on from
  // 65 would give 39.
  Dealt(Me(), Foe(), "百花缭乱", 100);
  EXPECT_TRUE(Logged("百花缭乱：花瓣造成 65 点伤害！"));
  EXPECT_TRUE(Logged("百花缭乱：花瓣造成 46 点伤害！"));
  EXPECT_EQ(enemy->EnemyHp, 1000 - 65 - 46);
  EXPECT_FALSE(TalentSystem::Run()._inFlowerRiot);
}

TEST_F(BeastTalentsTest, ScaleWrathHoldsExactlyOneTierByHitsTaken) {
  GivePlayer("逆鳞之怒");
  struct Case {
    int hits;
    const char* tier;
  };
  // Hits carry over from case to case, so the cases must stay in rising order. The list size of 1
  // proves that a new tier replaces the old one.
  for (Case c :
       {Case{5, "逆鳞之怒·攻"}, Case{8, "逆鳞之怒·伤"}, Case{12, "逆鳞之怒·双暴"}, Case{20, "逆鳞之怒·破甲"}}) {
    while (bm->GetScaleWrathStacks(&player) < c.hits) Taken(Me(), Foe(), "逆鳞之怒", 0);
    EXPECT_EQ(Count(bm->playerStatuses, c.tier), 1) << c.hits;
    EXPECT_EQ(bm->playerStatuses.size(), 1u) << c.hits;
  }
}

TEST_F(BeastTalentsTest, WaterSpiritReleasesAtMostTheHitAndEmptiesTheStore) {
  GivePlayer("水灵护体");
  engine::Random::Script({0.1});
  Taken(Me(), Foe(), "水灵护体", 50);
  EXPECT_TRUE(Logged("水灵护体：完全抵挡 50 点伤害，储存反击伤害 50"));
  // The store holds 50 but the hit is 20, so 20 is released and the other 30 is lost.
  Dealt(Me(), Foe(), "水灵护体", 20);
  EXPECT_EQ(enemy->EnemyHp, 180);
  EXPECT_EQ(bm->GetWaterSpiritStoredDamage(&player), 0);
}

TEST_F(BeastTalentsTest, WitheringDeclarationStrikesAfterFiveTurnStartsInARow) {
  GivePlayer("凋零宣言");
  for (int i = 0; i < 5; ++i) {
    // Each turn start needs its own passing draw. The fifth in a row takes 20, a tenth of the
    // enemy's 200, and the counter goes back to 0.
    engine::Random::Script({0.1});
    TurnStart(Me(), "凋零宣言");
  }
  EXPECT_TRUE(Logged("凋零宣言：敌人持续凋零5回合，扣除 20 生命！"));
  EXPECT_EQ(enemy->EnemyHp, 180);
  EXPECT_EQ(TalentSystem::Battle()._witheringCounter.Get(enemy.get(), -1), 0);
}

TEST_F(BeastTalentsTest, FinalWhisperChanceGrowsWithTheRound) {
  GivePlayer("终焉低语");
  bm->currentRound = 10;
  // Round 10 gives a chance of 10%, and the draw must be strictly below it: 0.1 fails, 0.099
  // kills.
  engine::Random::Script({0.1});
  TurnStart(Me(), "终焉低语");
  EXPECT_TRUE(Logged("终焉低语：当前终结概率10.0%"));
  EXPECT_EQ(enemy->EnemyHp, 200);
  engine::Random::Script({0.099});
  TurnStart(Me(), "终焉低语");
  EXPECT_EQ(enemy->EnemyHp, 0);
}

TEST_F(BeastTalentsTest, ExhaustionNeverKillsAtTurnStart) {
  GivePlayer("枯竭");
  player.playerhp = 1;
  TurnStart(Me(), "枯竭");
  EXPECT_EQ(player.playerhp, 1);
}

// It grants at the round's start (a direct call of the round loop), not at the holder's turn.
TEST_F(BeastTalentsTest, ShiftingFormAlternatesWithTheRound) {
  GivePlayer("形异缥缈");
  bm->currentRound = 1;
  // The turn-start event must grant nothing; the calls below carry no event, as the round loop's
  // do. Odd rounds give 无形, and even rounds take it away and give 影爪.
  TurnStart(Me(), "形异缥缈");
  EXPECT_EQ(Count(bm->playerStatuses, "无形"), 0);
  game::TalentSystem::TriggerTalent(Me(), Foe(), bm, "形异缥缈");
  EXPECT_EQ(Count(bm->playerStatuses, "无形"), 1);
  bm->currentRound = 2;
  game::TalentSystem::TriggerTalent(Me(), Foe(), bm, "形异缥缈");
  EXPECT_EQ(Count(bm->playerStatuses, "无形"), 0);
  EXPECT_EQ(Count(bm->playerStatuses, "影爪"), 1);
}

// --- Deep sea, traps, trolls and constructs ---

TEST_F(BeastTalentsTest, BreakingSilkStripsBothSidesInOneTurnStart) {
  GivePlayer("破法之丝");
  player.playermny = 50;
  bm->playerStatuses.push_back(Make("中毒"));
  bm->enemyStatuses.push_back(Make("狂暴", game::StatusType::Buff));
  TurnStart(Me(), "破法之丝");
  EXPECT_EQ(Count(bm->playerStatuses, "中毒"), 0);
  EXPECT_TRUE(bm->enemyStatuses.empty());
  auto bonus = BattleManager::FindStatus(bm->playerStatuses, "破法之丝·攻");
  ASSERT_TRUE(bonus);
  EXPECT_FLOAT_EQ(bonus->AttackBonus, 0.06f);
  EXPECT_EQ(player.playermny, 56);
}

TEST_F(BeastTalentsTest, ActiveRegenerationByHealthRatio) {
  GivePlayer("活性再生");
  player.playervit = player.playermny = 50;
  // Half health is too much for healing, so stamina grows instead; at 30 of 100 the same talent
  // heals 3.
  player.playerhp = 50;
  TurnStart(Me(), "活性再生");
  EXPECT_EQ(player.playervit, 57);
  EXPECT_EQ(player.playerhp, 50);
  player.playerhp = 30;
  TurnStart(Me(), "活性再生");
  EXPECT_EQ(player.playerhp, 33);
  EXPECT_TRUE(Logged("活性再生：回复3生命。"));
}

// It grants at the round's start (a direct call of the round loop), not at the holder's turn.
TEST_F(BeastTalentsTest, FormSwitchByRoundParity) {
  GiveEnemy("形态切换");
  bm->currentRound = 1;
  // The turn-start event must not switch the form. The untagged calls do: round 1 raises attack
  // and weakens defence, round 2 drops the attack form for defence and a slow.
  TurnStart(Foe(), "形态切换");
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-攻击"), 0);
  game::TalentSystem::TriggerTalent(Foe(), Me(), bm, "形态切换");
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-攻击"), 1);
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-防御削弱"), 1);
  bm->currentRound = 2;
  game::TalentSystem::TriggerTalent(Foe(), Me(), bm, "形态切换");
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-攻击"), 0);
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-防御"), 1);
  EXPECT_EQ(Count(bm->enemyStatuses, "形态切换-减速"), 1);
}

TEST_F(BeastTalentsTest, PursuitNeedsAStrictlyFasterEnemy) {
  GivePlayer("追猎");
  // Both sides start with speed 10, and a tie gives nothing; 11 is the smallest speed that sets
  // the talent off.
  BattleStart(Me(), "追猎");
  EXPECT_TRUE(bm->playerStatuses.empty());
  enemy->EnemySpd = 11;
  BattleStart(Me(), "追猎");
  EXPECT_EQ(Count(bm->playerStatuses, "追猎·振奋"), 1);
  EXPECT_EQ(Count(bm->enemyStatuses, "追猎·束缚"), 1);
}

TEST_F(BeastTalentsTest, CorruptedBloodBleedsItsHolderWhichEnablesItsHits) {
  GivePlayer("腐血");
  // The holder is not bleeding yet, so this hit adds nothing. Being hit starts the bleeding, and
  // the same call then adds both statuses.
  Dealt(Me(), Foe(), "腐血", 10);
  EXPECT_EQ(Count(bm->enemyStatuses, "污染"), 0);
  Taken(Me(), Foe(), "腐血", 10);
  ASSERT_TRUE(BattleManager::FindStatus(bm->playerStatuses, "流血"));
  Dealt(Me(), Foe(), "腐血", 10);
  EXPECT_TRUE(Logged("腐血：敌人获得2层[侵蚀]和2层[污染]！"));
}

TEST_F(BeastTalentsTest, LowHealthTalentsActOnTheHitThatBringsTheOwnerLow) {
  GiveEnemy("断体重生");
  // The health set here stands for what is left after the hit. 61 of 200 is just above the 30%
  // limit; 59 is below it and gains 90.
  enemy->EnemyHp = 61;  // 30.5%
  Taken(Foe(), Me(), "断体重生", 10);
  EXPECT_EQ(enemy->EnemyHp, 61);
  enemy->EnemyHp = 59;
  Taken(Foe(), Me(), "断体重生", 10);
  EXPECT_EQ(enemy->EnemyHp, 149);
  EXPECT_TRUE(Logged("断体重生：敌人恢复了90生命！"));
  enemy->EnemyHp = 10;
  Taken(Foe(), Me(), "断体重生", 10);  // once per battle
  EXPECT_EQ(enemy->EnemyHp, 10);

  GivePlayer("枯木逢春");
  player.playerhp = 19;
  TurnStart(Me(), "枯木逢春");  // not a low-health check
  EXPECT_EQ(player.playerhp, 19);
  Taken(Me(), Foe(), "枯木逢春", 5);
  EXPECT_EQ(player.playerhp, 49);
  EXPECT_EQ(Count(bm->playerStatuses, "枯木逢春"), 1);
}

TEST_F(BeastTalentsTest, CunningInsightBuffFollowsTheEnemysWeakness) {
  GivePlayer("狡诈洞察");
  Dealt(Me(), Foe(), "狡诈洞察", 10);
  EXPECT_EQ(Count(bm->enemyStatuses, "弱点"), 1);
  EXPECT_EQ(Count(bm->playerStatuses, "狡诈洞察·增益"), 1);
  // Removing the weakness by hand leaves the buff in place until the next turn start, which
  // notices the loss and takes it away.
  bm->enemyStatuses.clear();
  TurnStart(Me(), "狡诈洞察");
  EXPECT_EQ(Count(bm->playerStatuses, "狡诈洞察·增益"), 0);
  EXPECT_TRUE(Logged("狡诈洞察：敌人[弱点]消失，属性加成已移除。"));
}

TEST_F(BeastTalentsTest, FruitNurtureGrowsAStatOnTheThirdHit) {
  GiveEnemy("果实孕育");
  enemy->EnemyHp = 100;
  Taken(Foe(), Me(), "果实孕育", 5);
  Taken(Foe(), Me(), "果实孕育", 5);
  // Only the third hit draws, to choose the stat that grows; 0 picks attack.
  engine::Random::Script({0});
  Taken(Foe(), Me(), "果实孕育", 5);
  EXPECT_EQ(enemy->EnemyHp, 120);
  EXPECT_EQ(enemy->EnemyAtk, 33);
  EXPECT_TRUE(Logged("果实孕育：敌人回复20生命，攻击+10%！"));

  // Each fruit adds a tenth of the attack the fight began with: the gains do not compound.
  for (int fruit = 2; fruit <= 4; ++fruit) {
    Taken(Foe(), Me(), "果实孕育", 5);
    Taken(Foe(), Me(), "果实孕育", 5);
    engine::Random::Script({0});
    Taken(Foe(), Me(), "果实孕育", 5);
  }
  // Four fruits add 3 each to the starting 30, which makes 42; compounding gains would come to
  // about 44.
  EXPECT_EQ(enemy->EnemyAtk, 30 + 4 * 3);
}

}  // namespace
