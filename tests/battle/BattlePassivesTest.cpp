/*
 * Drives single steps of the battle controller, from battle start through turn start, damage,
 * dodge and victory to mercy, with passives given by id and level. Own fills the player's list and
 * EnemyOwn the enemy's; a test then calls one step and reads the statuses, the records and the
 * log. Expected values come from the table through E, P, N and R, or stand as literals where
 * rounding or a limit is the point. Controller state lasts through a test, so the loops reset the
 * lists, flags and log that their next case depends on.
 */
#include <functional>

#include "battle/BattleStepFixture.h"
#include "engine/Math.h"
#include "game/core/sceneont.h"
#include "game/skill/SkillManager.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;

// The controller's steps with the real passive table: the test gives the player (or the enemy)
// passives at chosen levels and reads the expected values from the same rows.
class PassiveStepTest : public BattleStepTest {
 protected:
  // Row, and with it E, P, N and R, goes through this pointer, so none of them may be used before
  // SetUp has run.
  void SetUp() override {
    BattleStepTest::SetUp();
    manager = engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  }
  // Both singletons hold values that tests change, such as the hour and the skill points;
  // destroying them keeps those from the next test.
  void TearDown() override {
    game::sceneont::DestroyInstance();
    game::SkillManager::DestroyInstance();
    BattleStepTest::TearDown();
  }

  // Appends without looking for the same id, so a loop that gives a passive per case clears the
  // list first. The list order matters where two passives act on the same step.
  void Own(int id, int level = 1) {
    game::PlayerPassiveData owned;
    owned.PassiveID = id;
    owned.CurrentLevel = level;
    bm->playerPassives->push_back(owned);
  }
  // The enemy's runtime passive with the shared row.
  game::EnemyPassiveRuntime& EnemyOwn(int id, int level = 1, const std::string& name = "") {
    // The entry is filled locally and then copied into the enemy's list.
    game::EnemyPassiveRuntime p;
    p.PassiveID = id;
    p.CurrentLevel = level;
    // An unnamed passive still gets a distinct name for the log, as 被动50011 for id 50011.
    p.PassiveName = name.empty() ? "被动" + std::to_string(id) : name;
    p.Config = game::EnemyData::GetPassiveConfigFromCache(id);
    enemy->EnemyRuntimePassives.push_back(p);
    // The drivers read the list through this pointer and do nothing while it is null. It points at
    // the vector itself, so it stays right as entries are added.
    bm->enemyPassives = &enemy->EnemyRuntimePassives;
    // Use the reference at once, as in EnemyOwn(...).IsSealed = true: the next EnemyOwn may move
    // the vector's entries and leave it dangling.
    return enemy->EnemyRuntimePassives.back();
  }
  const game::PassiveConfigData& Row(int id) const {
    const game::PassiveConfigData* row = manager->GetPassiveConfig(id);
    EXPECT_NE(row, nullptr) << id;
    return *row;
  }
  // The strength of the effect at a level, as a fraction. A level past the end of the row reads
  // its last entry, so level 15 of 50024 gives 0.14.
  float E(int id, int level) const {
    const auto& r = Row(id);
    return game::PassiveConfigData::EntryAt(r.PassiveEffectIncrease, r.LevelIndex(level), 0.0f);
  }
  // The chance of the effect, to be compared with a scripted draw.
  float P(int id, int level) const {
    const auto& r = Row(id);
    return game::PassiveConfigData::EntryAt(r.ProbabilityPassiveEffect, r.LevelIndex(level), 0.0f);
  }
  // A whole number: how many stacks, removals, seals or uses the level grants.
  int N(int id, int level) const {
    const auto& r = Row(id);
    return game::PassiveConfigData::EntryAt(r.NumberPassiveEffects, r.LevelIndex(level), 0);
  }
  // The share of the maximum restored; with a maximum of 100, the tests multiply it by 100 and
  // round.
  float R(int id, int level) const {
    const auto& r = Row(id);
    return game::PassiveConfigData::EntryAt(r.PassiveAttributeRecovery, r.LevelIndex(level), 0.0f);
  }
  // Null when the player does not hold the status, so a test asserts on it before reading several
  // fields.
  std::shared_ptr<game::Status> PlayerStatus(const char* name) {
    return BattleManager::FindStatus(bm->playerStatuses, name);
  }
  std::shared_ptr<game::Status> EnemyStatus(const char* name) {
    return BattleManager::FindStatus(bm->enemyStatuses, name);
  }

  // Not owned here: the component belongs to the game object created in SetUp.
  game::PassiveManager* manager = nullptr;
};

