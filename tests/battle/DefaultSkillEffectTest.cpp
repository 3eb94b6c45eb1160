/*
 * Runs the default skill effect directly, past the factory, and checks what the value lists filled
 * in on a skill lead to: healing, a strike with its status, slow and buff, or nothing more after a
 * dodge. The Skill and Use defined here hide those of the base fixture. A strike draws for dodge,
 * crit and status in that order, so the scripts must list their values that way.
 */
#include "battle/BattleStepFixture.h"
#include "game/skill/DefaultSkillEffect.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::DefaultSkillEffect;
using game::SkillData;
using game::StatusType;

class DefaultEffectTest : public BattleStepTest {
 protected:
  // The highest level is 1, so lists of a single value are enough.
  static SkillData Skill(const std::string& name) {
    SkillData skill;
    skill.SkillName = name;
    skill.Level = 1;
    skill.LevelMax = 1;
    return skill;
  }
  void Use(const SkillData& skill, game::Combatant caster, game::Combatant target) {
    RunToEnd(bm->StartRoutine(effect.Execute(skill, caster, target, bm)));
  }
  // Lives as long as the test, so it outlasts the routines made by Execute.
  DefaultSkillEffect effect;
};

TEST_F(DefaultEffectTest, AHealingSkillOnlyHeals) {
  SkillData skill = Skill("治疗");
  // A quarter of the maximum health of 100 turns 40 into 65. The damage and attack bonus are
  // filled in to show that healing leaves them unused.
  skill.SkillRestoresHealth = {0.25f};
  skill.SkillDamage = {2};
  skill.SkillAttackBonus = {0.5f};
  player.playerhp = 40;
  Use(skill, Me(), Foe());
  EXPECT_EQ(player.playerhp, 65);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_TRUE(bm->playerStatuses.empty());
}

TEST_F(DefaultEffectTest, AStrikePutsItsStatusBuffAndSlowOnAfterTheDamage) {
  SkillData skill = Skill("毒蚀");
  skill.SkillDamage = {1};
  skill.SkillHit = {0.5f};
  skill.SkillAttackBonus = {0.2f};
  skill.SkillSpeedReduction = {0.3f};
  // 0.49 is below the SkillHit of 0.5, so the status takes; which one it is follows from the
  // skill's name. The damage is 50 x 1 - 5 = 45.
  engine::Random::Script({0.99, 0.99, 0.49});  // dodge, crit, status
  Use(skill, Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 155);
  EXPECT_TRUE(Logged("造成了 45 点伤害！"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "中毒"));
  auto slow = BattleManager::FindStatus(bm->enemyStatuses, "减速");
  ASSERT_TRUE(slow);
  EXPECT_FLOAT_EQ(slow->SpeedReduction, 0.3f);
  EXPECT_EQ(slow->RemainingTurns, 3);
  auto buff = BattleManager::FindStatus(bm->playerStatuses, "临时增益");
  ASSERT_TRUE(buff);
  EXPECT_FLOAT_EQ(buff->AttackBonus, 0.2f);
  EXPECT_TRUE(Logged("你的能力提升了！"));
  EXPECT_TRUE(Logged("技能降低了敌人的速度！"));
}

TEST_F(DefaultEffectTest, ADodgedStrikeBringsNothingElse) {
  SkillData skill = Skill("毒蚀");
  skill.SkillDamage = {1};
  skill.SkillHit = {1};
  skill.SkillAttackBonus = {0.2f};
  enemy->EnemySpd = 1000;
  // One draw is enough: the dodge ends the effect before crit and status, even though a SkillHit
  // of 1 would make the status certain.
  engine::Random::Script({0.0});
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("攻击被闪避了！"));
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_TRUE(bm->playerStatuses.empty());
}

TEST_F(DefaultEffectTest, FormlessStrikesForNothingButTheRestGoesOn) {
  SkillData skill = Skill("撞击");
  skill.SkillDamage = {1};
  skill.SkillDefenseBonus = {0.1f};
  bm->playerStatuses = {Make("无形", StatusType::Buff)};
  engine::Random::Script({0.99, 0.0});  // a crit that is cancelled
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("无形状态：无法造成伤害！"));
  EXPECT_EQ(LoggedCount("造成了"), 0u);  // 无形 said it: no line claims a blow of 0
  EXPECT_EQ(LoggedCount("暴击"), 0u);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "临时增益"));
}

TEST_F(DefaultEffectTest, ACoatingOfThreeStacksPoisonsThreeHits) {
  auto coating = Make("淬毒", StatusType::Buff, -1, 3);
  coating->OnAttackApplyStatus = "中毒";
  bm->playerStatuses = {coating};
  SkillData skill = Skill("撞击");
  skill.SkillDamage = {1};
  // A hit uses up one stack, so the third takes the coating off. No turn step runs in between that
  // could have removed it.
  for (int hit = 0; hit < 3; ++hit) {
    engine::Random::Script({0.99, 0.99});
    Use(skill, Me(), Foe());
  }
  EXPECT_EQ(LoggedCount("淬毒效果：附加了中毒！"), 3u);
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "淬毒"));
  auto poison = BattleManager::FindStatus(bm->enemyStatuses, "中毒");
  ASSERT_TRUE(poison);
}

TEST_F(DefaultEffectTest, AnEnemysStrikeGoesThroughThePlayersShieldAndCanEndTheBattle) {
  auto shield = Make("水盾", StatusType::Buff, 3, 1);
  shield->DamageReduction = 0.5f;
  bm->playerStatuses = {shield};
  SkillData skill = Skill("撞击");
  skill.SkillDamage = {2};
  skill.SkillAttackBonus = {0.1f};
  engine::Random::Script({0.99, 0.99});
  Use(skill, Foe(), Me());
  EXPECT_EQ(player.playerhp, 75);  // (60 - 10) halved
  EXPECT_TRUE(Logged("【水盾】抵消了部分伤害！"));

  // A plain defeat marks the end and still gives the caster its buff.
  player.playerhp = 5;
  // The blow is worth at least 25 against 5 health, and health stops at 0 instead of going
  // negative.
  engine::Random::Script({0.99, 0.99});
  Use(skill, Foe(), Me());
  EXPECT_EQ(player.playerhp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "临时增益"));
  EXPECT_TRUE(Logged("敌人的能力提升了！"));
}

TEST_F(DefaultEffectTest, DescriptionAndAvailability) {
  SkillData skill = Skill("撞击");
  skill.SkillDamage = {1.5f};
  skill.ConsumeVit = {10};
  EXPECT_EQ(effect.GetDescription(skill), "造成150%伤害 [消耗10体力]");
  SkillData fire = Skill("火晶烛");
  fire.SkillHit = {0.3f};
  fire.SkillSpeedBonus = {0.2f};
  EXPECT_EQ(effect.GetDescription(fire), "有30%概率附加灼烧 速度+20%");
  EXPECT_EQ(effect.GetDescription(Skill("空")), "");

  // The player holds 100 and may spend all of it, but not 101. The enemy holds 50 and still passes
  // at 101, so this cost does not hold it back.
  skill.ConsumeMny = {101};
  EXPECT_FALSE(effect.IsAvailable(skill, Me()));
  EXPECT_TRUE(effect.IsAvailable(skill, Foe()));
  skill.ConsumeMny = {100};
  EXPECT_TRUE(effect.IsAvailable(skill, Me()));
  // A combatant with no fighter behind it falls back to 100.
  EXPECT_EQ(DefaultSkillEffect::GetMaxHp(game::Combatant()), 100);
}

}  // namespace
