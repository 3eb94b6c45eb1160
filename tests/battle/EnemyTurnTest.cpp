/*
 * Runs the enemy's turn as a single coroutine with scripted random draws, then checks the health,
 * statuses, resources and log lines it leaves behind. The cases follow the turn's order: a trap
 * may fell the enemy at the start, special attacks are tried before the roll for being unable to
 * act, and then comes a skill or a normal attack with its dodge and crit rolls. Draws are consumed
 * in order, so a script has to match the rolls that turn really makes. Round-end and round-start
 * status handling is not part of the turn, and a test that needs it calls it itself.
 */
#include "battle/BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::Combatant;
using game::StatusType;

class EnemyTurnTest : public BattleStepTest {
 protected:
  // Drives the coroutine to its end before returning, so assertions can follow directly. The draws
  // must be scripted before this call.
  void Turn() { RunToEnd(bm->StartRoutine(bm->EnemyTurn())); }
  // Counts the talent events a side's holder of "计数" receives.
  void CountEvents() {
    // Both sides hold the same talent, so one handler sees the events of either. Dealt amounts are
    // recorded whoever the owner is, taken amounts only for the player; a hit that raised its
    // event twice would show up as a second entry.
    game::TalentSystem::RegisterTalent("计数",
                                       [this](Combatant owner, Combatant, BattleManager*, const game::TalentEvent& e) {
                                         if (e.IsDamageDealt()) dealt.push_back(e.Amount());
                                         if (e.IsDamageTaken() && owner.IsPlayer()) taken.push_back(e.Amount());
                                       });
    GiveEnemy("计数");
    GivePlayer("计数");
  }
  std::vector<int> dealt, taken;
};

// The base case for the numbers below: an attack of 30 against a defence of 10 takes 20 from 100
// health.
TEST_F(EnemyTurnTest, APlainHitLandsWithItsEventsAndLine) {
  CountEvents();
  engine::Random::Script({0.99, 0.99});  // no dodge, no crit
  Turn();
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_TRUE(Logged("【野狼的回合】"));
  EXPECT_TRUE(Logged("野狼 造成了 20 点伤害！"));
  EXPECT_EQ(dealt, (std::vector<int>{20}));  // once per hit
  EXPECT_EQ(taken, (std::vector<int>{20}));
  EXPECT_FLOAT_EQ(bm->battleTotalDmgTaken, 20);
  EXPECT_FALSE(bm->isBattleEnd);
}

TEST_F(EnemyTurnTest, ADodgedHitDoesNothingMore) {
  // Even this much speed gives a chance and no certainty, so a draw is still needed; 0.69 falls
  // under the cap. No crit draw is scripted because a dodged hit never gets that far.
  player.playerspd = 1000;  // the dodge chance sits at the cap
  engine::Random::Script({0.69});
  Turn();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(Logged("野狼的攻击被闪避了！"));
  EXPECT_FALSE(Logged("野狼 造成了"));
}

TEST_F(EnemyTurnTest, CritUsesTheEnemysPercentages) {
  enemy->Enemycri = 50;
  enemy->Enemydmg = 200;
  // 0.49 is just under the 50% crit chance, and 200% turns the attack of 30 into 60 before defence
  // is taken off.
  engine::Random::Script({0.99, 0.49});
  Turn();
  EXPECT_TRUE(Logged("敌人造成暴击！"));
  EXPECT_EQ(player.playerhp, 50);  // 60 - 10
}

TEST_F(EnemyTurnTest, BlockToughnessAndStoneArmourInTheirOrder) {
  // 510 less the defence of 10 gives the round 500 that the guards start from.
  enemy->EnemyAtk = 510;
  auto block = Make("格挡", StatusType::Buff);
  block->DamageReduction = 0.5f;
  auto tough = Make("坚韧", StatusType::Buff, -1, 2);
  auto stone = Make("石甲", StatusType::Buff, 3, 1);
  stone->DamageReduction = 0.5f;
  stone->DamageReflectRatio = 1.0f;
  // Listed in the reverse of the order they act in: the block halves 500 to 250 first, then
  // toughness brings that to 1. The outcome therefore shows that the sequence comes from the turn
  // and not from the list.
  bm->playerStatuses = {stone, tough, block};
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_TRUE(Logged("格挡生效，伤害从 500 减免为 250！"));
  EXPECT_TRUE(Logged("坚韧生效，将 250 点伤害降为 1 点！"));
  // A hit of 1 keeps its point: the armour stops nothing, so it is not worn and sends nothing back.
  EXPECT_EQ(LoggedCount("石甲"), 0u);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_EQ(player.playerhp, 99);
  // The block is used up and leaves the list, while toughness pays one of its two stacks.
  EXPECT_EQ(bm->playerStatuses, (game::BattleManager::StatusList{stone, tough}));
  EXPECT_EQ(stone->Stacks, 1);
  EXPECT_EQ(tough->Stacks, 1);
}

