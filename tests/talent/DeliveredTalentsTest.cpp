#include "../battle/BattleStepFixture.h"
#include "game/core/sceneont.h"
#include "game/skill/DefaultSkillEffect.h"

// The talents reached only through the events chosen for them: before damage, the owner's turn
// start, battle start and the low-health check after damage. Each is driven through the battle's
// own steps (the enemy's attack, a skill hit) with every talent family registered.

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::TalentSystem;

class DeliveredTalentsTest : public BattleStepTest {
 protected:
  void SetUp() override {
    BattleStepTest::SetUp();
    TalentSystem::EnsureRegistered();
  }
  void TearDown() override {
    game::sceneont::DestroyInstance();
    BattleStepTest::TearDown();
  }

  // The enemy's turn: its normal attack on the player.
  void EnemyAttack() { RunToEnd(bm->StartRoutine(bm->EnemyTurn())); }
  // A plain skill hit of the player on the enemy: 1 x attack, 45 through the wolf's defence.
  void PlayerHit() {
    game::SkillData skill;
    skill.SkillName = "重击";
    skill.Level = 1;
    skill.LevelMax = 1;
    skill.SkillDamage = {1};
    RunToEnd(bm->StartRoutine(effect.Execute(skill, Me(), Foe(), bm)));
  }
  static void NoDodgeNoCrit(std::initializer_list<double> more = {}) {
    engine::Random::Script({0.99, 0.99});
    for (double draw : more) engine::Random::PushDraw(draw);
  }
  std::shared_ptr<game::Status> Held(game::Combatant side, const std::string& name) {
    return BattleManager::FindStatus(bm->StatusesOf(side), name);
  }
  static void SetHour(int hour) { game::sceneont::Instance()->Hour = hour; }

  game::DefaultSkillEffect effect;
};

TEST_F(DeliveredTalentsTest, AbsoluteDefenseBlocksAHitThenCoolsDownThreeRounds) {
  GivePlayer("绝对防御");
  // Protective statuses neither raise the blocked hit to 1 nor are worn by it.
  auto block = Make("格挡", game::StatusType::Buff);
  block->DamageReduction = 0.5f;
  auto shield = Make("冰盾", game::StatusType::Buff);
  shield->DamageReduction = 0.5f;
  bm->playerStatuses = {block, shield};
  NoDodgeNoCrit({0.1});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(Logged("绝对防御：完全抵挡了本次伤害！"));
  EXPECT_EQ(TalentSystem::Battle().absoluteDefenseCooldown.Get(&player, 0), 3);
  EXPECT_EQ(bm->playerStatuses.size(), 2u);
  EXPECT_FALSE(Logged("格挡生效，伤害从 0 减免为 1！"));
  bm->playerStatuses.clear();

  // Cooling down: the next hit lands whatever the draw.
  NoDodgeNoCrit({0.1});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_EQ(LoggedCount("绝对防御："), 1u);

  for (int round = 0; round < 3; ++round) TalentSystem::UpdateAbsoluteDefenseCooldown(&player);
  NoDodgeNoCrit({0.1});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_EQ(LoggedCount("绝对防御："), 2u);
}

TEST_F(DeliveredTalentsTest, GhostVeinCapsAHitAndABlockAfterItStaysAtZero) {
  enemy->EnemyAtk = 100;  // 90 through the player's defence of 10
  GivePlayer("幽脉");
  NoDodgeNoCrit();
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 70);
  EXPECT_TRUE(Logged("幽脉：伤害被限制在防御的3倍（30点）！"));

  // The block is asked after the cap whatever the list order, so the cap never raises it again.
  player.playerTalents.insert(player.playerTalents.begin(), Talent("绝对防御"));
  NoDodgeNoCrit({0.1});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 70);
  EXPECT_EQ(LoggedCount("幽脉：伤害被限制"), 2u);
  EXPECT_TRUE(Logged("绝对防御：完全抵挡了本次伤害！"));
}

TEST_F(DeliveredTalentsTest, ThickScaleTakesThirtyPercentOffTheEnemysHits) {
  GiveEnemy("厚实鳞片");
  NoDodgeNoCrit();
  PlayerHit();
  EXPECT_EQ(enemy->EnemyHp, 168);  // 45 -> round(31.5) = 32
  EXPECT_TRUE(Logged("【厚实鳞片】减免了13点伤害！"));

  // A blow of 1 keeps its point (round(0.7) = 1): the scales have nothing to tell.
  log.Clear();
  bm->StrikeEnemy(Me(), 1, game::BattleManager::HitKind::Skill);
  EXPECT_EQ(enemy->EnemyHp, 167);
  EXPECT_EQ(LoggedCount("厚实鳞片"), 0u);
}

TEST_F(DeliveredTalentsTest, SturdyBodySoftensEverySecondHitCountingEachHitOnce) {
  GiveEnemy("坚韧体魄");
  std::vector<int> health;
  for (int hit = 0; hit < 4; ++hit) {
    NoDodgeNoCrit();
    PlayerHit();
    health.push_back(enemy->EnemyHp);
  }
  EXPECT_EQ(health, (std::vector<int>{155, 119, 74, 38}));  // 45, 36, 45, 36
  EXPECT_EQ(LoggedCount("敌人的坚韧体魄生效，伤害降低20%！"), 2u);
}

