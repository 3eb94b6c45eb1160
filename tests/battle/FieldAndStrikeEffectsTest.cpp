/*
 * Runs single skill effects outside a full turn and checks the fields, hits and stances they
 * produce. A test builds a skill row, scripts the draws and calls Use() with a caster and a
 * target; swapping Me() and Foe() sends the same effect through the other side's stats and guards.
 * Fields outlive the cast: Use() only places them, and ProcessCurrentField() then applies one
 * round of effect and upkeep. Strikes resolve at once, so the number and order of scripted draws
 * matter: a triple hit rolls dodge and crit for each blow, a quick strike only crit.
 */
#include "battle/BattleStepFixture.h"
#include "game/skill/QuickStrikeEffect.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::Combatant;
using game::SkillData;
using game::StatusType;

class FieldAndStrikeTest : public BattleStepTest {
 protected:
  // Makes every ordinary strike on that side likely to miss (the dodge chance reaches its cap).
  // A lasting evasion (飘影 would end at the first hit).
  void Evasive(BattleManager::StatusList& list) {
    // The last argument is the dodge bonus and -1 keeps the status without a time limit. Even a
    // bonus of 1 is capped, so a draw of 0.0 dodges while 0.9 still lets the blow land.
    list.push_back(std::make_shared<game::Status>(game::Status::Bonus("闪身", StatusType::Buff, -1, 0, 0, 0, 1)));
  }
};

TEST_F(FieldAndStrikeTest, FieldSkillsPlaceTheirFieldWithTheLevelsValues) {
  struct Case {
    const char* name;
    bool playerCasts;
    const char* type;
    float value;
  };
  const Case cases[] = {
      {"火域", true, "Damage", 0.34f}, {"冰场", false, "Slow", 0.17f}, {"念力场", true, "Slow", 0.22f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty slot keeps the level rule for replacing a field out of this test.
    bm->currentField.reset();
    // Level 2 reads the second entry of each list: 0.34 and not 0.3 for the fire, and a cost of 6
    // and not 5. The fire takes its value from the damage list, the other two from the speed
    // reduction list.
    SkillData skill = Skill(c.name, 2);
    skill.SkillDamage = {0.3f, 0.34f};
    skill.SkillSpeedReduction = {0.15f, std::string(c.name) == "冰场" ? 0.17f : 0.22f};
    skill.ConsumeMny = {5, 6};
    Use(skill, c.playerCasts ? Me() : Foe(), c.playerCasts ? Foe() : Me());
    ASSERT_TRUE(bm->currentField);
    EXPECT_EQ(bm->currentField->FieldName, c.name);
    EXPECT_EQ(bm->currentField->FieldType, c.type);
    EXPECT_FLOAT_EQ(bm->currentField->Value, c.value);
    EXPECT_EQ(bm->currentField->MnyCostPerTurn, 6);
    EXPECT_EQ(bm->currentField->Level, 2);
    EXPECT_EQ(bm->currentFieldCaster, c.playerCasts ? Me() : Foe());
    EXPECT_FALSE(Logged("领域释放失败！"));
  }
  // Placing a field charges nobody here; its cost is stored on the field and taken round by round.
  EXPECT_EQ(player.playermny, 100);
  EXPECT_EQ(enemy->EnemyMny, 50);
}

TEST_F(FieldAndStrikeTest, ARefusedFieldSkillSaysSo) {
  // The level 3 field stands, so a level 2 one is turned away even though it comes from the other
  // side.
  SkillData high = Skill("冰场", 3);
  Use(high, Foe(), Me());
  Use(Skill("火域", 2), Me(), Foe());
  EXPECT_TRUE(Logged("领域等级不足，无法覆盖当前领域 [冰场] Lv.3"));
  EXPECT_TRUE(Logged("领域释放失败！"));
  EXPECT_EQ(bm->currentField->FieldName, "冰场");

  log.Clear();
  bm->currentField.reset();
  // The web field blocks on its own: the skill field slot is empty and the new skill is level 9,
  // yet it is still refused.
  bm->isWebFieldActive = true;
  Use(Skill("念力场", 9), Me(), Foe());
  EXPECT_TRUE(Logged("当前已有独特领域存在，无法释放技能领域！"));
  EXPECT_TRUE(Logged("领域释放失败！"));
  EXPECT_FALSE(bm->currentField);
}

TEST_F(FieldAndStrikeTest, AFireFieldBurnsEachRoundAndASecondFieldTakesOver) {
  SkillData fire = Skill("火域");
  // Each round burns 0.3 x 50 = 15 without subtracting the enemy's defence of 5. Two rounds take
  // 30 health from the enemy and 2 x 6 = 12 from its caster's 100.
  fire.SkillDamage = {0.3f};
  fire.ConsumeMny = {6};
  Use(fire, Me(), Foe());
  bm->ProcessCurrentField();
  bm->ProcessCurrentField();
  EXPECT_EQ(enemy->EnemyHp, 170);
  EXPECT_EQ(player.playermny, 88);
  EXPECT_EQ(LoggedCount("领域 [火域] 造成 15 点伤害！"), 2u);

  SkillData ice = Skill("冰场");
  ice.SkillSpeedReduction = {0.15f};
  ice.ConsumeMny = {5};
  // An equal level is enough to replace a field. Upkeep moves with the caster: from here the enemy
  // pays 5 a round and the player's 88 stays put.
  Use(ice, Foe(), Me());
  EXPECT_TRUE(Logged("覆盖了当前领域 [火域]，同等级覆盖。"));
  bm->ProcessCurrentField();
  EXPECT_EQ(enemy->EnemyHp, 170) << "the fire is out";
  EXPECT_EQ(player.playermny, 88);
  EXPECT_EQ(enemy->EnemyMny, 45);
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "减速"));
}