// "节制发动：本次技能无消耗，伤害降低25%": the skill used then costs nothing and its blow deals a
// quarter less; with the meters above the limit the same blow deals its whole.
TEST_F(PassiveStepTest, TemperanceLowersTheSkillsBlowByAQuarter) {
  Own(50021);
  auto skill = std::make_shared<game::SkillData>(Skill("撞击"));
  skill->SkillDamage = {1.0f};
  // A stamina cost gives the passive something to waive.
  skill->ConsumeVit = {5};
  struct Case {
    int meters;  // stamina and mental power, of 100
    int lost;    // 50 x 1 - 5, whole or lowered by a quarter
  };
  // A quarter off 45 is 33.75, which rounds to 34. The meters at 10 set the passive off and at 100
  // do not.
  for (const Case c : {Case{10, 34}, Case{100, 45}}) {
    SCOPED_TRACE(c.meters);
    player.playervit = player.playermny = c.meters;
    enemy->EnemyHp = 200;
    engine::Random::Script({0.99, 0.99});  // no dodge, no crit
    // The action is a coroutine; the health may be read only after it has run to its end.
    RunToEnd(bm->StartRoutine(bm->ExecutePlayerAction(skill)));
    EXPECT_EQ(enemy->EnemyHp, 200 - c.lost);
    // The log is not cleared between the cases, so a count still at 1 after the second shows that
    // the passive kept silent there.
    EXPECT_EQ(LoggedCount("节制发动"), 1u);
  }
}

// ---------- Player: battle start ----------

