/*
 * Pins down the damage calculation by scripting the random draws and comparing exact numbers. A
 * plain hit draws first for the dodge and then for the crit; talents can add a draw, skip one or
 * override its result, so each script has to match the talents in play. The result comes back as
 * the damage, with the crit and dodge flags written into the fixture's members.
 */
#include "battle/BattleStepFixture.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::SkillData;
using game::StatusType;

class DamageTest : public BattleStepTest {
 protected:
  // The single ratio belongs to level 1, the only level this skill has.
  SkillData Ratio(float ratio) {
    SkillData skill;
    skill.SkillName = "撞击";
    skill.Level = 1;
    skill.LevelMax = 1;
    skill.SkillDamage = {ratio};
    return skill;
  }
  int Hit(game::Combatant attacker, game::Combatant defender, const SkillData* skill) {
    return BattleManager::CalculateDamage(attacker, defender, skill, bm, crit, dodged);
  }
  // Both flags start as true, so reading false after a hit proves that the calculation wrote them.
  bool crit = true;
  bool dodged = true;
};

TEST_F(DamageTest, PlainHitIsRatioTimesAttackLessDefence) {
  player.playeratk = 100;
  enemy->EnemyDef = 30;
  const SkillData skill = Ratio(1.5f);
  engine::Random::Script({0.99, 0.99});  // dodge, crit
  // 100 x 1.5 - 30 = 120.
  EXPECT_EQ(Hit(Me(), Foe(), &skill), 120);
  EXPECT_FALSE(crit);
  EXPECT_FALSE(dodged);
  // Without a skill record the ratio is 1; a base below the defence still deals 1.
  enemy->EnemyDef = 500;
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 1);
}

TEST_F(DamageTest, DodgeChanceAtItsEdges) {
  // Defender 50 faster: 0.1 from speed, plus 0.2 evasion = 0.3.
  enemy->EnemySpd = 60;
  auto evade = Make("飘影", StatusType::Buff);
  evade->EvasionBonus = 0.2f;
  bm->enemyStatuses = {evade};
  // One draw suffices: a dodge ends the calculation before the crit is rolled.
  engine::Random::Script({0.2999});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 0);
  EXPECT_TRUE(dodged);
  engine::Random::Script({0.3001, 0.99});
  EXPECT_GT(Hit(Me(), Foe(), nullptr), 0);
  EXPECT_FALSE(dodged);

  // The chance is capped at the maximum dodge rate.
  evade->EvasionBonus = 5;
  // Uncapped, an evasion of 5 would make the dodge certain; a draw of 0.7 still lands the hit.
  engine::Random::Script({0.7, 0.99});
  EXPECT_GT(Hit(Me(), Foe(), nullptr), 0);

  // The plain roll: a negative chance never dodges.
  engine::Random::Script({0.0});
  // Equal speeds give no chance and the last argument takes 0.5 away, so even the lowest draw is
  // not below the result.
  EXPECT_FALSE(bm->CalculateDodge(10, 10, 0, 0, 0.5f));
  engine::Random::Script({0.0});
  // A single point of extra speed makes the chance positive, which a draw of 0.0 falls under.
  EXPECT_TRUE(bm->CalculateDodge(10, 11, 0, 0, 0));
}

TEST_F(DamageTest, EnemyCritUsesItsPercentages) {
  enemy->EnemyAtk = 100;
  enemy->Enemycri = 20;
  enemy->Enemydmg = 150;
  player.playerdef = 0;
  engine::Random::Script({0.99, 0.1999});
  EXPECT_EQ(Hit(Foe(), Me(), nullptr), 150);
  EXPECT_TRUE(crit);
  // The comparison is strict: 20 percent means a draw below 0.2, so 0.1999 is a crit at 150
  // percent and 0.2 is not.
  engine::Random::Script({0.99, 0.2});
  EXPECT_EQ(Hit(Foe(), Me(), nullptr), 100);
  EXPECT_FALSE(crit);
}