TEST_F(FieldAndStrikeTest, TripleHitStrikesThreeTimes) {
  SkillData skill = Skill("三连击");
  // Defence is taken from each blow separately: 0.5 x 50 - 5 = 20, three times.
  skill.SkillDamage = {0.5f};
  engine::Random::Script({0.9, 0.9, 0.9, 0.9, 0.9, 0.9});  // per hit: dodge, crit
  Use(skill, Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 200 - 3 * 20);
  for (const char* line : {"第1击造成了 20 点伤害！", "第2击造成了 20 点伤害！", "第3击造成了 20 点伤害！"})
    EXPECT_TRUE(Logged(line)) << line;
  // Nothing left over means that the three blows used exactly six draws.
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
}

TEST_F(FieldAndStrikeTest, TripleHitStopsWhenTheEnemyFalls) {
  SkillData skill = Skill("三连击");
  skill.SkillDamage = {0.5f};
  // Two blows of 20 bring this to exactly 0, so the third must be neither rolled nor logged.
  enemy->EnemyHp = 40;
  engine::Random::Script({0.9, 0.9, 0.9, 0.9, 0.9, 0.9});
  Use(skill, Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_TRUE(Logged("第2击造成了 20 点伤害！"));
  EXPECT_EQ(LoggedCount("第3击"), 0u);
  EXPECT_FALSE(Logged("所有攻击都被闪避了！"));
  EXPECT_EQ(engine::Random::ScriptedLeft(), 2u) << "no third roll";
}

TEST_F(FieldAndStrikeTest, TripleHitDodgesAreCountedHitByHit) {
  SkillData skill = Skill("三连击");
  skill.SkillDamage = {0.5f};
  Evasive(bm->enemyStatuses);
  // A dodged blow skips its crit roll, so the two dodges use one draw each and the third blow uses
  // the last two.
  engine::Random::Script({0.0, 0.0, 0.9, 0.9});  // dodge, dodge, then a hit and its crit roll
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("第1击被闪避！"));
  EXPECT_TRUE(Logged("第2击被闪避！"));
  EXPECT_FALSE(Logged("所有攻击都被闪避了！"));
  EXPECT_EQ(enemy->EnemyHp, 180);

  log.Clear();
  engine::Random::Script({0.0, 0.0, 0.0});
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("所有攻击都被闪避了！"));
  EXPECT_EQ(enemy->EnemyHp, 180);
}

TEST_F(FieldAndStrikeTest, TripleHitByAnEnemyGoesThroughThePlayersShieldAndStance) {
  SkillData skill = Skill("三连击");
  skill.SkillDamage = {0.5f};
  // The last argument is the damage reduction: the shield halves one blow and is gone, although it
  // had three turns to run.
  auto shield = std::make_shared<game::Status>(game::Status::Bonus("冰盾", StatusType::Buff, 3, 0, 0, 0, 0, 0, 0.5f));
  bm->playerStatuses = {shield};
  enemy->Enemycri = 50;
  // Per hit: dodge, crit (15 x 1.5 = 22 after half-to-even, minus defence 10 = 12).
  engine::Random::Script({0.9, 0.0, 0.9, 0.9, 0.9, 0.9});
  Use(skill, Foe(), Me());
  // Hit 1: crit 12 halved to 6 by the shield; hits 2 and 3 miss the crit roll: 5 each.
  EXPECT_TRUE(Logged("第1击造成了 6 点伤害！暴击"));
  EXPECT_EQ(player.playerhp, 100 - 6 - 5 - 5);
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "冰盾"));
}