TEST_F(PassiveStepTest, BattleStartPassivesPutTheirStatusesAndLines) {
  struct Case {
    int id;
    int level;
    // Receives the table's effect for the case's id and level. An ASSERT inside leaves only the
    // lambda, and the loop goes on to the next case.
    std::function<void(float e)> check;
  } cases[] = {
      {50024, 3,
       [this](float e) {
         auto s = this->PlayerStatus("轻盈");
         ASSERT_TRUE(s);
         EXPECT_EQ(s->Type, game::StatusType::Buff);
         EXPECT_EQ(s->RemainingTurns, -1);
         EXPECT_FLOAT_EQ(s->SpeedBonus, e);
         EXPECT_FLOAT_EQ(s->EvasionBonus, 0);
       }},
      // A level above the highest reads the last entry.
      {50024, 15,
       [this](float e) {
         // The literal pins the last entry itself; comparing with e alone would pass for whichever
         // entry both sides read.
         EXPECT_FLOAT_EQ(e, 0.14f);
         EXPECT_FLOAT_EQ(this->PlayerStatus("轻盈")->SpeedBonus, 0.14f);
       }},
      {50025, 1,
       [this](float e) {
         auto s = this->PlayerStatus("幸运");
         ASSERT_TRUE(s);
         EXPECT_FLOAT_EQ(s->EvasionBonus, e);
         EXPECT_FLOAT_EQ(s->CriticalBonus, e);
       }},
      {50030, 2,
       [this](float e) {
         auto s = this->PlayerStatus("风引");
         ASSERT_TRUE(s);
         EXPECT_FLOAT_EQ(s->SpeedBonus, e);
         EXPECT_FLOAT_EQ(s->EvasionBonus, e);
       }},
      {50029, 1,
       [this](float) {
         EXPECT_TRUE(this->PlayerStatus("诅咒"));
         EXPECT_TRUE(this->Logged("诅咒：自身获得诅咒状态"));
       }},
      // Wrath: +10% health straight into the record (past the maximum), its buff and anger.
      {50011, 1,
       [this](float e) {
         // 100 + 10% of 100. The maximum stays at 100, so the gain is not a permanent one.
         EXPECT_EQ(this->player.playerhp, 110);
         EXPECT_EQ(this->player.playermaxhp, 100);
         auto s = this->PlayerStatus("暴怒加成");
         ASSERT_TRUE(s);
         EXPECT_FLOAT_EQ(s->AttackBonus, e);
         EXPECT_FLOAT_EQ(s->DefenseBonus, e);
         EXPECT_FLOAT_EQ(s->SpeedBonus, e);
         EXPECT_TRUE(this->PlayerStatus("愤怒"));
         EXPECT_TRUE(this->Logged("暴怒：全属性+10%，生命临时增加10点，获得愤怒状态"));
       }},
      // Modesty lowers the player's health to the weaker enemy's.
      {50019, 1,
       [this](float) {
         // The loop sets the enemy to 40 for this case alone.
         EXPECT_EQ(this->player.playerhp, 40);
         EXPECT_FLOAT_EQ(this->PlayerStatus("谦让")->AttackBonus, 0.1f);
         EXPECT_TRUE(this->Logged("谦让：生命降至40，攻/防/速+10%"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " Lv" + std::to_string(c.level));
    // Without these resets the passives and statuses of earlier cases would act again and blur
    // what this one did.
    bm->playerPassives->clear();
    bm->playerStatuses.clear();
    player.playerhp = 100;
    // Modesty needs an enemy with less health than the player's 100; the other cases keep 200.
    enemy->EnemyHp = c.id == 50019 ? 40 : 200;
    log.Clear();
    Own(c.id, c.level);
    bm->ApplyBattleStartPassives();
    c.check(E(c.id, c.level));
  }
}

// Wrath raises health to at most the maximum plus one battle's gain: the extra left by the last
// battle is topped up, never piled on, and health already past that ceiling is not cut.
TEST_F(PassiveStepTest, WrathNeverRaisesHealthPastOneBattlesGain) {
  // The ceiling is 100 + 10 = 110, and the gain is 10 or the room left below it, never negative:
  // 106 gains 4, 208 gains 0, and 40 gains the whole 10.
  struct Case {
    int hpBefore;
    int hpAfter;
    const char* line;
  } cases[] = {
      {100, 110, "暴怒：全属性+10%，生命临时增加10点，获得愤怒状态"},
      {106, 110, "暴怒：全属性+10%，生命临时增加4点，获得愤怒状态"},
      {110, 110, "暴怒：全属性+10%，生命临时增加0点，获得愤怒状态"},
      {208, 208, "暴怒：全属性+10%，生命临时增加0点，获得愤怒状态"},
      {40, 50, "暴怒：全属性+10%，生命临时增加10点，获得愤怒状态"},
  };
  // The healths and lines above are worked out for 0.1; a changed table should fail here first.
  ASSERT_FLOAT_EQ(E(50011, 1), 0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpBefore);
    bm->playerPassives->clear();
    bm->playerStatuses.clear();
    log.Clear();
    player.playerhp = c.hpBefore;
    Own(50011);
    bm->ApplyBattleStartPassives();
    EXPECT_EQ(player.playerhp, c.hpAfter);
    EXPECT_EQ(player.playermaxhp, 100);
    EXPECT_TRUE(Logged(c.line));
  }
}

// The fixture's enemy has 200 health against the player's 100, so there is nothing to lower.
TEST_F(PassiveStepTest, ModestyDoesNothingAgainstAStrongerEnemy) {
  Own(50019);
  bm->ApplyBattleStartPassives();
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_FALSE(PlayerStatus("谦让"));
}

TEST_F(PassiveStepTest, EnvySealsEachUnsealedEnemyPassiveOnceAtMost) {
  // Three seals for two open passives: the step must stop when it runs out of targets.
  ASSERT_EQ(N(50010, 9), 3);
  EnemyOwn(50024, 1, "轻盈");
  // Sealed beforehand, so it must be neither sealed again nor named in the log.
  EnemyOwn(50001, 1, "冥想").IsSealed = true;
  EnemyOwn(50023, 1, "勤勉");
  Own(50010, 9);
  bm->ApplyBattleStartPassives();
  for (const auto& p : enemy->EnemyRuntimePassives) EXPECT_TRUE(p.IsSealed) << p.PassiveName;
  EXPECT_TRUE(Logged("嫉妒被动：封印了敌人的被动【轻盈】"));
  EXPECT_TRUE(Logged("嫉妒被动：封印了敌人的被动【勤勉】"));
  // A third line would mean that a passive was sealed twice or that the sealed one was counted.
  EXPECT_EQ(LoggedCount("嫉妒被动"), 2u);
}

TEST_F(PassiveStepTest, CalamityCopiesTheDrawnStatusOntoTheEnemy) {
  const char* names[] = {"灾祸", "灾难", "灾劫", "灾熵"};
  for (int draw = 0; draw < 4; ++draw) {
    SCOPED_TRACE(draw);
    bm->playerPassives->clear();
    bm->enemyStatuses.clear();
    Own(50028);
    // For a choice among four the scripted draw is the index itself, so 0 to 3 cover the names in
    // order.
    engine::Random::Script({static_cast<double>(draw)});
    bm->ApplyBattleStartPassives();
    ASSERT_EQ(bm->enemyStatuses.size(), 1u);
    EXPECT_EQ(bm->enemyStatuses[0]->StatusName, names[draw]);
    EXPECT_TRUE(Logged(std::string("灾厄：敌人获得 ") + names[draw]));
  }
}

// ---------- Player: the turn-start step ----------

TEST_F(PassiveStepTest, TurnStartPassivesRestoreDrainAndGrow) {
  // Low enough that the gains stay clear of the maximum of 100 and show in full.
  player.playermny = 10;
  player.playervit = 10;
  enemy->EnemyVit = 3;  // floored at 0
  enemy->EnemyMny = 50;
  Own(50001, 2);
  Own(50023, 3);
  Own(50012, 10);
  Own(50006, 1);
  Own(50007, 9);
  // All five passives act in this one call, each on a different meter or status, so their results
  // can be read apart.
  bm->ApplyTurnStartPassives();
  EXPECT_EQ(player.playermny, 10 + engine::RoundToInt(R(50001, 2) * 100));
  EXPECT_EQ(player.playervit, 10 + engine::RoundToInt(R(50023, 3) * 100));
  EXPECT_EQ(enemy->EnemyVit, 0);
  // 50 is both what the enemy has and its maximum here, so the drain is the same share of either.
  EXPECT_EQ(enemy->EnemyMny, 50 - engine::RoundToInt(E(50012, 10) * 50));
  auto blessing = PlayerStatus("祝福");
  ASSERT_TRUE(blessing);
  EXPECT_EQ(blessing->Stacks, N(50007, 9));
  ASSERT_TRUE(PlayerStatus("虚实闪避"));
  EXPECT_FLOAT_EQ(PlayerStatus("虚实闪避")->EvasionBonus, E(50006, 1));

  // The dodge status grows by e every round until a dodge takes it away.
  bm->ApplyTurnStartPassives();
  // The bonus adds up to 2e over two rounds; a status put on afresh each round would still read e.
  EXPECT_FLOAT_EQ(PlayerStatus("虚实闪避")->EvasionBonus, 2 * E(50006, 1));
  bm->RemoveDodgeBuff();
  EXPECT_FALSE(PlayerStatus("虚实闪避"));
}

// Draws 0 to 2 raise one value, while 3 raises both critical chance and critical damage.
TEST_F(PassiveStepTest, PrideDrawsOneOfFourOneRoundBoosts) {
  const float e = E(50017, 1);
  struct Case {
    int draw;
    std::vector<std::string> names;
  } cases[] = {{0, {"攻击增强"}}, {1, {"防御增强"}}, {2, {"速度增强"}}, {3, {"暴击增强", "暴伤增强"}}};
  Own(50017);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    // Pride is owned once for the whole loop; only its statuses are cleared, so the sizes below
    // count one draw's work.
    bm->playerStatuses.clear();
    engine::Random::Script({static_cast<double>(c.draw)});
    bm->ApplyTurnStartPassives();
    ASSERT_EQ(bm->playerStatuses.size(), c.names.size());
    for (size_t k = 0; k < c.names.size(); ++k) {
      const auto& s = *bm->playerStatuses[k];
      EXPECT_EQ(s.StatusName, c.names[k]);
      EXPECT_EQ(s.RemainingTurns, 1);
      // Summing the five bonuses lets one check serve every name. Each status carries the whole e,
      // so draw 3 gives e twice and not two halves.
      const float sum = s.AttackBonus + s.DefenseBonus + s.SpeedBonus + s.CriticalBonus + s.CriticalDamageBonus;
      EXPECT_FLOAT_EQ(sum, e);
    }
  }
}

TEST_F(PassiveStepTest, PurityRemovesUpToNRemovableDebuffs) {
  struct Case {
    int level;
    int debuffs;
    // The lesser of the level's count and the removable debuffs present: level 1 takes 1 of 3, and
    // level 10 takes both of 2.
    int removed;
  } cases[] = {{1, 3, 1}, {10, 2, 2}, {10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    bm->playerPassives->clear();
    bm->playerStatuses.clear();
    log.Clear();
    Own(50016, c.level);
    bm->playerStatuses.push_back(Make("诅咒"));  // never removed
    bm->playerStatuses.push_back(Make("护盾", game::StatusType::Buff));
    // Numbered names keep the debuffs distinct.
    for (int k = 0; k < c.debuffs; ++k) bm->playerStatuses.push_back(Make("中毒" + std::to_string(k)));
    bm->ApplyTurnStartPassives();
    // The 2 are the curse and the shield, which stay: 3 debuffs at level 1 leave 2 + 3 - 1 = 4.
    EXPECT_EQ(bm->playerStatuses.size(), static_cast<size_t>(2 + c.debuffs - c.removed));
    EXPECT_TRUE(PlayerStatus("诅咒"));
    EXPECT_TRUE(PlayerStatus("护盾"));
    // Compares two booleans, so the line must also be absent when nothing was removed.
    EXPECT_EQ(Logged("纯洁被动清除了 " + std::to_string(c.removed) + " 个负面状态！"), c.removed > 0);
  }
}

TEST_F(PassiveStepTest, ReliefFiresOncePerBattleBelowATenthOfHealth) {
  Own(50020);
  player.playerhp = 10;  // not below 10% of 100
  bm->ApplyTurnStartPassives();
  EXPECT_FALSE(PlayerStatus("救恤"));
  player.playerhp = 9;
  bm->ApplyTurnStartPassives();
  ASSERT_TRUE(PlayerStatus("救恤"));
  EXPECT_FLOAT_EQ(PlayerStatus("救恤")->HealPerTurnRatio, E(50020, 1));
  // This flag, not the status, bars a second firing: it stays set after the status has gone.
  EXPECT_TRUE(bm->mercyTriggered);
  EXPECT_TRUE(Logged("救恤触发，每回合回复生命"));
  // Its status has ended: it still does not come back in this battle.
  bm->playerStatuses.clear();
  bm->ApplyTurnStartPassives();
  EXPECT_FALSE(PlayerStatus("救恤"));
}

// Each counter counts rounds in a row below 5% of its maximum, and one round at or above that sets
// it back to 0.
TEST_F(PassiveStepTest, LowResourceCountersGrowAndReset) {
  player.playermny = 4;  // below 5% of 100
  player.playerhp = 5;   // not below
  bm->ApplyTurnStartPassives();
  bm->ApplyTurnStartPassives();
  EXPECT_EQ(bm->currentLowMnyTurns, 2);
  EXPECT_EQ(bm->currentLowHpTurns, 0);
  // Exactly 5 of 100 is no longer low, so the mind's count of 2 drops to 0 while health begins its
  // own.
  player.playermny = 5;
  player.playerhp = 4;
  bm->ApplyTurnStartPassives();
  EXPECT_EQ(bm->currentLowMnyTurns, 0);
  EXPECT_EQ(bm->currentLowHpTurns, 1);
}

TEST_F(PassiveStepTest, PhotosynthesisActsFromSixToEighteen) {
  GivePlayer("光合作用");
  GiveEnemy("光合作用");
  // Both ends of the day and the hour just outside each: 6 and 18 count as day.
  for (int hour : {5, 6, 18, 19}) {
    SCOPED_TRACE(hour);
    game::sceneont::Instance()->Hour = hour;
    player.playerhp = 50;
    player.playervit = 50;
    player.playermny = 50;
    enemy->EnemyHp = 100;
    enemy->EnemyVit = 50;  // at the maximum: stays there
    enemy->EnemyMny = 10;
    // Otherwise the lines told at 6 and 18 would still be found at 19, where none may be.
    log.Clear();
    bm->ApplyTurnStartPassives();
    const bool day = hour >= 6 && hour <= 18;
    EXPECT_EQ(player.playerhp, day ? 51 : 50);
    EXPECT_EQ(player.playervit, day ? 51 : 50);
    EXPECT_EQ(player.playermny, day ? 51 : 50);
    // The share is 1% of the maximum: 2 of the enemy's 200, against 1 of the player's 100.
    EXPECT_EQ(enemy->EnemyHp, day ? 102 : 100);
    EXPECT_EQ(enemy->EnemyVit, 50);
    EXPECT_EQ(enemy->EnemyMny, day ? 10 + 0 : 10);  // round(0.01 x 50) = round(0.5) = 0
    EXPECT_EQ(Logged("光合作用：回复1生命、1体力、1精神力！"), day);
    EXPECT_EQ(Logged("敌人光合作用：回复2生命！"), day);  // what did not rise is not named
  }
}

TEST_F(PassiveStepTest, TurnStartClearsTheRoundFlags) {
  enemy->hasRegeneratedThisTurn = true;
  auto a = Make("护盾", game::StatusType::Buff);
  auto b = Make("中毒");
  a->HasAssistedAttack = b->HasAssistedAttack = true;
  // One status on each side, as the step must go through both lists.
  bm->playerStatuses.push_back(a);
  bm->enemyStatuses.push_back(b);
  bm->ApplyTurnStartPassives();
  EXPECT_FALSE(enemy->hasRegeneratedThisTurn);
  EXPECT_FALSE(a->HasAssistedAttack);
  EXPECT_FALSE(b->HasAssistedAttack);
}

// ---------- Player: before damage, after a hit, victory ----------

TEST_F(PassiveStepTest, EnduranceKeepsOneHealthWhenStaminaAndMindCanPay) {
  struct Case {
    int hp, vit, mny, incoming;
    // The result is the damage still to be dealt, not the health left: 9 against 10 health keeps
    // 1. The price is the damage above that, 25 - 9 = 16, taken from the mind first.
    int result, vitAfter, mnyAfter;
    bool triggered;
  } cases[] = {
      {10, 20, 10, 25, 9, 14, 0, true},      // need 16: all 10 mind, then 6 stamina
      {10, 20, 30, 10, 9, 20, 29, true},     // exactly lethal: need 1, from the mind
      {10, 5, 5, 25, 25, 5, 5, false},       // 10 of 16: the hit goes through
      {10, 20, 10, 9, 9, 20, 10, false},     // not lethal
      {0, 100, 100, 5, 5, 100, 100, false},  // already down: nothing to keep
  };
  Own(50018);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.incoming);
    player.playerhp = c.hp;
    player.playervit = c.vit;
    player.playermny = c.mny;
    // Set by a case that triggers, so it is lowered again for each case to be judged by its own
    // hit.
    bm->enduranceTriggered = false;
    EXPECT_EQ(bm->ApplyDefensivePassives(c.incoming), c.result);
    EXPECT_EQ(player.playervit, c.vitAfter);
    EXPECT_EQ(player.playermny, c.mnyAfter);
    EXPECT_EQ(bm->enduranceTriggered, c.triggered);
    if (c.triggered) {
      // The hit as it came in, 25 rather than the 9 let through.
      EXPECT_EQ(bm->lastEnduranceOriginalDamage, c.incoming);
    }
  }
}