// "受到敌人普通攻击时吸收20%的伤害，受到伤害时回复12点体力和12点精神力".
TEST_F(EnemyTurnTest, BarrenShellAbsorbsAFifthOnlyWhenThatIsAPointAndRestoresOnEveryHit) {
  GivePlayer("荒芜甲壳");
  player.playervit = 50;
  player.playermny = 50;
  enemy->EnemyAtk = 14;  // 4 after defence: round(3.2) = 3, one point absorbed
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_EQ(player.playervit, 62);
  EXPECT_EQ(player.playermny, 62);
  EXPECT_EQ(player.playerhp, 97);
  EXPECT_TRUE(Logged("荒芜甲壳：吸收1点伤害，回复12体力、12精神力！"));

  enemy->EnemyAtk = 11;  // 1 after defence: round(0.8) = 1, nothing absorbed; the hit still restores
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_EQ(player.playervit, 74);
  EXPECT_EQ(player.playerhp, 96);
  EXPECT_TRUE(Logged("荒芜甲壳：回复12体力、12精神力！"));
}

// A hit reduced to nothing must not count as a wounding one, or the wound would add bleeding. The
// counter stance does not depend on damage getting through, which is why a third draw is needed.
TEST_F(EnemyTurnTest, UndyingTakesTheWholeHitAndAWoundThenBleedsNothing) {
  bm->playerStatuses = {Make("不灭", StatusType::Buff), Make("伤口")};
  auto stance = Make("格挡反击姿态", StatusType::Buff, -1);
  stance->CustomData = std::make_pair(0.5f, 1.0f);
  bm->playerStatuses.push_back(stance);
  engine::Random::Script({0.99, 0.99, 0.99});  // dodge, crit, counter crit
  Turn();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(Logged("不灭状态：免疫所有伤害！"));
  EXPECT_EQ(LoggedCount("野狼 造成了"), 0u);  // 不灭 said it: no line claims a blow of 0
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "流血"));
  EXPECT_EQ(enemy->EnemyHp, 155);  // the counter still strikes: 50 - 5
}

// The counterpart of the test above: here 20 damage really lands, so both effects that wait for
// damage go off.
TEST_F(EnemyTurnTest, AWoundBleedsAfterARealHitAndTheCurseMovesOver) {
  bm->playerStatuses = {Make("伤口"), Make("诅咒", StatusType::Debuff, -1)};
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "流血"));
  EXPECT_TRUE(Logged("伤口效果触发，你获得了流血！"));
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "诅咒"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "诅咒"));
  EXPECT_TRUE(Logged("受到伤害，诅咒转移给敌人！"));
}

// The transfer line has to depend on whether the enemy accepted the status, since its talent can
// turn it away.
TEST_F(EnemyTurnTest, ACurseAConstructRefusesIsNotSaidToMoveOver) {
  GiveEnemy("活化构装体");
  bm->playerStatuses = {Make("诅咒", StatusType::Debuff, -1)};
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, "诅咒"));
  EXPECT_TRUE(Logged("【野狼】活化构装体：免疫所有状态，诅咒无效！"));
  EXPECT_EQ(LoggedCount("诅咒转移给敌人"), 0u);
}

TEST_F(EnemyTurnTest, AFrozenEnemyStillRamsButNeverTwoTurnsInARow) {
  GiveEnemy("神力冲撞");
  auto frozen = Make("冰冻", StatusType::Debuff, 5);
  // A chance of 1 makes the enemy certain to lose its action, so the ram can only land if it is
  // tried before that roll.
  frozen->ProbabilityUnableAct = 1;
  bm->enemyStatuses = {frozen};
  engine::Random::Script({0.29});
  Turn();
  EXPECT_EQ(player.playerhp, 35);  // round(30 x 2.5) - 10
  EXPECT_TRUE(Logged("神力冲撞：造成 65 点伤害！"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "神力冲撞后遗症"));

  // Next turn the ram is not tried: the turn goes straight to the unable roll.
  engine::Random::Script({0.5});
  Turn();
  EXPECT_EQ(player.playerhp, 35);
  EXPECT_TRUE(Logged("野狼无法行动！"));
  EXPECT_EQ(bm->currentEnemyUnableTurns, 1);
  // The skipped turn leaves the flag cleared, so the ram is held back for one turn and not for
  // good.
  EXPECT_FALSE(bm->_divineRamUsedThisTurn);
}