TEST_F(FieldAndStrikeTest, QuickStrikeNeverMissesAndCanCrit) {
  SkillData skill = Skill("快速打击");
  Evasive(bm->enemyStatuses);
  // One draw is enough because only crit is rolled; a dodge roll against this evasive enemy would
  // have shown up as a miss or a dodge line.
  engine::Random::Script({0.99});
  Use(skill, Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 155) << "50 less the defence 5, no dodge";
  EXPECT_TRUE(Logged("造成了 45 点伤害！（必中）"));
  EXPECT_EQ(LoggedCount("闪避"), 0u);

  // The player's crit chance is a fraction, so 1 means certain, whereas the enemy's is a
  // percentage. The crit gives 50 x 1.5 - 5 = 70.
  player.playercri = 1;
  engine::Random::Script({0.5});
  Use(skill, Me(), Foe());
  EXPECT_EQ(enemy->EnemyHp, 155 - 70);
  EXPECT_TRUE(Logged("造成了 70 点伤害！暴击（必中）"));
}

TEST_F(FieldAndStrikeTest, QuickStrikeDamageFormula) {
  struct Case {
    bool playerAttacks;
    int defence;
    float ratio;
    double draw;
    int expected;
    bool crit;
  };
  const Case cases[] = {
      {true, 5, 1.2f, 0.99, 55, false},    // round(1.2 x 50) - 5
      {true, 1000, 1.0f, 0.99, 1, false},  // never below 1
      {false, 10, 1.0f, 0.99, 20, false},  // 30 - 10
      {false, 10, 1.0f, 0.1, 35, true},    // enemy crit 20%: round(1.5 x 30) = 45 - 10
  };
  // Read as 20%, so in the enemy's cases a draw of 0.1 crits and 0.99 does not.
  enemy->Enemycri = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SkillData skill = Skill("快速打击");
    skill.SkillDamage = {c.ratio};
    (c.playerAttacks ? enemy->EnemyDef : player.playerdef) = c.defence;
    engine::Random::Script({c.draw});
    bool crit = false;
    // The function only returns the damage and reports the crit through its last argument, so the
    // cases need no health reset between them.
    const int damage = game::QuickStrikeEffect::CalculateDamageWithoutDodge(
        c.playerAttacks ? Me() : Foe(), c.playerAttacks ? Foe() : Me(), skill, bm, crit);
    EXPECT_EQ(damage, c.expected);
    EXPECT_EQ(crit, c.crit);
  }
}

TEST_F(FieldAndStrikeTest, BlockCounterStanceSoftensTheNextEnemyHitAndStrikesBack) {
  SkillData block = Skill("格挡反击");
  // The reduction and the counter's share are stored in the stance when the skill is used, and are
  // spent later when the enemy strikes.
  block.SkillDamageReduction = {0.3f};
  block.SkillDamage = {0.5f};
  Use(block, Me(), Foe());
  auto stance = BattleManager::FindStatus(bm->playerStatuses, "格挡反击姿态");
  ASSERT_TRUE(stance);
  EXPECT_EQ(stance->RemainingTurns, -1);
  EXPECT_EQ(stance->Type, StatusType::Buff);
  EXPECT_TRUE(Logged("你进入了格挡反击姿态，下次受到攻击时减免30%伤害，并反击50%伤害！"));

  // Using it again keeps one stance.
  Use(block, Me(), Foe());
  ASSERT_EQ(bm->playerStatuses.size(), 1u);

  // An enemy's quick strike: 20 softened to 14; the counter 25 less defence 5.
  engine::Random::Script({0.99, 0.99});  // the strike's crit roll, the counter's
  Use(Skill("快速打击"), Foe(), Me());
  EXPECT_EQ(player.playerhp, 86);
  EXPECT_EQ(enemy->EnemyHp, 180);
  // The stance has no turn limit, so being struck is what ends it.
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "格挡反击姿态"));
}

TEST_F(FieldAndStrikeTest, BlockCounterByAnEnemyDoesNothing) {
  SkillData block = Skill("格挡反击");
  block.SkillDamageReduction = {0.3f};
  // The same skill cast by the enemy must leave no stance on either side and write no battle line.
  Use(block, Foe(), Me());
  EXPECT_TRUE(bm->playerStatuses.empty());
  EXPECT_TRUE(bm->enemyStatuses.empty());
  EXPECT_EQ(LoggedCount("[战斗信息]"), 0u);
}

}  // namespace