TEST_F(PassiveStepTest, AsceticismGainsFromTheIncomingDamageNotTheReducedOne) {
  Own(50018);
  Own(50014, 1);  // e = 0.1, after endurance in the list
  player.playerhp = 10;
  player.playervit = 20;
  player.playermny = 10;
  // The gain comes from 25, not from 9: a tenth of 9 would round to 1 and leave 1 mind and 15
  // stamina. The result is still endurance's 9.
  EXPECT_EQ(bm->ApplyDefensivePassives(25), 9);
  // Endurance paid 10 mind and 6 stamina; then +round(2.5) = +2 to each.
  EXPECT_EQ(player.playermny, 2);
  EXPECT_EQ(player.playervit, 16);
}

TEST_F(PassiveStepTest, LustAndAweStrikeBelowTheirChance) {
  struct Case {
    int id;
    const char* status;
    const char* line;
  } passives[] = {{50015, "混乱", "色欲被动：敌人混乱"}, {50026, "畏惧", "威慑被动：敌人畏惧"}};
  for (const Case& c : passives) {
    const float p = P(c.id, 1);
    // The draws around the chance need one above 0: at 0 no draw could succeed.
    ASSERT_GT(p, 0);
    // The draw must be strictly below the chance: the largest float under p still strikes, and p
    // itself misses.
    for (double draw : {0.0, static_cast<double>(std::nextafter(p, 0.0f)), static_cast<double>(p), 0.99}) {
      SCOPED_TRACE(std::string(c.status) + " " + std::to_string(draw));
      bm->playerPassives->clear();
      bm->enemyStatuses.clear();
      log.Clear();
      Own(c.id);
      engine::Random::Script({draw});
      bm->OnDealDamage(30);
      const bool hit = draw < p;
      EXPECT_EQ(EnemyStatus(c.status) != nullptr, hit);
      EXPECT_EQ(Logged(c.line), hit);
    }
  }
}

