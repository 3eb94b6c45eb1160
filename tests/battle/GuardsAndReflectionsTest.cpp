#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleStepFixture.h"

// A guard is spent only on a blow it lessens, once a blow; what a guard or a talent sends back is
// told as it was dealt, once the other side's guards have had their say, and a reflection is never
// sent back again.

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::StatusType;

// A catalogue copy with that many stacks.
std::shared_ptr<game::Status> Copy(const std::string& name, int stacks = 1) {
  auto status = game::StatusManager::GetStatusCopy(name);
  EXPECT_TRUE(status) << name;
  if (!status) status = std::make_shared<game::Status>(name, StatusType::Buff);
  status->Stacks = stacks;
  return status;
}

class GuardsAndReflectionsTest : public BattleStepTest {
 protected:
  void SetUp() override {
    BattleStepTest::SetUp();
    game::TalentSystem::Initialize();
  }
  static std::shared_ptr<game::Status> Reducing(const std::string& name, float reduction, int stacks) {
    auto status = Make(name, StatusType::Buff, -1, stacks);
    status->DamageReduction = reduction;
    return status;
  }
  // Where a line stands in the log (npos when it is not there).
  size_t Position(std::string_view line) const {
    const auto& entries = log.entries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].message == "[战斗信息] " + std::string(line)) return i;
    return std::string::npos;
  }
};

// Every guarding status of the player, kept whole through a blow of 1 (nothing to lessen: no stack,
// no line), then spent and told on a blow it does lessen.
TEST_F(GuardsAndReflectionsTest, AGuardKeepsItselfThroughABlowItCannotLessen) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<game::Status>()> make;
    const char* line;  // a fragment of the line it tells when it is spent
  };
  const Case cases[] = {
      {"格挡", [] { return Reducing("格挡", 0.5f, 1); }, "格挡生效"},
      {"坚韧", [] { return Copy("坚韧", 2); }, "坚韧生效"},
      {"鳞甲", [] { return Copy("鳞甲"); }, "鳞甲生效"},
      {"冰甲", [] { return Reducing("冰甲", 0.4f, 2); }, "冰甲减免"},
      {"石甲", [] { return Copy("石甲", 2); }, "【石甲】抵挡了"},
      {"花盾", [] { return Copy("花盾", 2); }, "花盾抵挡了"},
      {"冰盾", [] { return Reducing("冰盾", 0.5f, 2); }, "【冰盾】抵消了部分伤害"},
      {"水盾", [] { return Reducing("水盾", 0.5f, 2); }, "【水盾】抵消了部分伤害"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.playerhp = 100;
    enemy->EnemyHp = 200;
    log.Clear();
    auto guard = c.make();
    const int stacks = guard->Stacks;
    bm->playerStatuses = {guard};

    bm->StrikePlayer(Foe(), 1, BattleManager::HitKind::Extra);
    EXPECT_EQ(player.playerhp, 99);
    EXPECT_EQ(bm->playerStatuses, (BattleManager::StatusList{guard}));
    EXPECT_EQ(guard->Stacks, stacks);
    EXPECT_EQ(LoggedCount(c.name), 0u);

    bm->StrikePlayer(Foe(), 40, BattleManager::HitKind::Attack);
    EXPECT_GT(player.playerhp, 59);
    EXPECT_TRUE(guard->Stacks < stacks || !BattleManager::HasStatus(bm->playerStatuses, c.name));
    EXPECT_EQ(LoggedCount(c.line), 1u);
  }
}

// 坚韧 brings a blow to 1; the 鳞甲 behind it has nothing left to take and stays for the next blow.
TEST_F(GuardsAndReflectionsTest, OneBlowSpendsOnlyTheGuardsThatLessenedIt) {
  auto tough = Copy("坚韧", 1);
  auto scale = Copy("鳞甲");
  bm->playerStatuses = {tough, scale};
  bm->StrikePlayer(Foe(), 11, BattleManager::HitKind::Attack);
  EXPECT_EQ(player.playerhp, 99);
  EXPECT_TRUE(Logged("坚韧生效，将 11 点伤害降为 1 点！"));
  EXPECT_EQ(LoggedCount("鳞甲"), 0u);
  EXPECT_EQ(bm->playerStatuses, (BattleManager::StatusList{scale}));
}

