/*
 * Feeds the passive manager named battle events, battle starts and ends, and proficiency gains,
 * then checks which passives it grants and what its tracker holds. The fixture owns one player and
 * one enemy record and creates the manager on first use, so a table override has to be in place
 * before the first Manager() call. One parameterized suite replays events inside a single battle
 * and stops one report short of the condition; the other repeats whole won battles. Chance rolls
 * are made repeatable by scripting the random draws. The manager, the overrides and the script are
 * global state, which is why the teardown resets them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/battle/EnemyData.h"
#include "game/passive/PassiveManager.h"
#include "game/player/playerattributes.h"

namespace {

using game::PassiveManager;
using Value = PassiveManager::EventValue;

// One report to replay. The kind of the value matters as much as its amount, because a report
// whose value is of the wrong kind changes nothing; {} is used for events that need no value.
struct Step {
  const char* event;
  Value value;
};

// The flags a victory stores before its battle end, and how the player leaves the battle.
struct Outcome {
  // With every default left in place the battle is a plain win at half health, so a case states
  // only what it changes.
  bool dealtHighDmg = false;
  bool speedHigher = false;
  bool enemySuperior = false;
  bool enemyMorePassives = false;
  bool startHpBelow40 = false;
  bool lowResourceWin = false;
  float totalDmg = 50;
  int endHp = 50;
  int lowHpTurns = 0;
};

class PassiveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player.playermaxhp = 100;
    player.playermaxvit = 100;
    player.playermaxmny = 100;
    // Half of the maximum of 100, which is where the ratio 0.5 checked after the last battle comes
    // from.
    player.playervit = 50;
    player.playermny = 50;
    // The four stats are all different, so a tracker field filled from the wrong one would show.
    enemy.EnemyAtk = 12;
    enemy.EnemyDef = 5;
    enemy.EnemySpd = 7;
    enemy.EnemyMaxHp = 80;
  }
  void TearDown() override {
    // The instance is static and would otherwise carry its passives and counters into the next
    // test.
    PassiveManager::DestroyInstance();
    engine::Engine::Shutdown();
    engine::Resources::ClearOverrides();
    engine::Random::ClearScript();
  }

  // Always adds a new component, even when a manager is already registered; the duplicate test
  // depends on that.
  PassiveManager* Create() { return engine::GameObject::Create("PassiveManager")->AddComponent<PassiveManager>(); }
  PassiveManager& Manager() {
    // Creation is delayed until here so that a test can first swap the table, the resource root or
    // the log capture.
    if (!PassiveManager::Instance()) Create();
    return *PassiveManager::Instance();
  }
  void Run(const std::vector<Step>& steps) {
    for (const Step& step : steps) Manager().ReportEvent(step.event, step.value);
  }
  // Battle start with the 1% calamity roll kept off.
  void StartBattle() {
    // The roll is drawn only while 50028 is not owned. Pushing a value for an owned passive would
    // leave it in the script, and a later chance check would take it by mistake.
    if (!Manager().HasPassive(50028)) engine::Random::PushDraw(0.5);
    Manager().OnBattleStart(&enemy, &player);
  }
  void Win(const Outcome& o) {
    StartBattle();
    // Has to follow StartBattle, since the start of a battle zeroes the battle counters.
    if (o.lowHpTurns > 0) Manager().ReportEvent("LowHpTurn", o.lowHpTurns);
    // Stored before OnBattleEnd, because the end of the battle reads these flags to extend or
    // break its runs.
    Manager().SetBattleResultFlags(o.dealtHighDmg, o.speedHigher, o.enemySuperior, o.enemyMorePassives,
                                   o.startHpBelow40, o.lowResourceWin, o.totalDmg);
    // OnBattleEnd takes the final health from the player record, so it is set just before the
    // call.
    player.playerhp = o.endHp;
    Manager().OnBattleEnd(&player, &enemy, true, false);
  }
  void EndWithoutWin(bool escaped) {
    StartBattle();
    // No result flags are stored on this path, so the manager still holds those of the last Win
    // when the battle ends.
    player.playerhp = escaped ? 50 : 0;
    Manager().OnBattleEnd(&player, &enemy, false, escaped);
  }

  game::playerattributes player;
  game::EnemyData enemy;
};

TEST_F(PassiveManagerTest, RegistersWhenCreatedAndADuplicateRemovesItself) {
  EXPECT_EQ(PassiveManager::Instance(), nullptr) << "never created on demand";
  // Capturing starts before Create because the table is loaded, and its row count logged, during
  // creation.
  engine::LogCapture log;
  PassiveManager* first = Create();
  EXPECT_EQ(PassiveManager::Instance(), first);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "加载 30 个被动配置"));
  // Living in the kept scene is what lets the manager outlast scene loads.
  EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::KeptScene());

  Create();
  // One frame runs before counting, so that the duplicate's removal has been carried out.
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(PassiveManager::Instance(), first);
  EXPECT_EQ(engine::SceneManager::FindObjectsOfType<PassiveManager>().size(), 1u);

  PassiveManager::DestroyInstance();
  EXPECT_EQ(PassiveManager::Instance(), nullptr);
}

TEST_F(PassiveManagerTest, MissingTableLeavesNoRows) {
  // The root is shared by the whole process and the teardown does not restore it, so it is put
  // back as soon as the manager has tried to load its table.
  const std::string root = engine::Resources::Root();
  engine::Resources::SetRoot("/nonexistent-resources");
  engine::LogCapture log;
  PassiveManager* manager = Create();
  engine::Resources::SetRoot(root);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Passivetable.json 不存在！"));
  EXPECT_TRUE(manager->GetAllPassiveConfigs().empty());
  // Without a row for the id there is nothing to build the passive from, so the list stays empty.
  manager->AddPlayerPassive(50001);
  EXPECT_TRUE(manager->PlayerPassives.empty());
}

TEST_F(PassiveManagerTest, AddingAPassiveStartsItAtLevelOne) {
  int notified = 0;
  // Manager() is evaluated here, so the manager already exists when the log capture below begins.
  PassiveManager::passivesChanged().Subscribe(&Manager(), [&notified] { ++notified; });
  engine::LogCapture log;
  Manager().AddPlayerPassive(50002);
  ASSERT_EQ(Manager().PlayerPassives.size(), 1u);
  const game::PlayerPassiveData& passive = Manager().PlayerPassives[0];
  EXPECT_EQ(passive.PassiveName, "毒素抗性");
  EXPECT_EQ(passive.CurrentLevel, 1);
  EXPECT_EQ(passive.CurrentProficiency, 0);
  EXPECT_EQ(passive.MaxProficiency, 30);
  EXPECT_EQ(passive.CurrentEffect, "受到的中毒伤害降低10%");
  // A passive other than the mercy one holds -1, which keeps "no count" apart from a count that
  // has run down to 0.
  EXPECT_EQ(passive.MercyRemaining, -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "获得被动：毒素抗性"));
  EXPECT_EQ(notified, 1);

  // An owned id and an unknown id are both refused with a log line, and neither notifies the
  // listeners, so the count below stays at 1.
  Manager().AddPlayerPassive(50002);
  Manager().AddPlayerPassive(59999);
  EXPECT_EQ(Manager().PlayerPassives.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "已拥有被动ID 50002"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ID 59999 的被动配置不存在"));
  EXPECT_EQ(notified, 1);
}

struct EventCase {
  int id;
  std::vector<Step> before;  // leaves the condition one step short
  Step last;                 // the report that meets it
};

// The test framework finds this overload by argument type and prints it for a failing case instead
// of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << "passive " << c.id << ", met by " << c.last.event; }

class AcquisitionByEventTest : public PassiveManagerTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AcquisitionByEventTest, GrantedByTheReportThatMeetsTheCondition) {
  const EventCase& c = GetParam();
  // Opens the battle first, because a start after the reports would wipe the counters they fill.
  StartBattle();
  Run(c.before);
  EXPECT_FALSE(Manager().HasPassive(c.id)) << c.id << " granted too early";
  // Conditions are checked as part of the report, so the passive has to be there as soon as this
  // call returns.
  Run({c.last});
  EXPECT_TRUE(Manager().HasPassive(c.id)) << c.id << " not granted";
}

// Some reports add up and others carry the current value. ClearDebuff adds: 10 + 9 is 19, and 1
// more makes 20. StatusUpdate replaces: 9 and then 2 do not make 11, so only the 10 grants. For
// 50006 the three dodges before the flag went off and the one while it was off are lost, leaving
// four plus the last one. For 50025 the plain hit drops the first dodge, so a dodge and two crits
// make three.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AcquisitionByEventTest,
    ::testing::Values(EventCase{50001, {{"ConsumeMny", 100}, {"ConsumeMny", 100}}, {"ConsumeMny", 100}},
                      EventCase{50023, {{"ConsumeVit", 249}}, {"ConsumeVit", 1}},
                      // Fractions of max health count as whole percent, cut toward zero: 43 + 7.
                      EventCase{50002, {{"PoisonDmg", 0.4375f}}, {"PoisonDmg", 0.078125f}},
                      EventCase{50003, {{"BurnDmg", 0.4375f}}, {"BurnDmg", 0.078125f}},
                      EventCase{50014, {{"Heal", 2.4375f}}, {"Heal", 0.078125f}},
                      EventCase{50004, {{"FreezeTurn", 9}}, {"FreezeTurn", 10}},
                      EventCase{50005, {{"ParalyzeUnable", 4}}, {"ParalyzeUnable", 5}},
                      EventCase{50015, {{"EnemyUnable", 2}}, {"EnemyUnable", 3}},
                      EventCase{50020, {{"LowHpTurn", 4}}, {"LowHpTurn", 5}},
                      EventCase{50012, {{"LongBattleHighHp", false}}, {"LongBattleHighHp", true}},
                      EventCase{50013, {{"StatusUpdate", 9}, {"StatusUpdate", 2}}, {"StatusUpdate", 10}},
                      EventCase{50027, {{"BothStatusCount", 4}, {"BothStatusCount", 1}}, {"BothStatusCount", 5}},
                      EventCase{50016, {{"ClearDebuff", 10}, {"ClearDebuff", 9}}, {"ClearDebuff", 1}},
                      // Distinct skill names only.
                      EventCase{50017,
                                {{"UseSkill", "撞击"},
                                 {"UseSkill", "风行"},
                                 {"UseSkill", "火域"},
                                 {"UseSkill", "振奋"},
                                 {"UseSkill", "振奋"}},
                                {"UseSkill", "恐吓"}},
                      // Dodges in a row while slower; turning the flag off restarts the run.
                      EventCase{50006,
                                {{"SetSpeedLower", true},
                                 {"Dodge", {}},
                                 {"Dodge", {}},
                                 {"Dodge", {}},
                                 {"SetSpeedLower", false},
                                 {"Dodge", {}},
                                 {"SetSpeedLower", true},
                                 {"Dodge", {}},
                                 {"Dodge", {}},
                                 {"Dodge", {}},
                                 {"Dodge", {}}},
                                {"Dodge", {}}},
                      // Dodges and crits since the last plain hit.
                      EventCase{50025, {{"Dodge", {}}, {"Hit", {}}, {"Dodge", {}}, {"Crit", {}}}, {"Crit", {}}},
                      EventCase{50030, {{"Dodge", {}}, {"Dodge", {}}, {"Dodge", {}}, {"Dodge", {}}}, {"Dodge", {}}}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
      // The framework accepts only letters, digits and underscores in a test name and needs each
      // one to be unique; the id takes care of the second.
      return "Passive" + std::to_string(info.param.id) + "_" + info.param.last.event;
    });

TEST_F(PassiveManagerTest, TrackerCountsAsReported) {
  StartBattle();
  Run({{"Dodge", {}}, {"Dodge", {}}, {"Dodge", {}}, {"Crit", {}}, {"PoisonDmg", 0.129f}});
  // Three dodges and one crit share this counter, which makes 4.
  EXPECT_EQ(Manager().Tracker().battleConsecutiveDodgeAndCrit, 4);
  // 0.129 is 12.9 percent, cut to 12.
  EXPECT_EQ(Manager().Tracker().battlePoisonDmgPercent, 12);
  EXPECT_EQ(Manager().Tracker().battleSpeedLowerAndConsecutiveDodges, 0) << "not slower";

  // Unknown names and values of the wrong kind change nothing.
  Run({{"ConsumeMny", "many"}, {"NoSuchEvent", 500}, {"UseSkill", 3}, {"SetSpeedLower", 1}});
  // The text "many" is no amount and the number 3 is no skill name, so neither counter moves.
  EXPECT_EQ(Manager().Tracker().totalMnyConsumed, 0);
  EXPECT_EQ(Manager().Tracker().battleUniqueSkillCount, 0);

  // A new battle zeroes the battle counters but not the run totals.
  Run({{"ConsumeVit", 40}});
  StartBattle();
  EXPECT_EQ(Manager().Tracker().battleConsecutiveDodgeAndCrit, 0);
  EXPECT_EQ(Manager().Tracker().battleDodgeCount, 0);
  EXPECT_EQ(Manager().Tracker().battlePoisonDmgPercent, 0);
  EXPECT_EQ(Manager().Tracker().totalVitConsumed, 40);
  // Copied from the fixture's enemy at battle start; attack is 12 and speed 7.
  EXPECT_EQ(Manager().Tracker().currentEnemyAtk, 12);
  EXPECT_EQ(Manager().Tracker().currentEnemySpd, 7);
}

TEST_F(PassiveManagerTest, ChanceConditionsDrawAtEveryCheckWhileTheCounterHolds) {
  StartBattle();
  Manager().ReportEvent("LowMnyTurn", 4);
  // The draw pushed by StartBattle was used up by the calamity roll, and a count of 4 is too low
  // for the chance condition to draw.
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
  engine::Random::Script({0.3});
  Manager().ReportEvent("LowMnyTurn", 5);
  EXPECT_FALSE(Manager().HasPassive(50008)) << "a draw at 0.3 is not below 0.3";
  engine::Random::Script({0.29});
  // Hit has nothing to do with this condition. It only triggers another check, and the stored
  // count of 5 still holds, so a new draw is made; 0.29 is below 0.3.
  Manager().ReportEvent("Hit");
  EXPECT_TRUE(Manager().HasPassive(50008));
}

TEST_F(PassiveManagerTest, CalamityIsOnlyTheBattleStartRoll) {
  // The comparison is strict: 0.01 misses the one percent chance and 0.0099 hits it.
  engine::Random::Script({0.01});
  Manager().OnBattleStart(&enemy, &player);
  EXPECT_FALSE(Manager().HasPassive(50028));
  engine::Random::Script({0.0099});
  Manager().OnBattleStart(&enemy, &player);
  EXPECT_TRUE(Manager().HasPassive(50028));
  // A draw of 0.0 would surely win, so finding it still in the script proves that no roll took
  // place.
  engine::Random::Script({0.0});
  Manager().OnBattleStart(&enemy, &player);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 1u) << "owned: nothing is drawn";
  // The ordinary check answers false for this id, which keeps event reports from granting it
  // outside the roll.
  EXPECT_FALSE(Manager().CheckAcquisitionCondition(50028));
  EXPECT_FALSE(Manager().CheckAcquisitionCondition(50031));
}

// A number of equal won battles in a row, the last of which must grant the passive.
struct BattleCase {
  int id;
  int battles;
  Outcome outcome;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Starting from
// a default Outcome means that a case differs from a plain win only in the field it sets.
Outcome With(void (*set)(Outcome&)) {
  Outcome o;
  set(o);
  return o;
}

void PrintTo(const BattleCase& c, std::ostream* os) {
  *os << "passive " << c.id << " after " << c.battles << " battles";
}

class AcquisitionByBattlesTest : public PassiveManagerTest, public ::testing::WithParamInterface<BattleCase> {};

TEST_P(AcquisitionByBattlesTest, GrantedAtTheBattleEndThatCompletesTheRun) {
  const BattleCase& c = GetParam();
  // Starts at 1 to play one battle fewer than needed: two for a run of three, four for a run of
  // five.
  for (int i = 1; i < c.battles; ++i) Win(c.outcome);
  EXPECT_FALSE(Manager().HasPassive(c.id)) << c.id << " granted too early";
  Win(c.outcome);
  EXPECT_TRUE(Manager().HasPassive(c.id)) << c.id << " not granted";
}

// Most cases set a result flag, while endHp works through the player record, where 9 means 9 of
// 100 health, and lowHpTurns through an event. The 3 low turns of 50018 are fewer than the 5 that
// 50020 needs within one battle.
INSTANTIATE_TEST_SUITE_P(Conditions, AcquisitionByBattlesTest,
                         ::testing::Values(BattleCase{50007, 3, With([](Outcome& o) { o.totalDmg = 9.5f; })},
                                           BattleCase{50009, 3, With([](Outcome& o) { o.enemySuperior = true; })},
                                           BattleCase{50010, 3, With([](Outcome& o) { o.enemyMorePassives = true; })},
                                           BattleCase{50011, 3, With([](Outcome& o) { o.endHp = 9; })},
                                           BattleCase{50018, 3, With([](Outcome& o) { o.lowHpTurns = 3; })},
                                           BattleCase{50019, 3, With([](Outcome& o) { o.startHpBelow40 = true; })},
                                           BattleCase{50021, 3, With([](Outcome& o) { o.lowResourceWin = true; })},
                                           BattleCase{50022, 3, With([](Outcome& o) { o.endHp = 1; })},
                                           BattleCase{50024, 5, With([](Outcome& o) { o.speedHigher = true; })},
                                           BattleCase{50026, 3, With([](Outcome& o) { o.dealtHighDmg = true; })}),
                         [](const ::testing::TestParamInfo<BattleCase>& info) {
                           return "Passive" + std::to_string(info.param.id);
                         });

TEST_F(PassiveManagerTest, ADefeatEndsEveryRunAndAnEscapeCountsWithTheLastVictory) {
  Outcome fast;
  fast.speedHigher = true;
  fast.enemySuperior = true;
  Win(fast);
  Win(fast);
  // Two wins have brought both runs to 2. The escape reuses their flags, so the speed run goes to
  // 3, while the kill run falls to 0 because nothing was defeated.
  EndWithoutWin(true);
  EXPECT_EQ(Manager().Tracker().consecutiveSpeedHigherBattles, 3) << "an escape keeps the last victory's flags";
  EXPECT_EQ(Manager().Tracker().consecutiveKillSuperiorEnemies, 0) << "not a kill";
  EXPECT_TRUE(Manager().Tracker().lastBattleEscaped);

  // The defeat clears the speed run although the stored flags still say the player was faster.
  EndWithoutWin(false);
  EXPECT_EQ(Manager().Tracker().consecutiveSpeedHigherBattles, 0);
  Win(fast);
  Win(fast);
  EXPECT_FALSE(Manager().HasPassive(50009));
  Win(fast);
  EXPECT_TRUE(Manager().HasPassive(50009));
  // Three battles before the defeat and three after would make six, but only the last three count
  // towards the five needed.
  EXPECT_FALSE(Manager().HasPassive(50024));

  // Ratios of the last battle; without an enemy its ratio reads 1.
  player.playerhp = 25;
  // Health is 25 of 100 and vit 50 of 100. The null enemy must not be read, so its ratio falls
  // back to a fixed value.
  Manager().OnBattleEnd(&player, nullptr, true, false);
  EXPECT_FLOAT_EQ(Manager().Tracker().lastBattlePlayerEndHpRatio, 0.25f);
  EXPECT_FLOAT_EQ(Manager().Tracker().lastBattlePlayerVitRatio, 0.5f);
  EXPECT_FLOAT_EQ(Manager().Tracker().lastBattleEnemyEndHpRatio, 1.0f);
}

// A table where the mercy passive lists fewer counts than it has levels.
constexpr const char* kShortTable = R"([
  {"ID": 50022, "PassiveName": "慈悲", "LevelMax": 5, "ProficiencyMax": [10, 10, 10, 10],
   "NumberPassiveEffects": [1, 2], "Passiveeffect": "剩余{NumberPassiveEffects[lv]}次"},
  {"ID": 50002, "PassiveName": "毒素抗性", "LevelMax": 2, "ProficiencyMax": [10],
   "PassivelyReduceDamage": [0.1, 0.2], "Passiveeffect": "降低{PassivelyReduceDamage[lv]*100}%"}
])";

TEST_F(PassiveManagerTest, ProficiencyLevelsUpOwnedPassivesAndStopsAtTheTop) {
  // Set before the first Manager() call, since the table is read when the manager is created.
  engine::Resources::SetOverride("Passivetable", kShortTable);
  EXPECT_FALSE(Manager().AddPassiveProficiency(50002, 10)) << "not owned";
  Manager().AddPlayerPassive(50002);
  int notified = 0;
  PassiveManager::passivesChanged().Subscribe(&Manager(), [&notified] { ++notified; });
  EXPECT_FALSE(Manager().AddPassiveProficiency(50002, 9));
  engine::LogCapture log;
  // 9 points were stored without a level; 1 more reaches the 10 that level 1 asks for.
  EXPECT_TRUE(Manager().AddPassiveProficiency(50002, 1));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "被动毒素抗性升级至Lv.2"));
  // The table's second entry, 0.2, times 100.
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentEffect, "降低20%");
  // Only the level-up notified; the gain of 9 before it did not.
  EXPECT_EQ(notified, 1);

  game::PlayerPassiveData before = Manager().PlayerPassives[0];
  // Level 2 is the table's LevelMax, so the gain is refused and nothing is stored towards a
  // further level.
  EXPECT_FALSE(Manager().AddPassiveProficiency(50002, 100));
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentProficiency, before.CurrentProficiency);
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentLevel, 2);
}

TEST_F(PassiveManagerTest, MercyCountPastItsListReadsZero) {
  engine::Resources::SetOverride("Passivetable", kShortTable);
  Manager().AddPlayerPassive(50022);
  EXPECT_TRUE(Manager().AddPassiveProficiency(50022, 10));
  // Level 2 reads the second entry of the list [1, 2].
  EXPECT_EQ(Manager().PlayerPassives[0].MercyRemaining, 2);
  // The text is not the table's Passiveeffect; this passive has a fixed sentence into which the
  // remaining count is put.
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentEffect,
            "战斗中生命耗尽后会脱离战斗保留1点生命、0点体力、0点精神力、0点饥饿值(剩余2次)");
  // 30 points pay for three steps of 10 each, so a single call goes from level 2 to level 5.
  EXPECT_TRUE(Manager().AddPassiveProficiency(50022, 30));
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentLevel, 5);
  EXPECT_EQ(Manager().PlayerPassives[0].MercyRemaining, 0) << "no count listed for level 5";
  EXPECT_EQ(Manager().PlayerPassives[0].CurrentEffect,
            "战斗中生命耗尽后会脱离战斗保留1点生命、0点体力、0点精神力、0点饥饿值(剩余0次)");
}

}  // namespace