TEST_F(PassiveStepTest, VictoryPassivesAddRewardsAndPermanentStats) {
  auto* skills = game::SkillManager::Instance();
  // The points are read as a difference, so the singleton's starting value does not matter.
  const int points = skills->SkillPoints;
  player.playerexp = 0;
  // Far above the gain, so no level is reached that could change the stats checked below.
  player.playermaxexp = 100000;
  Own(50009, 1);  // e = 0.1
  Own(50013, 1);  // e = 0.02
  enemy->EnemyAtk = 100;
  enemy->EnemyDef = 75;     // round(1.5) = 2
  enemy->EnemySpd = 125;    // round(2.5) = 2
  enemy->EnemyMaxHp = 250;  // 5
  // Halves round to the even number: 2.5 gives 2 and 1.5 gives 2 as well.
  bm->ApplyVictoryPassives(25, 15);
  EXPECT_EQ(player.playerexp, 2);              // round(2.5) = 2
  EXPECT_EQ(skills->SkillPoints - points, 2);  // round(1.5) = 2
  EXPECT_EQ(player.playeratk, 52);
  EXPECT_EQ(player.playerdef, 12);
  EXPECT_EQ(player.playerspd, 12);
  EXPECT_EQ(player.playermaxhp, 105);
  // Current health rises by the same 5 as the maximum.
  EXPECT_EQ(player.playerhp, 105);
}