// The enemy's 石甲 (峭壁石像's four layers) is not worn down by blows of 1.
TEST_F(GuardsAndReflectionsTest, TheEnemysStoneArmourKeepsItsLayersThroughBlowsOfOne) {
  auto stone = Copy("石甲", 4);
  bm->enemyStatuses = {stone};
  for (int i = 0; i < 4; ++i) bm->StrikeEnemy(Me(), 1, BattleManager::HitKind::Skill);
  EXPECT_EQ(enemy->EnemyHp, 196);
  EXPECT_EQ(stone->Stacks, 4);
  EXPECT_EQ(LoggedCount("石甲"), 0u);
  bm->StrikeEnemy(Me(), 100, BattleManager::HitKind::Skill);
  EXPECT_EQ(stone->Stacks, 3);
  EXPECT_TRUE(Logged("敌人的【石甲】抵挡了 70 点伤害！"));
  EXPECT_TRUE(Logged("石甲反伤：你受到 10 点伤害！"));
  EXPECT_EQ(player.playerhp, 90);
}

// The player's 石甲 sends a tenth back; the enemy's own 石甲 takes its share of that on the way, and
// the line tells what reached the enemy, after the enemy's armour spoke.
TEST_F(GuardsAndReflectionsTest, AStoneArmourReflectionIsToldAsDealtAfterTheOtherSidesArmour) {
  bm->playerStatuses = {Copy("石甲", 2)};
  bm->enemyStatuses = {Copy("石甲", 2)};
  bm->StrikePlayer(Foe(), 70, BattleManager::HitKind::Attack);
  EXPECT_EQ(player.playerhp, 79);
  EXPECT_EQ(enemy->EnemyHp, 198);
  EXPECT_EQ(LoggedCount("7 点"), 0u);
  const size_t enemyArmour = Position("敌人的【石甲】抵挡了 5 点伤害！");
  const size_t reflection = Position("石甲反伤造成 2 点伤害！");
  ASSERT_NE(enemyArmour, std::string::npos);
  ASSERT_NE(reflection, std::string::npos);
  EXPECT_LT(enemyArmour, reflection);
}

// A reflection (or a counter) wears the armour it meets, but nothing is sent back from it: no line
// names a reflection that is then dropped.
TEST_F(GuardsAndReflectionsTest, AReflectionSendsNothingBack) {
  bm->playerStatuses = {Copy("石甲", 2)};
  GivePlayer("荆棘藤曼");
  GivePlayer("倒刺外壳");
  engine::Random::Script({0.99, 0.99, 0.99});
  bm->StrikePlayer(Foe(), 50, BattleManager::HitKind::Reflect);
  EXPECT_EQ(player.playerhp, 85);
  EXPECT_TRUE(Logged("【石甲】抵挡了 35 点伤害！"));
  EXPECT_EQ(LoggedCount("反伤"), 0u);
  EXPECT_EQ(enemy->EnemyHp, 200);
}

// "受到伤害时将30%的伤害反弹" and 倒刺外壳's 40%: an enemy's extra hit is damage taken too, and the
// reflection passes while it lands.
TEST_F(GuardsAndReflectionsTest, ThornTalentsReflectFromAnExtraHit) {
  struct Case {
    const char* talent;
    int lost;  // from a blow of 40, the enemy's defence 5
    const char* line;
  };
  const Case cases[] = {
      {"荆棘藤曼", 12, "荆棘藤曼反伤12点伤害！"},
      {"倒刺外壳", 11, "倒刺外壳：反伤 11 点伤害！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.talent);
    player.playerTalents.clear();
    GivePlayer(c.talent);
    player.playerhp = 100;
    enemy->EnemyHp = 200;
    engine::Random::Script({0.99, 0.99, 0.99});
    bm->StrikePlayer(Foe(), 40, BattleManager::HitKind::Extra);
    EXPECT_EQ(player.playerhp, 60);
    EXPECT_EQ(enemy->EnemyHp, 200 - c.lost);
    EXPECT_TRUE(Logged(c.line));
  }
}

// "舍身蜂针副作用：攻防降低50%！" is the sting's price: a sting that never reached the player (asked for
// by a hit taken while an extra hit of the player's lands) costs nothing.
TEST_F(GuardsAndReflectionsTest, TheSacrificeStingCostsOnlyWhenItWasDealt) {
  GiveEnemy("舍身蜂针");
  enemy->EnemyHp = 15;
  bm->StrikeEnemy(Me(), 1, BattleManager::HitKind::Extra);
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_EQ(enemy->EnemyAtk, 30);
  EXPECT_EQ(LoggedCount("舍身蜂针"), 0u);

  game::TalentSystem::TriggerTalent(Foe(), Me(), bm, "舍身蜂针");
  EXPECT_EQ(player.playerhp, 50);
  EXPECT_TRUE(Logged("舍身蜂针：造成50点伤害！"));
  EXPECT_TRUE(Logged("舍身蜂针副作用：攻防降低50%！"));
  EXPECT_EQ(enemy->EnemyAtk, 15);
}

}  // namespace