TEST_F(EnemyTurnTest, ASpecialAttacksAftermathCostsTheEnemyItsNextTurn) {
  struct Case {
    const char* talent;
    const char* aftermath;
    double draw;  // the unable roll of the next turn
  } cases[] = {{"神力冲撞", "神力冲撞后遗症", 0.99}, {"战争冲锋", "战争冲锋后遗症", 0.49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.talent);
    // Both cases share one battle, so whatever the first left behind is undone here; a leftover
    // after-effect or used-up flag would change the second.
    enemy->EnemyTalents.clear();
    bm->enemyStatuses.clear();
    bm->warChargeTriggeredThisTurn.clear();
    bm->_divineRamUsedThisTurn = false;
    player.playerhp = 100;
    GiveEnemy(c.talent);
    engine::Random::Script({0.0});
    Turn();
    ASSERT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, c.aftermath));
    const int hpAfterSpecial = player.playerhp;

    // The round ends and the next one starts: the after-effect is still there for that turn.
    bm->ProcessStatusesAtEnd();
    bm->ProcessStatusesAtStart();
    // With this record emptied the charge may be tried again, so it is the 0.99 draw that refuses
    // it and leaves 0.49 for the unable roll. The ram's two draws are both 0.99, so its result is
    // the same whichever roll takes the first.
    bm->warChargeTriggeredThisTurn.clear();
    ASSERT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, c.aftermath));
    // The line about being unable to act must come from the coming turn, not from the previous
    // case.
    log.Clear();
    engine::Random::Script({0.99, c.draw});  // no second special attack; the unable roll
    Turn();
    EXPECT_TRUE(Logged("野狼无法行动！"));
    EXPECT_EQ(player.playerhp, hpAfterSpecial);

    // It goes at the round start after the lost turn.
    bm->ProcessStatusesAtEnd();
    bm->ProcessStatusesAtStart();
    EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, c.aftermath));
  }
}

// A special attack has to run the same death check as a normal hit: 65 damage against 10 health
// stops at 0 and ends the battle.
TEST_F(EnemyTurnTest, ARamThatKillsThePlayerEndsTheBattle) {
  GiveEnemy("神力冲撞");
  player.playerhp = 10;
  engine::Random::Script({0.0});
  Turn();
  EXPECT_EQ(player.playerhp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(EnemyTurnTest, ConfusionTurnsTheEnemyOnItself) {
  auto confusion = Make("混乱");
  confusion->ProbabilityUnableAct = 0.5f;
  bm->enemyStatuses = {confusion};
  // Just under the 0.5 chance. The blow on itself is the attack of 30 less the enemy's own defence
  // of 5, and no dodge or crit draw is scripted for it.
  engine::Random::Script({0.49});
  Turn();
  EXPECT_EQ(enemy->EnemyHp, 175);
  EXPECT_TRUE(Logged("野狼 陷入混乱，攻击了自己，造成 25 点伤害！"));
  EXPECT_EQ(player.playerhp, 100);
}

TEST_F(EnemyTurnTest, AnEnemyShortOfResourcesAttacksNormally) {
  auto skill = std::make_shared<game::SkillData>();
  skill->SkillName = "撞击";
  skill->Level = 1;
  skill->LevelMax = 1;
  // Far above the 50 the enemy has. Had the skill run anyway, its factor of 3 would have left the
  // player at 20 instead of 80.
  skill->ConsumeMny = {999};
  skill->SkillDamage = {3};
  enemy->EnemySkills = {skill};
  engine::Random::Script({0.0, 0.99, 0.99});  // the skill pick, dodge, crit
  Turn();
  EXPECT_TRUE(Logged("敌人资源不足，无法使用技能【撞击】，转而普通攻击！"));
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_EQ(enemy->EnemyMny, 50);
}

TEST_F(EnemyTurnTest, AnEnemySkillIsPaidForAndRunsTheDefaultEffect) {
  auto skill = std::make_shared<game::SkillData>();
  skill->SkillName = "撞击";
  skill->Level = 1;
  skill->LevelMax = 1;
  skill->ConsumeVit = {10};
  skill->SkillDamage = {2};
  enemy->EnemySkills = {skill};
  engine::Random::Script({0.0, 0.99, 0.99});  // the skill pick, dodge, crit
  Turn();
  EXPECT_TRUE(Logged("野狼 使用了【撞击】！"));
  EXPECT_EQ(enemy->EnemyVit, 40);
  EXPECT_EQ(player.playerhp, 50);  // 60 - 10
  EXPECT_TRUE(Logged("造成了 50 点伤害！"));
}

TEST_F(EnemyTurnTest, APlayerBeatenToNothingEndsTheBattle) {
  player.playerhp = 5;
  engine::Random::Script({0.99, 0.99});
  Turn();
  EXPECT_EQ(player.playerhp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
}

TEST_F(EnemyTurnTest, AnEnemyFelledByATrapAtItsTurnStartDoesNotAttack) {
  game::TalentSystem::RegisterTalent("陷阱大师",
                                     [](Combatant, Combatant target, BattleManager* battle, const game::TalentEvent&) {
                                       target.enemy->EnemyHp = 0;
                                       battle->HandleEnemyDeath();
                                     });
  GivePlayer("陷阱大师");
  engine::Random::Script({0.49, 0.0, 0.0});
  Turn();
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_FALSE(Logged("野狼 造成了"));
}

}  // namespace
