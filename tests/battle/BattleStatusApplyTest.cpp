/*
 * Checks what happens when AddStatusToTarget gives a status to one side, and the helpers that
 * remove or count statuses. An incoming status can be refused by a talent or by another status,
 * weakened by a resistance passive, merged into an entry of the same name, or copied to the other
 * side, and some kinds drain points on arrival. Two tables cover the refusals and the merge rule;
 * single tests cover the rest. Tests that add several statuses build on the list the earlier calls
 * left behind, so their order matters.
 */
#include <any>

#include "battle/BattleStepFixture.h"
#include "support/CaseName.h"

namespace {

using battlesteps::BattleStepTest;
using game::Status;
using game::StatusType;

using StatusApplyTest = BattleStepTest;

// One refusal: who gets the status, which talents the sides hold, which status the player or the
// target already carries, and the line the refusal logs.
struct ImmunityCase {
  const char* label;
  const char* status;
  bool toPlayer;
  const char* playerTalent;
  const char* enemyTalent;
  const char* line;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ImmunityCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ImmunityCase& c, std::ostream* os) {
  *os << c.status << " refused by " << c.playerTalent << c.enemyTalent;
}

// WithParamInterface adds the table parameter to the normal battle fixture, so the cases use the
// same helpers as the plain tests.
class ImmunityTest : public BattleStepTest, public ::testing::WithParamInterface<ImmunityCase> {};

TEST_P(ImmunityTest, RefusesWithItsLineAndLeavesBothListsAlone) {
  const ImmunityCase& c = GetParam();
  // The first character decides, so a case that names no talent for a side leaves that side
  // without one.
  if (*c.playerTalent) GivePlayer(c.playerTalent);
  if (*c.enemyTalent) GiveEnemy(c.enemyTalent);
  engine::Random::Script({0.79});  // below the rough skin's 0.8
  bm->AddStatusToTarget(c.toPlayer ? Me() : Foe(), Make(c.status));
  // Both lists are checked because a refused status must not end up on the other side either.
  EXPECT_TRUE(bm->playerStatuses.empty());
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(Logged(c.line)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Talents, ImmunityTest,
    ::testing::Values(
        ImmunityCase{"RoughSkinHealsThePlayersWound", "伤口", true, "粗糙皮肤", "", "你的粗糙皮肤使[伤口]愈合！"},
        ImmunityCase{"RoughSkinHealsTheEnemysWound", "伤口", false, "", "粗糙皮肤", "敌人的粗糙皮肤使[伤口]愈合！"},
        ImmunityCase{"NoVitalsBodyRefusesPoison", "中毒", false, "", "无要害之躯", "骷髅体质免疫了中毒效果！"},
        ImmunityCase{"WitheredRefusesTheWound", "伤口", false, "", "干瘪", "干瘪免疫了伤口效果！"},
        ImmunityCase{"DeadwoodBodyRefusesPoison", "中毒", true, "死木之躯", "", "死木之躯免疫了中毒效果！"},
        ImmunityCase{"HeatAndColdResistanceRefusesFreeze", "冰冻", true, "耐热抗寒", "", "耐热抗寒：免疫了冰冻效果！"},
        ImmunityCase{"HeatBreathRefusesBurn", "灼烧", true, "热息喷吐", "", "热息喷吐：免疫了灼烧效果！"},
        ImmunityCase{"WaterAndFireRefusesBurn", "灼烧", false, "", "水火双栖", "水火双栖：免疫了灼烧效果！"},
        ImmunityCase{"AnimatedConstructRefusesEveryStatus", "祝福", false, "", "活化构装体",
                     "【野狼】活化构装体：免疫所有状态，祝福无效！"}),
    testsupport::ByLabel());

TEST_F(StatusApplyTest, RoughSkinHealsTheWoundOnlyBelowItsChance) {
  GivePlayer("粗糙皮肤");
  // The draw has to be below the chance. Together with the 0.79 in the table this pins the
  // boundary: 0.79 heals the wound, 0.8 lets it through.
  engine::Random::Script({0.8});
  bm->AddStatusToTarget(Me(), Make("伤口"));
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
}

TEST_F(StatusApplyTest, StatusImmunitiesCarriedAsStatuses) {
  // The charm on the player keeps both sides from freezing.
  auto charm = Make("星晶共鸣护符", StatusType::Buff, -1);
  // A bare literal put into a std::any is held as const char*, which an any_cast to std::string
  // does not match, hence the explicit std::string.
  charm->CustomData = std::string("免疫冰冻");
  bm->playerStatuses = {charm};
  bm->AddStatusToTarget(Foe(), Make("冰冻"));
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(Logged("星晶共鸣护符免疫了冰冻效果！"));

  // The resistant skin refuses only the status it names, on its own side.
  auto skin = Make("抗性皮肤-免疫", StatusType::Buff);
  skin->CustomData = std::string("中毒");
  bm->enemyStatuses = {skin};
  bm->AddStatusToTarget(Foe(), Make("中毒"));
  bm->AddStatusToTarget(Foe(), Make("灼烧"));
  // The skin itself is entry 0 and stays after refusing; the burn it does not name is appended as
  // entry 1.
  ASSERT_EQ(bm->enemyStatuses.size(), 2u);
  EXPECT_EQ(bm->enemyStatuses[1]->StatusName, "灼烧");
  EXPECT_TRUE(Logged("敌人 的抗性皮肤免疫了 [中毒] 效果！"));
}

TEST_F(StatusApplyTest, BackfireAddsTwoBurnStacksOnTheEnemy) {
  GivePlayer("反火");
  // One incoming stack plus the talent's two gives the 3 that both the entry and the log line
  // show.
  bm->AddStatusToTarget(Foe(), Make("灼烧", StatusType::Debuff, 3, 1));
  ASSERT_EQ(bm->enemyStatuses.size(), 1u);
  EXPECT_EQ(bm->enemyStatuses[0]->Stacks, 3);
  EXPECT_TRUE(Logged("反火：敌人[灼烧]层数额外增加2层，当前3层。"));
}

// The merge rule: what an incoming status of a present name does to the old one.
struct MergeCase {
  const char* label;
  const char* name;
  int oldTurns, oldStacks, newTurns, newStacks;
  // Makes the incoming status carry another one to apply on attack, which moves a single stack
  // from the duration rule to the stacking rule.
  bool newHasCoating;
  int wantTurns, wantStacks;
};

// Prints the numbers of both statuses, so a failing case can be worked out from the message alone.
void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name << ' ' << c.oldTurns << " turns x" << c.oldStacks << ", then " << c.newTurns << " turns x"
      << c.newStacks;
}

class MergeTest : public BattleStepTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, KeepsTheOldObjectWithTheMergedValues) {
  const MergeCase& c = GetParam();
  auto old = Make(c.name, StatusType::Debuff, c.oldTurns, c.oldStacks);
  old->AttackBonus = 0.2f;
  bm->AddStatusToTarget(Foe(), old);
  auto incoming = Make(c.name, StatusType::Debuff, c.newTurns, c.newStacks);
  incoming->AttackBonus = 0.3f;
  if (c.newHasCoating) incoming->OnAttackApplyStatus = "中毒";
  bm->AddStatusToTarget(Foe(), incoming);
  ASSERT_EQ(bm->enemyStatuses.size(), 1u);
  // Compares pointers: the merge must change the entry already in the list and drop the incoming
  // object, so references to the old one stay valid.
  EXPECT_EQ(bm->enemyStatuses[0], old);
  EXPECT_EQ(old->RemainingTurns, c.wantTurns);
  EXPECT_EQ(old->Stacks, c.wantStacks);
  // Bonuses do not add up on a merge. 0.2 followed by 0.3 ends as 0.3, not 0.5.
  EXPECT_FLOAT_EQ(old->AttackBonus, 0.3f);
}

