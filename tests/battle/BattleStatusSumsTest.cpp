/*
 * Checks the queries that turn a status list into numbers: attack, defence and evasion bonuses,
 * defence and speed after statuses, and whether a side loses its turn. The tests fill the lists
 * directly and no round pass runs, so each result follows from the listed values alone. Only the
 * lost-turn check draws random numbers, and these are scripted.
 */
#include "battle/BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::Status;
using game::StatusType;

using StatusSumsTest = BattleStepTest;

TEST_F(StatusSumsTest, AnEmptyListChangesNothing) {
  const auto& none = bm->playerStatuses;
  EXPECT_EQ(bm->GetAttackBonus(none), 0);
  EXPECT_EQ(bm->GetEvasionBonus(none), 0);
  EXPECT_EQ(bm->GetHitModifiers(none), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(bm->GetDefenseAfterStatus(37, none), 37);
  // Speed has a floor of 1 even when the base is 0, whereas defence may fall to 0.
  EXPECT_EQ(bm->GetSpeedAfterStatus(0, none), 1);
  EXPECT_EQ(bm->GetPlayerAttack(), 50);
}

TEST_F(StatusSumsTest, StackBasedNamesCountPerStackOthersOnce) {
  auto blessing = Make("祝福", StatusType::Buff, 3, 3);
  blessing->AttackBonus = 0.1f;
  auto plain = Make("临时增益", StatusType::Buff, 3, 3);
  plain->AttackBonus = 0.2f;
  bm->playerStatuses = {blessing, plain};
  // 0.1 x 3 stacks + 0.2 counted once = 0.5; the second status has three stacks too, but its name
  // is not stack-based.
  EXPECT_NEAR(bm->GetAttackBonus(bm->playerStatuses), 0.5f, 1e-5);

  // 呓语 is in both sets: its bonuses and its reductions count twice with two stacks.
  auto whisper = Make("呓语", StatusType::Debuff, 3, 2);
  whisper->DefenseBonus = 0.1f;
  whisper->DefenseReduction = 0.05f;
  bm->playerStatuses = {whisper};
  EXPECT_NEAR(bm->GetDefenseBonus(bm->playerStatuses), 0.2f - 0.1f, 1e-5);
}

TEST_F(StatusSumsTest, DefenceReductionCountsTwiceAndNeverGoesBelowZero) {
  auto brittle = Make("碎甲");
  brittle->DefenseReduction = 0.2f;
  bm->playerStatuses = {brittle};
  // The reduction is applied twice, 100 x 0.8 x 0.8 = 64, not 80.
  EXPECT_EQ(bm->GetDefenseAfterStatus(100, bm->playerStatuses), 64);

  // Past 100% both factors would be negative and multiply to +25 defence, so limiting the final
  // product alone would not give the expected 0.
  brittle->DefenseReduction = 1.5f;
  auto slow = Make("减速");
  slow->SpeedReduction = 1.5f;
  bm->playerStatuses = {brittle, slow};
  EXPECT_EQ(bm->GetDefenseAfterStatus(100, bm->playerStatuses), 0);
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->playerStatuses), 1);
}

TEST_F(StatusSumsTest, TrickeryEvasionIsCappedOtherEvasionIsNot) {
  auto a = Make("诡术", StatusType::Buff);
  a->EvasionBonus = 0.4f;
  auto b = Make("诡术", StatusType::Buff);
  b->EvasionBonus = 0.4f;
  auto c = Make("飘影", StatusType::Buff);
  c->EvasionBonus = 0.25f;
  bm->playerStatuses = {a, b, c};
  // The two trickery entries sum to 0.8 but count as 0.6; the other 0.25 comes on top, for 0.85.
  EXPECT_NEAR(bm->GetEvasionBonus(bm->playerStatuses), 0.85f, 1e-5);
}

TEST_F(StatusSumsTest, AnUnshakableEnemyIgnoresSpeedReductionsOnItsOwnListOnly) {
  auto slow = Make("减速");
  slow->SpeedReduction = 0.5f;
  bm->enemyStatuses = {slow};
  bm->playerStatuses = {Make("减速")};
  bm->playerStatuses[0]->SpeedReduction = 0.5f;
  EXPECT_EQ(bm->GetSpeedAfterStatus(20, bm->enemyStatuses), 10);
  GiveEnemy("不可撼动");
  EXPECT_EQ(bm->GetSpeedAfterStatus(20, bm->enemyStatuses), 20);
  // The call gets a list and no side, so the talent's effect depends on which list is passed. The
  // same slow still halves the player's speed.
  EXPECT_EQ(bm->GetSpeedAfterStatus(20, bm->playerStatuses), 10);
}

TEST_F(StatusSumsTest, EachStoppingStatusGetsItsOwnDrawAndConfusionIsSkipped) {
  auto confusion = Make("混乱");
  confusion->ProbabilityUnableAct = 1;
  auto freeze = Make("冰冻");
  freeze->ProbabilityUnableAct = 0.3f;
  auto stun = Make("麻痹");
  stun->ProbabilityUnableAct = 0.5f;
  bm->playerStatuses = {confusion, freeze, stun};

  // Two draws for three statuses: confusion must not take one, or its chance of 1 would stop the
  // turn at once and leave a draw unused.
  engine::Random::Script({0.3, 0.49});  // at the freeze's chance: no; just below the stun's: yes
  EXPECT_TRUE(bm->CheckUnableAct(bm->playerStatuses));
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);

  engine::Random::Script({0.9, 0.5});
  EXPECT_FALSE(bm->CheckUnableAct(bm->playerStatuses));

  bm->playerStatuses = {confusion};
  EXPECT_FALSE(bm->CheckUnableAct(bm->playerStatuses));
}

}  // namespace