TEST_F(DeliveredTalentsTest, SnakeHairSpendsAStackToSoftenAHit) {
  GivePlayer("蛇发之舞");
  NoDodgeNoCrit();
  EnemyAttack();  // no snake hair yet: the full 20
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_FALSE(Logged("蛇发之舞减免了"));

  TalentSystem::TriggerTurnStartTalents(Me(), bm);
  EXPECT_TRUE(Logged("蛇发之舞：蛇发层数增加至 4"));
  NoDodgeNoCrit();
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 68);  // 20 - round(0.8 x 10)
  EXPECT_TRUE(Logged("蛇发之舞：消耗 1 层蛇发，剩余 3 层"));
  EXPECT_TRUE(Logged("蛇发之舞减免了 8 点伤害！"));
  EXPECT_EQ(TalentSystem::Battle().snakeHairStacks.Get(&player, 0), 3);
}

TEST_F(DeliveredTalentsTest, MoonlightRageComesAtANightTurnStartAndGoesByDay) {
  GivePlayer("月光狂暴");
  GiveEnemy("月光狂暴");
  SetHour(22);
  for (int turn = 0; turn < 2; ++turn) {
    TalentSystem::TriggerTurnStartTalents(Me(), bm);
    TalentSystem::TriggerTurnStartTalents(Foe(), bm);
  }
  auto rage = Held(Me(), "月光狂暴");
  ASSERT_TRUE(rage);
  EXPECT_FLOAT_EQ(rage->AttackBonus, 0.25f);
  EXPECT_FLOAT_EQ(rage->SpeedBonus, 0.2f);
  EXPECT_FLOAT_EQ(rage->CriticalBonus, 0.3f);
  EXPECT_FLOAT_EQ(rage->CriticalDamageBonus, 0.3f);
  EXPECT_TRUE(Held(Foe(), "月光狂暴"));
  EXPECT_EQ(LoggedCount("你的月光狂暴触发：攻击+25%，速度+20%，双暴+30%"), 1u);
  EXPECT_EQ(LoggedCount("敌人的月光狂暴触发：攻击+25%，速度+20%，双暴+30%"), 1u);

  SetHour(12);
  TalentSystem::TriggerTurnStartTalents(Me(), bm);
  EXPECT_FALSE(Held(Me(), "月光狂暴"));
  EXPECT_TRUE(Held(Foe(), "月光狂暴"));  // only at its owner's turn start
}

TEST_F(DeliveredTalentsTest, PerceptionGivesEvasionOncePerOwnerAndRollsForWeakPoint) {
  GivePlayer("感知");
  GiveEnemy("感知");
  engine::Random::Script({0.74, 0.9});  // the player's roll hits, the enemy's misses
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  TalentSystem::TriggerBattleStartTalents(Foe(), bm);
  auto evasion = Held(Me(), "感知");
  ASSERT_TRUE(evasion);
  EXPECT_FLOAT_EQ(evasion->EvasionBonus, 0.25f);
  EXPECT_TRUE(Held(Foe(), "感知"));
  EXPECT_TRUE(Logged("你的感知：闪避率+25%"));
  EXPECT_TRUE(Logged("敌人的感知：闪避率+25%"));
  EXPECT_TRUE(Logged("感知：敌人获得[弱点]！"));
  EXPECT_TRUE(Held(Foe(), "弱点"));
  EXPECT_FALSE(Held(Me(), "弱点"));

  // A second battle-start event: no second buff for the same owner.
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_EQ(LoggedCount("你的感知：闪避率+25%"), 1u);
}

TEST_F(DeliveredTalentsTest, SleepFallsOnTheEnemyOnceWhenAHitLeavesItBelowATenth) {
  GiveEnemy("睡眠");
  enemy->EnemyHp = 60;
  NoDodgeNoCrit();
  PlayerHit();  // 15 of 200 left
  auto sleep = Held(Foe(), "睡眠");
  ASSERT_TRUE(sleep);
  EXPECT_FLOAT_EQ(sleep->ProbabilityUnableAct, 1.0f);
  EXPECT_FLOAT_EQ(sleep->HealPerTurnRatio, 0.1f);
  EXPECT_TRUE(Logged("敌人【野狼】陷入睡眠，无法行动，每回合回复10%生命！"));

  bm->enemyStatuses.clear();
  enemy->EnemyHp = 60;
  NoDodgeNoCrit();
  PlayerHit();
  EXPECT_FALSE(Held(Foe(), "睡眠"));
  EXPECT_EQ(LoggedCount("陷入睡眠"), 1u);
}

TEST_F(DeliveredTalentsTest, UndyingWolfSoulRestoresTheBrinkOncePerBattle) {
  GivePlayer("不灭狼魂");
  player.playerhp = 22;  // the hit of 20 leaves 2 of 100
  NoDodgeNoCrit({0.4});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(Logged("不灭狼魂：生命完全恢复！"));
  EXPECT_TRUE(Logged("不灭狼魂：攻击、速度、暴击率、暴击伤害永久提升20%！"));
  auto soul = Held(Me(), std::string(TalentSystem::WOLF_SOUL_BUFF));
  ASSERT_TRUE(soul);
  EXPECT_FLOAT_EQ(soul->AttackBonus, 0.2f);

  player.playerhp = 22;
  NoDodgeNoCrit({0.4});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 2);
  EXPECT_EQ(LoggedCount("不灭狼魂：生命完全恢复！"), 1u);

  // The next battle may revive again.
  TalentSystem::BeginBattle();
  TalentSystem::ResetPlayerForNewBattle(&player, &bm->playerStatuses);
  player.playerhp = 22;
  NoDodgeNoCrit({0.4});
  EnemyAttack();
  EXPECT_EQ(player.playerhp, 100);
}

}  // namespace