// In the stacking rows, 3 turns x2 followed by 2 turns x2 gives 4 stacks and keeps 3 turns. A
// permanent arrival (-1) adds its stack but does not make the old entry permanent: 2 turns stay 2.
INSTANTIATE_TEST_SUITE_P(Rule, MergeTest,
                         ::testing::Values(
                             // one stack with a duration: only the duration is taken, even shorter
                             MergeCase{"OneStackTakesALongerDuration", "失明", 1, 1, 3, 1, false, 3, 1},
                             MergeCase{"OneStackTakesAShorterDuration", "失明", 4, 1, 1, 1, false, 1, 1},
                             // several stacks: stacks add, the longer duration stays
                             MergeCase{"StacksAddAndTheLongerDurationStays", "中毒", 3, 2, 2, 2, false, 3, 4},
                             // permanent or coated incoming: stacks add as well
                             MergeCase{"PermanentIncomingAddsStacks", "中毒", 2, 1, -1, 1, false, 2, 2},
                             MergeCase{"CoatedIncomingAddsStacks", "淬毒", 2, 1, 2, 1, true, 2, 2}),
                         testsupport::ByLabel());

TEST_F(StatusApplyTest, ANewShieldReplacesTheOldWhateverItsStrength) {
  // These two names are exempt from the merge rule: the later shield wins even when it is weaker
  // in strength, turns and stacks. Each name replaces only itself, so one of each remains.
  for (const char* name : {"冰盾", "水盾"}) {
    auto strong = Make(name, StatusType::Buff, 3, 3);
    strong->DamageReduction = 0.9f;
    auto weak = Make(name, StatusType::Buff, 1, 1);
    weak->DamageReduction = 0.1f;
    bm->AddStatusToTarget(Me(), strong);
    bm->AddStatusToTarget(Me(), weak);
  }
  ASSERT_EQ(bm->playerStatuses.size(), 2u);
  EXPECT_FLOAT_EQ(bm->playerStatuses[0]->DamageReduction, 0.1f);
  EXPECT_FLOAT_EQ(bm->playerStatuses[1]->DamageReduction, 0.1f);
}