// ---------- Player: mercy ----------

TEST_F(PassiveStepTest, MercyCountsItsUsesAndEmptiesTheResources) {
  EXPECT_FALSE(bm->CheckAndApplyMercy());  // no such passive
  Own(50022, 4);
  ASSERT_EQ(N(50022, 4), 2);
  int refreshed = 0;
  // Counts the notices sent to listeners when the passive's remaining uses change.
  game::PassiveManager::passivesChanged().Subscribe(bm, [&] { ++refreshed; });
  player.playerhp = 0;
  player.playerres = 40;
  ASSERT_TRUE(bm->CheckAndApplyMercy());
  // The reference stays valid because nothing is added to the list after this.
  const game::PlayerPassiveData& mercy = bm->playerPassives->back();
  // Own never sets this count, so the first use has to take it from the row's 2 before spending
  // one.
  EXPECT_EQ(mercy.MercyRemaining, 1);
  EXPECT_EQ(mercy.CurrentEffect, "战斗中生命耗尽后会脱离战斗保留1点生命、0点体力、0点精神力、0点饥饿值(剩余1次)");
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(player.playerhp, 1);
  EXPECT_EQ(player.playervit, 0);
  EXPECT_EQ(player.playermny, 0);
  EXPECT_EQ(player.playerres, 0);
  EXPECT_TRUE(bm->CheckAndApplyMercy());
  EXPECT_EQ(mercy.MercyRemaining, 0);
  // With no use left the call refuses, and the count stops at 0 instead of going below.
  EXPECT_FALSE(bm->CheckAndApplyMercy());
  EXPECT_EQ(mercy.MercyRemaining, 0);
}

// ---------- Enemy passives ----------

