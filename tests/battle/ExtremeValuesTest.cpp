#include <limits>

#include "battle/BattleStepFixture.h"
#include "game/skill/SkillData.h"

// Stats may sit anywhere in the int range: the sums and products of the battle stop at its ends
// instead of wrapping (the sanitizer build aborts on a wrap).

namespace {

using battlesteps::BattleStepTest;

constexpr int kMax = std::numeric_limits<int>::max();

class ExtremeValuesTest : public BattleStepTest {
 protected:
  void SetUp() override {
    BattleStepTest::SetUp();
    game::TalentSystem::Initialize();
  }
};

// 突击 lifts a saturated hit to the top; 精准斩击's extra then has no room left.
TEST_F(ExtremeValuesTest, PreciseSlashOnASaturatedHitStaysAtTheTop) {
  GivePlayer("突击");
  GivePlayer("精准斩击");
  game::TalentSystem::SetFirstRound(bm, true);
  player.playeratk = kMax;
  enemy->EnemyDef = 1000;
  enemy->EnemyMaxHp = enemy->EnemyHp = kMax;
  game::SkillData skill = Skill("撞击");
  skill.SkillDamage = {1.0f};
  engine::Random::Script({0.99, 0.99, 0.0});  // dodge, crit, precise slash
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("精准斩击：暴击率提升至100%，附加250点额外伤害！"));
  EXPECT_TRUE(Logged("造成了 2147483647 点伤害！暴击！"));
  EXPECT_EQ(enemy->EnemyHp, 0);
}

TEST_F(ExtremeValuesTest, GhostVeinsCapAtTheTopDefenceLetsTheHitThrough) {
  GivePlayer("幽脉");
  player.playerdef = kMax;
  EXPECT_EQ(game::TalentSystem::TriggerBeforeTakeDamage(Me(), Foe(), bm, kMax), kMax);
  EXPECT_FALSE(Logged("幽脉：伤害被限制在防御的3倍（2147483647点）！"));
}

TEST_F(ExtremeValuesTest, SumsNearTheTopSaturate) {
  // An enemy heal at the top of its health.
  enemy->EnemyMaxHp = kMax;
  enemy->EnemyHp = kMax - 5;
  bm->HealTarget(Foe(), kMax, false);
  EXPECT_EQ(enemy->EnemyHp, kMax);

  // 水灵护体's store fills to the top.
  GivePlayer("水灵护体");
  player.playermaxhp = player.playerhp = kMax;
  bm->SetWaterSpiritStoredDamage(&player, kMax - 1);
  engine::Random::Script({0.0});
  game::TalentSystem::TriggerOnTakeDamage(Me(), Foe(), bm, 1000);
  EXPECT_EQ(bm->GetWaterSpiritStoredDamage(&player), kMax);

  // 舍身蜂针 hits with twice an attack at the top (last: the player it fells stays down).
  player.playerTalents.clear();  // no 水灵护体 to take the sting
  GiveEnemy("舍身蜂针");
  enemy->EnemyHp = 1;
  enemy->EnemyAtk = kMax;
  player.playerdef = 0;
  player.playermaxhp = player.playerhp = kMax;
  game::TalentSystem::TriggerTalent(Foe(), Me(), bm, "舍身蜂针");
  EXPECT_TRUE(Logged("舍身蜂针：造成2147483647点伤害！"));
  EXPECT_EQ(player.playerhp, 0);
}

}  // namespace