TEST_F(StatusApplyTest, ArrivalDrainsOfCurseAndPollution) {
  auto curse = Make("诅咒");
  curse->StateReductionValue = 4;
  curse->Stacks = 2;
  bm->AddStatusToTarget(Foe(), curse);
  // The arrival drain counts stacks: 4 x 2 = 8, from 50 to 42.
  EXPECT_EQ(enemy->EnemyMny, 42);
  EXPECT_TRUE(Logged("敌人受诅咒影响，精神力减少 8 点！"));

  auto dry = Make("枯竭");
  dry->StateReductionValue = 3;
  bm->AddStatusToTarget(Me(), dry);
  // This one takes the full 3 from both pools rather than splitting it.
  EXPECT_EQ(player.playermny, 97);
  EXPECT_EQ(player.playervit, 97);
  EXPECT_TRUE(Logged("【枯竭】减少了 3 点精神力和体力！"));

  // Pollution with nothing to drain says nothing.
  bm->AddStatusToTarget(Foe(), Make("污染"));
  EXPECT_TRUE(game::BattleManager::HasStatus(bm->enemyStatuses, "污染"));
  EXPECT_EQ(LoggedCount("污染】影响"), 0u);
}

TEST_F(StatusApplyTest, StarFrostRepeatsAnEnemyDebuffOnce) {
  bm->playerStatuses = {Make("星晶霜尘", StatusType::Buff, -1)};
  auto curse = Make("诅咒", StatusType::Debuff, -1);
  curse->StateReductionValue = 5;
  bm->AddStatusToTarget(Foe(), curse);
  // Two arrivals of 5 each take 50 to 40. The repeat drains for its own single stack and not for
  // the merged two, which would have left 35.
  EXPECT_EQ(enemy->EnemyMny, 40);
  EXPECT_EQ(LoggedCount("星晶霜尘：负面状态 [诅咒] 额外触发一次！"), 1u);
  ASSERT_EQ(bm->enemyStatuses.size(), 1u);
  EXPECT_EQ(bm->enemyStatuses[0]->Stacks, 2);
  // The flag must be down again after the call, as it lives on the manager and would carry over
  // into later applications. The single log line above shows that the repeat does not repeat
  // itself.
  EXPECT_FALSE(bm->isApplyingExtraStatus);
}

TEST_F(StatusApplyTest, MirrorUnderPassive50027GoesOneWayWithoutArrivalEffects) {
  game::PlayerPassiveData mirror;
  mirror.PassiveID = 50027;
  bm->playerPassives->push_back(mirror);
  auto whisper = Make("呓语");
  bm->AddStatusToTarget(Me(), whisper);
  ASSERT_EQ(bm->enemyStatuses.size(), 1u);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
  // The enemy gets a copy. With one shared object, a countdown or merge on one side would change
  // the other side too.
  EXPECT_NE(bm->enemyStatuses[0], whisper);
  // Only the player's own arrival costs points, 100 - 5 = 95, and the line appears once: the
  // mirrored copy arrives silently.
  EXPECT_EQ(player.playermny, 95);
  EXPECT_EQ(LoggedCount("【呓语】令精神力减少了 5 点！"), 1u);

  // An enemy buff comes over to the player; a player buff stays where it is.
  bm->AddStatusToTarget(Foe(), Make("鼓舞", StatusType::Buff));
  bm->AddStatusToTarget(Me(), Make("祝福", StatusType::Buff));
  EXPECT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "鼓舞"));
  EXPECT_FALSE(game::BattleManager::HasStatus(bm->enemyStatuses, "祝福"));
  EXPECT_FALSE(bm->isSyncing);
}