TEST_F(PassiveStepTest, EnemyBattleStartPassives) {
  enemy->EnemyMaxHp = 120;
  // Below the maximum on purpose: wrath raises 120 to 144 and fills health to that, where scaling
  // 100 alone would give 120.
  enemy->EnemyHp = 100;
  enemy->EnemyAtk = 30;
  enemy->EnemyDef = 5;
  enemy->EnemySpd = 10;
  // The raised stats below are worked out for 0.2.
  ASSERT_FLOAT_EQ(E(50011, 6), 0.2f);
  // Added before 轻盈, as the two speed raises follow one another and the first is rounded before
  // the second.
  EnemyOwn(50011, 6, "暴怒");
  EnemyOwn(50012, 1, "懒惰");  // e = 0.03
  EnemyOwn(50024, 1, "轻盈");  // e = 0.05
  EnemyOwn(50025, 1, "幸运");
  EnemyOwn(50030, 1, "风引");
  EnemyOwn(50029, 1, "诅咒");
  EnemyOwn(50001, 1, "冥想");  // a turn-start passive: nothing now
  bm->ApplyEnemyPassivesOnBattleStart();
  EXPECT_EQ(enemy->EnemyMaxHp, 144);
  EXPECT_EQ(enemy->EnemyHp, 144);
  EXPECT_EQ(enemy->EnemyAtk, 36);
  EXPECT_EQ(enemy->EnemyDef, 6);
  EXPECT_EQ(enemy->EnemySpd, 13);  // 12, then round(12.6)
  // 1 + 0.03: laziness acts through the player's skill costs and leaves no status to look for.
  EXPECT_FLOAT_EQ(bm->playerConsumeMultiplier, 1.03f);
  EXPECT_TRUE(EnemyStatus("愤怒"));
  EXPECT_TRUE(EnemyStatus("诅咒"));
  EXPECT_FLOAT_EQ(EnemyStatus("幸运")->CriticalBonus, E(50025, 1));
  EXPECT_FLOAT_EQ(EnemyStatus("风引")->SpeedBonus, E(50030, 1));
  EXPECT_EQ(LoggedCount("敌人【冥想】"), 0u);  // a turn-start passive
  EXPECT_TRUE(Logged("敌人被动【暴怒】全属性提升20%，获得愤怒状态！"));
  EXPECT_TRUE(Logged("敌人被动【懒惰】你的技能消耗增加3%！"));
  EXPECT_TRUE(Logged("敌人被动【轻盈】速度提升5%！"));
  EXPECT_TRUE(Logged("敌人被动【幸运】闪避和暴击率提升3%！"));
  EXPECT_TRUE(Logged("敌人被动【风引】闪避和速度提升4%！"));
  EXPECT_TRUE(Logged("敌人被动【诅咒】自身获得了诅咒状态！"));
}

// One meter stands a point under its maximum of 50 and the other far below, so a cut raise and a
// whole one meet in one call.
TEST_F(PassiveStepTest, EnemyTurnStartPassivesCapTheirRaises) {
  enemy->EnemyMny = 49;
  enemy->EnemyVit = 10;
  EnemyOwn(50001, 10, "冥想");  // r = 0.065: round(3.25) = 3, capped at 50
  EnemyOwn(50023, 1, "勤勉");   // r = 0.02: 1
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_EQ(enemy->EnemyMny, 50);
  EXPECT_EQ(enemy->EnemyVit, 11);
  EXPECT_TRUE(Logged("敌人【冥想】回复了1点精神力！"));  // what the cap let through
  EXPECT_TRUE(Logged("敌人【勤勉】回复了1点体力！"));
}

TEST_F(PassiveStepTest, EnemyReliefFiresOnceAndAnEnemyWithoutMaximumNever) {
  EnemyOwn(50020, 1, "救恤");
  enemy->EnemyHp = 19;  // below 10% of 200
  bm->ApplyEnemyPassivesOnTurnStart();
  ASSERT_TRUE(EnemyStatus("救恤"));
  EXPECT_TRUE(bm->enemyMercyTriggered);
  EXPECT_TRUE(Logged("敌人【救恤】触发，每回合回复生命直至满血！"));
  bm->enemyStatuses.clear();
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_FALSE(EnemyStatus("救恤"));

  // The flag is lowered first, so that the missing status below is due to the maximum of 0 and not
  // to the earlier firing.
  bm->enemyMercyTriggered = false;
  enemy->EnemyMaxHp = 0;
  enemy->EnemyHp = 0;
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_FALSE(EnemyStatus("救恤"));
}