TEST_F(DamageTest, StrikeCannotBeDodgedAndHitsHarder) {
  GivePlayer("强袭");
  player.playeratk = 100;
  enemy->EnemyDef = 0;
  enemy->EnemySpd = 1000;                // would dodge at the cap
  engine::Random::Script({0.69, 0.99});  // strike, crit (no dodge draw)
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 130);
  EXPECT_TRUE(Logged("你的强袭触发，无法闪避！"));
  EXPECT_TRUE(Logged("强袭使伤害提升30%！"));
  // Had a dodge been rolled, the two draws would have been assigned differently; none being left
  // fits one for the strike and one for the crit.
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
}

TEST_F(DamageTest, FirstRoundAmbushAndAssault) {
  game::TalentSystem::SetFirstRound(bm, true);
  player.playeratk = 100;
  enemy->EnemyDef = 0;
  GivePlayer("伏击");
  GivePlayer("突击");
  // By day the ambush gives nothing and keeps the assault from looking.
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 100);
  EXPECT_FALSE(crit);

  // Removes the ambush, which was given first, and leaves the assault alone.
  player.playerTalents.erase(player.playerTalents.begin());
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 130);
  // The crit draw of 0.99 would fail, so the flag comes from the talent. The damage is 100 x 1.3 =
  // 130.
  EXPECT_TRUE(crit);
  EXPECT_TRUE(Logged("突击：第一回合伤害+30%且暴击！"));

  game::TalentSystem::ClearFirstRound(bm);
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 100);
}

TEST_F(DamageTest, BloodlustCountsHealthBeforeTheHit) {
  GivePlayer("嗜血狂化");
  player.playeratk = 100;
  enemy->EnemyDef = 0;
  // The threshold is strictly below 20% of 200. At 40 the bonus is absent even though the hit
  // itself would take the enemy under it.
  enemy->EnemyHp = 38;  // 19%
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 120);
  enemy->EnemyHp = 40;  // exactly 20%
  engine::Random::Script({0.99, 0.99});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 100);
}

TEST_F(DamageTest, PreciseSlashAddsAQuarterOfTheDefenceEvenThroughArmourBreakAndEcdysis) {
  GivePlayer("精准斩击");
  player.playeratk = 100;
  enemy->EnemyDef = 41;
  bm->playerStatuses = {Make("逆鳞之怒·破甲", StatusType::Buff, -1)};
  engine::Random::Script({0.99, 0.99, 0.74});
  // The armour break leaves the 41 defence out of the subtraction, yet the slash still reads it:
  // 41 / 4 gives 10, so 100 + 10 = 110. The third draw decides the slash, which happens at 0.74
  // but not at 0.75.
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 110);
  EXPECT_TRUE(crit);
  EXPECT_TRUE(Logged("精准斩击：暴击率提升至100%，附加10点额外伤害！"));

  enemy->ecdysisNextDamageReduced = true;
  engine::Random::Script({0.99, 0.99, 0.74});
  // The reduction covers the extra damage as well: a tenth of 110 is 11. It serves one hit and
  // then clears its flag.
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 11);
  EXPECT_FALSE(enemy->ecdysisNextDamageReduced);

  engine::Random::Script({0.99, 0.99, 0.75});
  EXPECT_EQ(Hit(Me(), Foe(), nullptr), 100);

  // Against a defence of 1 a quarter is nothing: the crit is told, no "附加0点".
  enemy->EnemyDef = 1;
  engine::Random::Script({0.99, 0.99, 0.74});
  Hit(Me(), Foe(), nullptr);
  EXPECT_TRUE(crit);
  EXPECT_TRUE(Logged("精准斩击：暴击率提升至100%！"));
  EXPECT_EQ(LoggedCount("附加0点"), 0u);
}

TEST_F(DamageTest, NoOneAttackingDealsNothingWithoutARoll) {
  engine::Random::Script({0.0});
  EXPECT_EQ(Hit(game::Combatant(), Foe(), nullptr), 0);
  // The scripted draw is still there, so the empty attacker was turned away before the dodge roll.
  EXPECT_EQ(engine::Random::ScriptedLeft(), 1u);
}

}  // namespace