TEST_F(StatusApplyTest, EnemyResistancePassiveScalesFreeze) {
  auto config = std::make_shared<game::PassiveConfigData>();
  config->ID = 50004;
  config->LevelMax = 2;
  config->PassivelyReduceSpeed = {0.5f, 0.8f};
  game::EnemyPassiveRuntime resist;
  resist.PassiveID = 50004;
  resist.CurrentLevel = 5;  // past the highest level: the last entry
  resist.Config = config;
  bm->enemyPassives->push_back(resist);
  auto freeze = Make("冰冻");
  freeze->SpeedReduction = 0.5f;
  freeze->DefenseReduction = 0.3f;
  bm->AddStatusToTarget(Foe(), freeze);
  // 0.5 x (1 - 0.8) = 0.1. The incoming object itself is scaled, which is why the test can read
  // the result from its own pointer.
  EXPECT_FLOAT_EQ(freeze->SpeedReduction, 0.1f);
  EXPECT_FLOAT_EQ(freeze->DefenseReduction, 0);

  // A sealed passive does nothing.
  (*bm->enemyPassives)[0].IsSealed = true;
  auto second = Make("冰冻");
  second->SpeedReduction = 0.5f;
  // Called directly, because adding a second freeze would merge it with the one already on the
  // enemy.
  bm->AdjustEnemyStatusByResist(*second);
  EXPECT_FLOAT_EQ(second->SpeedReduction, 0.5f);
}

TEST_F(StatusApplyTest, RemovalHelpersAndSharedNames) {
  // The first entry is typed as a debuff on purpose: its type would allow removal, so its survival
  // below shows that the name protects it.
  bm->playerStatuses = {Make("祝福", StatusType::Debuff), Make("诅咒", StatusType::Debuff),
                        Make("中毒", StatusType::Debuff, 3, 3)};
  bm->enemyStatuses = {Make("中毒"), Make("祝福")};
  // Counts names present on both sides. The curse is on the player only, which leaves two.
  EXPECT_EQ(bm->CountSameStatuses(), 2);

  bm->RemoveStatusStacks(bm->playerStatuses, "中毒", 2);
  EXPECT_EQ(bm->playerStatuses[2]->Stacks, 1);
  // Taking the last stack removes the whole entry; none stays behind with zero stacks.
  bm->RemoveStatusStacks(bm->playerStatuses, "中毒", 1);
  EXPECT_EQ(bm->playerStatuses.size(), 2u);

  // Only unremovable debuffs are left: nothing goes.
  bm->ClearRandomDebuff(bm->playerStatuses);
  EXPECT_EQ(bm->playerStatuses.size(), 2u);
  // The only removable entry, so the random choice has one possible outcome and needs no scripted
  // draw.
  bm->playerStatuses.push_back(Make("失明"));
  bm->ClearRandomDebuff(bm->playerStatuses);
  EXPECT_EQ(bm->playerStatuses.size(), 2u);
  EXPECT_FALSE(game::BattleManager::HasStatus(bm->playerStatuses, "失明"));
}

TEST_F(StatusApplyTest, PlayerResistancePassivesScaleFreezeAndParalysisAndPoisonTicks) {
  // Unlike the enemy's runtime entries, the player's carry no config pointer here, so the manager
  // component has to exist before their reductions are looked up.
  engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  for (int id : {50002, 50004, 50005}) {
    game::PlayerPassiveData owned;
    owned.PassiveID = id;
    owned.CurrentLevel = 3;
    bm->playerPassives->push_back(owned);
  }
  auto freeze = Make("冰冻");
  freeze->SpeedReduction = 0.5f;
  freeze->DefenseReduction = 0.2f;
  bm->AddStatusToTarget(Me(), freeze);
  EXPECT_FLOAT_EQ(freeze->SpeedReduction, 0.4f);  // x (1 - 0.2)
  EXPECT_FLOAT_EQ(freeze->DefenseReduction, 0);

  auto paralysis = Make("麻痹");
  paralysis->DefenseReduction = 0.2f;
  paralysis->ProbabilityUnableAct = 0.05f;
  bm->AddStatusToTarget(Me(), paralysis);
  // The defence part is scaled, 0.2 x (1 - 0.2) = 0.16, while the chance to lose a turn is reduced
  // by subtraction: 0.05 - 0.2 would be negative and stops at 0.
  EXPECT_FLOAT_EQ(paralysis->DefenseReduction, 0.16f);
  EXPECT_FLOAT_EQ(paralysis->ProbabilityUnableAct, 0);  // never below 0

  EXPECT_FLOAT_EQ(bm->GetPassiveDamageReduction(50002), 0.2f);
  // This passive was not given to the player, and a missing one counts as no reduction.
  EXPECT_FLOAT_EQ(bm->GetPassiveDamageReduction(50003), 0);
}

}  // namespace