TEST_F(PassiveStepTest, EnemyDodgeAccumulationGrowsAndResetsAfterADodge) {
  EnemyOwn(50006, 1, "虚实");  // e = 0.02
  bm->ApplyEnemyPassivesOnTurnStart();
  bm->ApplyEnemyPassivesOnTurnStart();
  // Two rounds of 0.02. Unlike the player's, the enemy's dodge bonus is kept as a number on the
  // controller, not as a status.
  EXPECT_FLOAT_EQ(bm->enemyDodgeAccum, 0.04f);
  EXPECT_TRUE(Logged("敌人【虚实】闪避率增加2.0%，当前累积4.0%"));
  bm->ApplyEnemyPassiveOnDodge();
  EXPECT_FLOAT_EQ(bm->enemyDodgeAccum, 0);
  EXPECT_TRUE(Logged("敌人【虚实】闪避后重置闪避累积！"));
  // The sum starts again from 0 after the dodge, not from the 0.04 it had reached.
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_FLOAT_EQ(bm->enemyDodgeAccum, 0.02f);
}

TEST_F(PassiveStepTest, EnemyPrideAndPurityAtTurnStart) {
  EnemyOwn(50017, 1, "傲慢");
  EnemyOwn(50016, 1, "纯洁");
  bm->enemyStatuses.push_back(Make("中毒"));
  bm->enemyStatuses.push_back(Make("诅咒"));
  // The draws follow the order of the list: pride takes the 3, its critical pair.
  engine::Random::Script({3, 0});
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_TRUE(EnemyStatus("暴击增强"));
  EXPECT_TRUE(EnemyStatus("暴伤增强"));
  EXPECT_TRUE(Logged("敌人【傲慢】随机提升暴击率10%、暴伤10%（持续1回合）"));
  EXPECT_FALSE(EnemyStatus("中毒"));
  EXPECT_TRUE(EnemyStatus("诅咒"));
  EXPECT_TRUE(Logged("敌人【纯洁】清除了 1 个负面状态！"));

  // With no debuff left purity has nothing to do, and pride's draw is the only one scripted.
  bm->enemyStatuses.clear();
  engine::Random::Script({1});
  bm->ApplyEnemyPassivesOnTurnStart();
  EXPECT_FLOAT_EQ(EnemyStatus("防御增强")->DefenseBonus, 0.1f);
  EXPECT_TRUE(Logged("敌人【傲慢】随机提升防御增强 10%（持续1回合）"));
}

TEST_F(PassiveStepTest, EnemyAsceticismRestoresOnDamageTaken) {
  EnemyOwn(50014, 1, "苦修");  // e = 0.1
  enemy->EnemyVit = 10;
  enemy->EnemyMny = 48;
  bm->ApplyEnemyPassivesOnTurnStart();  // other triggers: nothing
  EXPECT_EQ(enemy->EnemyVit, 10);
  bm->ApplyEnemyPassiveOnDamageTaken(45);  // round(4.5) = 4
  EXPECT_EQ(enemy->EnemyVit, 14);
  // 48 + 4 is cut to the maximum of 50, and the line names the 2 that were gained.
  EXPECT_EQ(enemy->EnemyMny, 50);
  EXPECT_TRUE(Logged("敌人【苦修】回复了4点体力、2点精神力！"));
}

// The sealed passives answer to different triggers, so each driver called below meets at least one
// it must pass over.
TEST_F(PassiveStepTest, ASealedEnemyPassiveNeverActs) {
  EnemyOwn(50011, 1).IsSealed = true;
  EnemyOwn(50006, 1).IsSealed = true;
  EnemyOwn(50014, 1).IsSealed = true;
  EnemyOwn(50002, 10).IsSealed = true;
  enemy->EnemyVit = 10;
  // Neither 0 nor a multiple reached by chance: growth at turn start and the reset on a dodge
  // would both show.
  bm->enemyDodgeAccum = 0.5f;
  bm->ApplyEnemyPassivesOnBattleStart();
  bm->ApplyEnemyPassivesOnTurnStart();
  bm->ApplyEnemyPassiveOnDamageTaken(100);
  bm->ApplyEnemyPassiveOnDodge();
  EXPECT_EQ(enemy->EnemyMaxHp, 200);
  EXPECT_EQ(enemy->EnemyVit, 10);
  EXPECT_FLOAT_EQ(bm->enemyDodgeAccum, 0.5f);
  EXPECT_TRUE(bm->enemyStatuses.empty());
  // Returns the damage left after the reduction, so 100 means nothing was taken off.
  EXPECT_EQ(bm->GetEnemyDamageReductionForType("毒", 100), 100);
  EXPECT_EQ(LoggedCount("敌人"), 0u);
}

TEST_F(PassiveStepTest, EnemyDriversDoNothingWithoutAList) {
  // An enemy may have no passive list at all; each driver has to check the pointer before walking
  // it.
  bm->enemyPassives = nullptr;
  bm->ApplyEnemyPassivesOnBattleStart();
  bm->ApplyEnemyPassivesOnTurnStart();
  bm->ApplyEnemyPassiveOnDamageTaken(10);
  bm->ApplyEnemyPassiveOnDodge();
  EXPECT_EQ(enemy->EnemyMaxHp, 200);
}

}  // namespace
