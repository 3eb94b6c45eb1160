/*
 * Damages saves, backups, file permissions and data tables, and checks that the load repairs or
 * refuses them with the right message. Runs that load with extreme numbers are then fought on the
 * real battle page, since arithmetic on such numbers happens there and not in the load. Both the
 * range tests and the table tests save a run, change the file or a table, load, and pass through
 * LoadAndFight to Fight, which plays frame by frame until the page is left. The game state is
 * global, so each fight begins with a fresh load.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

#include "archive/SaveFixture.h"
#include "engine/Resources.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyDataManager.h"

namespace {

using namespace savetest;
namespace fs = std::filesystem;

class SaveRecoveryTest : public SaveGameTest {
 protected:
  // The saved run as JSON, changed by edit and written back as the save file.
  static void EditSave(const std::function<void(Json&)>& edit) {
    // An ASSERT in this helper leaves only the helper; the calling test goes on after the failure
    // is recorded.
    Json root = Json::parse(FileText());
    edit(root);
    ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  }
  // Leaves a text that begins like a save and breaks off with its braces open, so it cannot be
  // parsed. The default is the main file; pass the backup's name to damage that one.
  static void Damage(const char* name = GameSaveManager::SAVE_FILE_NAME) {
    ASSERT_TRUE(engine::Storage::WriteAtomic(name, "{\"playerData\": {"));
  }
  // How a fight on the battle page ended.
  enum class Ending { Unfinished, Victory, Defeat, Flight };
  // A friend, so that gtest finds it through the class in which the enum is nested.
  friend void PrintTo(Ending ending, std::ostream* os) {
    // Indexed by the enum's value, so the names must keep the order of Ending.
    static constexpr const char* kNames[] = {"unfinished", "victory", "defeat", "flight"};
    *os << kNames[static_cast<int>(ending)];
  }

  // The saved run shown on the home page and then fought, once against each of two enemies
  // (a weak one with three passives and a strong one with three talents). Each fight must end;
  // a winning run must win both.
  static void LoadAndFight(bool wins = false) {
    // The save is loaded again for each enemy, because a fight changes the run: the second must
    // start from the saved values and not from what the first left. Loading the home page and
    // running a frame also puts those values through its display.
    for (const char* enemy : {"灰背狼", "冰霜巨龙"}) {
      ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
      engine::SceneManager::LoadScene("SampleScene");
      Frame();
      Ending ending = Fight(enemy);
      if (wins) {
        EXPECT_EQ(ending, Ending::Victory) << enemy;
      }
    }
  }
  static std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // Fights the table's enemy on the battle page as a player would: every player turn takes the
  // next carried skill, and a player who can use none of them, or has not won after
  // kTurnsBeforeFlight choices, flees; until the battle page is left or two minutes of frames have
  // passed. A battle that does not begin (the page refused it) or does
  // not end fails the test; the way out is read from the battle log and the page that follows.
  static constexpr size_t kTurnsBeforeFlight = 40;
  // Returns a value, so failures are added by hand and Unfinished is returned; ASSERT cannot be
  // used here. Unfinished always comes with a recorded failure, so callers need not check for it.
  static Ending Fight(const char* enemyName) {
    std::unique_ptr<game::EnemyData> enemy = game::EnemyDataManager::GetEnemyByName(enemyName);
    if (!enemy) {
      ADD_FAILURE() << "no enemy " << enemyName;
      return Ending::Unfinished;
    }
    // The enemy reaches the page through this static, and ownership goes with it. It must be set
    // before the scene is loaded.
    game::BattleDataTransfer::CurrentEnemy = std::move(enemy);
    // Starts before the page loads, so that the battle's first lines are caught too. The ending is
    // read from this log once the battle manager is gone.
    engine::LogCapture log;
    engine::SceneManager::LoadScene("Battle Page");
    auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
    if (!bm || bm->IsBattleRefused()) {
      ADD_FAILURE() << "the battle against " << enemyName << " did not begin; the page is "
                    << engine::SceneManager::ActiveSceneName();
      return Ending::Unfinished;
    }
    // turn counts every choice made, refused or not. refused counts refusals in a row and starts
    // again at zero when a skill is taken or flight is tried.
    size_t turn = 0, refused = 0;
    // 2 * 60 * 60 is 7200 frames of 1/60 second: two minutes of game time, however fast the test
    // itself runs.
    for (int frame = 0; frame < 2 * 60 * 60 && bm; ++frame) {
      if (!bm->isBattleEnd && bm->isWaitingForAction && bm->isPlayerTurn) {
        // With three skills, three refusals in a row mean that none can be used, so the player
        // flees. With no skills the test is 0 < 0, which flees at once and also keeps the
        // remainder below from dividing by zero.
        if (refused < bm->playerSkills.size() && turn < kTurnsBeforeFlight) {
          // Goes round the carried skills: with three of them, choices 0, 1, 2, 3 take skills 0,
          // 1, 2, 0. A refused skill also moves the count on, so the same one is not tried again
          // at once.
          bm->OnSkillSelected(bm->playerSkills[turn++ % bm->playerSkills.size()]);
          refused = bm->isWaitingForAction ? refused + 1 : 0;  // refused at once: too dear
        } else {
          // If the battle goes on after this, the cleared count lets the skills be tried again,
          // until turn reaches its limit. From then on flight is the only choice.
          bm->OnEscapeButtonClick();
          refused = 0;
        }
      }
      engine::Engine::Frame(1.0f / 60);
      // Looked up again after every frame, because the frame may have left the page and destroyed
      // the manager. Null then ends the loop, and the old pointer is not used.
      bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
    }
    std::string ending;
    // Null means that the page was left, and the ending has to be found. Defeat shows by the scene
    // that follows; victory and flight are told apart by their lines in the log.
    if (!bm) {
      if (engine::SceneManager::ActiveSceneName() == "End screen") return Ending::Defeat;
      if (log.Contains("[战斗信息] 战斗胜利！")) return Ending::Victory;
      // Fled, or a passive or a talent took the fallen player out alive.
      for (const char* way : {"[战斗信息] 逃离成功！", "脱离战斗", "并逃离战斗！"})
        if (log.Contains(way)) return Ending::Flight;
      ending = "was left without an ending for " + engine::SceneManager::ActiveSceneName();
    } else {
      ending = "did not end in two minutes";
    }
    std::string tail;
    const auto& entries = log.entries();
    // Starts at the twelfth entry from the end: 30 entries start at 18. With fewer than 12 the
    // unsigned subtraction would wrap round to a huge index, so it starts at 0.
    for (size_t i = entries.size() > 12 ? entries.size() - 12 : 0; i < entries.size(); ++i)
      tail += "\n  " + entries[i].message;
    ADD_FAILURE() << "the battle against " << enemyName << " " << ending << "; the log ends:" << tail;
    return Ending::Unfinished;
  }
};

// A save with numbers of the right type but out of range: every member the warnings name (none
// for values in range that only the fight can trouble), what the loaded run holds, and whether
// the run must win its fights.
struct RangeCase {
  const char* name;
  std::function<void(Json&)> edit;
  // Paths as the warnings print them, with list indexes or map keys. An empty list also demands
  // that the player is told of no range correction.
  std::vector<const char*> members;
  std::function<void()> check;
  // Set where the fight must be won, so that what follows a victory is run as well. Otherwise any
  // ending will do, as long as there is one.
  bool wins = false;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class OutOfRangeSaveTest : public SaveRecoveryTest, public ::testing::WithParamInterface<RangeCase> {};

// These look the object up at each call, so a check made after a load sees what the load left.
game::playerattributes& P() { return *game::running::Instance()->player; }
game::SkillManager& Skills() { return *game::SkillManager::Instance(); }
// Calling front on an empty list is undefined, so check that there is a passive before using this.
game::PlayerPassiveData& FirstPassive() { return game::PassiveManager::Instance()->PlayerPassives.front(); }

// Checks three things in order: the warnings in the developer's log with the message to the
// player, the values held after the load, and the fights. The values come before the fights, which
// would change them.
TEST_P(OutOfRangeSaveTest, IsHeldToItsRangeWithAWarningAndFoughtWithoutFault) {
  MakeRun();
  // Carry a good part of the skill table, so the fight goes through many effects.
  for (int id = 10004; id <= 10040; id += 3) Skills().GainNewSkill(id);
  ASSERT_TRUE(Manager().SaveGame());
  EditSave(GetParam().edit);

  // Starts after the save and the edit, so the warnings it holds come from the load.
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  // The colon closes the path, so a longer path that begins with the same text does not count as a
  // match.
  for (const char* member : GetParam().members)
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("存档数值超出范围，已修正 ") + member + ":")) << member;
  if (!GetParam().members.empty()) {
    EXPECT_TRUE(Has(Messages(), "项数值超出范围，已修正。")) << Messages();
  } else {
    EXPECT_FALSE(Has(Messages(), "超出范围")) << Messages();
  }
  GetParam().check();
  LoadAndFight(GetParam().wins);
}

// The ends of int: of the right type and still readable as an int, so only a range rule can stop
// them.
constexpr int kMin = INT_MIN, kMax = INT_MAX;

// Values go to the nearest end of their range and not to a default. Where a maximum comes from the
// game's tables or constants, the check reads it from there, so a changed table does not break the
// test.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangeSaveTest,
    ::testing::Values(
        // A loaded run never starts dead.
        RangeCase{"HealthAtIntMinimum",
                  [](Json& j) { j["playerData"]["playerhp"] = kMin; },
                  {"playerData.playerhp"},
                  [] { EXPECT_EQ(P().playerhp, 1); }},
        RangeCase{"HealthOfZero",
                  [](Json& j) { j["playerData"]["playerhp"] = 0; },
                  {"playerData.playerhp"},
                  [] { EXPECT_EQ(P().playerhp, 1); }},
        // 暴怒 leaves health past the maximum, so a save may hold it.
        RangeCase{"HealthAboveItsMaximum",
                  [](Json& j) {
                    j["playerData"]["playerhp"] = kMax;
                    j["playerData"]["playermaxhp"] = 95;
                  },
                  {},
                  [] { EXPECT_EQ(P().playerhp, kMax); }},
        RangeCase{"MaximaOfZero",
                  [](Json& j) {
                    // Raising a maximum from 0 to 1 puts the current values above it, so
                    // vigour-like members such as playervit are cut as well and have warnings of
                    // their own. playerhp is not among them.
                    for (const char* max : {"playermaxhp", "playermaxvit", "playermaxmny", "playermaxres",
                                            "playermaxsan", "playermaxexp"})
                      j["playerData"][max] = 0;
                  },
                  {"playerData.playermaxhp", "playerData.playermaxvit", "playerData.playermaxmny",
                   "playerData.playermaxres", "playerData.playermaxsan", "playerData.playermaxexp",
                   "playerData.playervit", "playerData.playermny", "playerData.playerres", "playerData.playersan"},
                  [] {
                    EXPECT_EQ(P().playermaxhp, 1);
                    EXPECT_EQ(P().playermaxvit, 1);
                    EXPECT_EQ(P().playermaxmny, 1);
                    EXPECT_EQ(P().playermaxres, 1);
                    EXPECT_EQ(P().playermaxsan, 1);
                    EXPECT_EQ(P().playermaxexp, 1);
                    EXPECT_EQ(P().playerhp, 33);  // health may stay past its maximum
                    EXPECT_LE(P().playervit, 1);
                    EXPECT_LE(P().playermny, 1);
                    EXPECT_LE(P().playerres, 1);
                    EXPECT_LE(P().playersan, 1);
                  }},
        RangeCase{"EveryStatAtIntMaximum",
                  [](Json& j) {
                    // Changes the tree in place, through references. The filter passes over texts,
                    // lists and fractions, whose type would otherwise become wrong.
                    for (auto& [key, value] : j["playerData"].items())
                      if (value.is_number_integer()) value = kMax;
                  },
                  {},
                  [] { EXPECT_EQ(P().playerhp, kMax); }},
        RangeCase{"PointsAndProficiencyAtIntMaximumWithAWinningPlayer",
                  [](Json& j) {
                    // Attack, speed, defence and health at their highest make the player win, so
                    // whatever a victory adds meets numbers with no room left. Adding 1 to skill
                    // points at INT_MAX would overflow an int.
                    j["playerData"]["playeratk"] = kMax;
                    j["playerData"]["playerspd"] = kMax;
                    j["playerData"]["playermaxhp"] = kMax;
                    j["playerData"]["playerhp"] = kMax;
                    j["playerData"]["playerdef"] = kMax;
                    // One below its maximum, so a gain of a single point already reaches it, and a
                    // larger one would pass INT_MAX.
                    j["playerData"]["playerexp"] = kMax - 1;
                    j["playerData"]["playermaxexp"] = kMax;
                    j["skillData"]["skillPoints"] = kMax;
                    for (Json& passive : j["passivesData"]) passive["currentProficiency"] = kMax;
                  },
                  {},
                  [] { EXPECT_EQ(Skills().SkillPoints, kMax); },
                  true},
        RangeCase{"EveryStatAtIntMinimum",
                  [](Json& j) {
                    for (auto& [key, value] : j["playerData"].items())
                      if (value.is_number_integer()) value = kMin;
                  },
                  {"playerData.playeratk"},
                  [] {
                    // The lowest value depends on the member: level and maximum health stop at 1,
                    // attack at 0.
                    EXPECT_EQ(P().playerlevel, 1);
                    EXPECT_EQ(P().playermaxhp, 1);
                    EXPECT_EQ(P().playeratk, 0);
                  }},
        RangeCase{"SkillLevelsAtIntMinimum",
                  [](Json& j) {
                    for (auto& [id, level] : j["skillData"]["skillLevels"].items()) level = kMin;
                  },
                  {"skillData.skillLevels.10003"},
                  [] {
                    // Inside a lambda a failed ASSERT returns only from the lambda, but that is
                    // enough to keep front away from an empty list. The edit set every level, so
                    // it does not matter which skill comes first.
                    ASSERT_FALSE(Skills().EquippedSkills.empty());
                    EXPECT_EQ(Skills().EquippedSkills.front()->Level, 1);
                  }},
        RangeCase{"SkillLevelsAtIntMaximum",
                  [](Json& j) {
                    for (auto& [id, level] : j["skillData"]["skillLevels"].items()) level = kMax;
                  },
                  {"skillData.skillLevels.10003"},
                  [] {
                    ASSERT_FALSE(Skills().EquippedSkills.empty());
                    const auto& skill = *Skills().EquippedSkills.front();
                    // Compared with the skill's own maximum, since skills need not share one.
                    EXPECT_EQ(skill.Level, skill.LevelMax);
                  }},
        RangeCase{"SkillPointsAtIntMinimum",
                  [](Json& j) { j["skillData"]["skillPoints"] = kMin; },
                  {"skillData.skillPoints"},
                  [] { EXPECT_EQ(Skills().SkillPoints, 0); }},
        RangeCase{"PassiveLevelsAtIntMinimum",
                  [](Json& j) {
                    for (Json& passive : j["passivesData"]) {
                      // Level and both proficiency numbers are lowered together, so the fight
                      // meets a passive whose every counter came in at the minimum.
                      passive["currentLevel"] = kMin;
                      passive["currentProficiency"] = kMin;
                      passive["maxProficiency"] = kMin;
                    }
                  },
                  {"passivesData[0].currentLevel"},
                  [] {
                    ASSERT_FALSE(game::PassiveManager::Instance()->PlayerPassives.empty());
                    EXPECT_EQ(FirstPassive().CurrentLevel, 1);
                  }},
        RangeCase{"PassiveLevelsAtIntMaximum",
                  [](Json& j) {
                    for (Json& passive : j["passivesData"]) passive["currentLevel"] = kMax;
                  },
                  {"passivesData[0].currentLevel"},
                  [] {
                    ASSERT_FALSE(game::PassiveManager::Instance()->PlayerPassives.empty());
                    // The row is looked up by the passive's id and may be missing, hence the check
                    // before its maximum is read.
                    const game::PassiveConfigData* row =
                        game::PassiveManager::Instance()->GetPassiveConfig(FirstPassive().PassiveID);
                    ASSERT_TRUE(row);
                    EXPECT_EQ(FirstPassive().CurrentLevel, row->LevelMax);
                  }},
        RangeCase{"CritValuesPastTheFloatRange",
                  [](Json& j) {
                    // A float reaches about 3.4e38, so both values still fit, but doubling either
                    // would give infinity. They are held between 0 and kMaxCritFactor.
                    j["playerData"]["playerdmg"] = -3e38;
                    j["playerData"]["playercri"] = 3e38;
                  },
                  {"playerData.playerdmg"},
                  [] {
                    EXPECT_EQ(P().playerdmg, 0);
                    EXPECT_EQ(P().playercri, game::playerattributes::kMaxCritFactor);
                  }},
        RangeCase{"CostFactorsAndCountsBelowZero",
                  [](Json& j) {
                    // A factor below zero would turn a cost into a gain. It and the minutes are
                    // checked as values, the item's quantity by its warning.
                    j["playerData"]["gatherCostMultiplier"] = -1e30;
                    j["playerData"]["hungerLockRemainingMinutes"] = -5;
                    j["inventoryItems"][0]["quantity"] = -3;
                  },
                  {"inventoryItems[0].quantity"},
                  [] {
                    EXPECT_EQ(P().gatherCostMultiplier, 0);
                    EXPECT_EQ(P().hungerLockRemainingMinutes, 0);
                  }},
        RangeCase{"ClockPastItsRange",
                  [](Json& j) {
                    // Some members go past the top and others below the bottom, so both ends are
                    // tried: the hour goes up to 0 and the minute down to 59.
                    j["timeData"]["Year"] = kMax;
                    j["timeData"]["SeasonDay"] = kMin;
                    j["timeData"]["Hour"] = kMin;
                    j["timeData"]["Min"] = kMax;
                    j["timeData"]["Visibility"] = kMax;
                  },
                  {"timeData.Year", "timeData.SeasonDay", "timeData.Hour", "timeData.Min", "timeData.Visibility"},
                  [] {
                    const game::sceneont& clock = *game::sceneont::Instance();
                    EXPECT_EQ(clock.Year, game::sceneont::kMaxYear);
                    EXPECT_EQ(clock.SeasonDay, 1);
                    EXPECT_EQ(clock.Hour, 0);
                    EXPECT_EQ(clock.Min, 59);
                    EXPECT_EQ(clock.Visibility, 100);
                  }}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The counterpart of the cases above: a save the game has just written gives no warning, so those
// warnings come from the edits.
TEST_F(SaveRecoveryTest, ASaveInRangeLoadsWithoutARangeWarning) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "存档数值超出范围"));
  EXPECT_FALSE(Has(Messages(), "超出范围"));
}

// A name from a save: what the save holds, and the name the loaded run shows.
struct NameCase {
  const char* name;
  std::string saved;
  std::string cleaned;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SavedNameTest : public SaveRecoveryTest, public ::testing::WithParamInterface<NameCase> {};

// The name goes through the file and the load, and then straight into CleanName. Both must give
// the same result, so the two ways in cannot drift apart.
TEST_P(SavedNameTest, IsCleanedLikeATypedName) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  EditSave([](Json& j) { j["playerData"]["playername"] = GetParam().saved; });
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Player().playername, GetParam().cleaned);
  EXPECT_EQ(game::running::CleanName(GetParam().saved), GetParam().cleaned);  // as if typed
}

// Cleaning drops characters and does not interpret sequences: of the escape sequence only the
// escape itself goes, and [31m stays as text. Length is counted in characters, not bytes: fourteen
// are cut to twelve. Spaces alone do not make a name, so a text with nothing visible becomes 无.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedNameTest,
    ::testing::Values(NameCase{"Plain", "阿明", "阿明"}, NameCase{"ControlCharacters", "阿\n明\t\x1b[31m", "阿明[31m"},
                      NameCase{"BidiOverrides", "\u202E阿明\u202C\u2066x\u2069", "阿明x"},
                      NameCase{"ByteOrderMarksAndZeroWidth", "\uFEFF阿\u200B明\u200D\u2060", "阿明"},
                      NameCase{"LongerThanTwelve", "一二三四五六七八九十壹贰叁肆", "一二三四五六七八九十壹贰"},
                      NameCase{"NothingVisible", "\u200B\u3000 \u202E\n", "无"},
                      NameCase{"FourMegabytes", std::string(4u << 20, 'a'), "aaaaaaaaaaaa"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(SaveRecoveryTest, ALongNameIsClippedOnTheBattlePanel) {
  MakeRun();
  Player().playername = "一二三四五六七八九十壹贰叁肆";  // set directly, past the typed limit
  game::BattleDataTransfer::CurrentEnemy = game::EnemyDataManager::GetEnemyByName("灰背狼");
  engine::SceneManager::LoadScene("Battle Page");
  Frame();
  auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
  ASSERT_TRUE(bm && bm->playerNameText);
  // Eleven characters and the ellipsis make twelve. The panel shortens the name by itself and does
  // not rely on the name having been cleaned before.
  EXPECT_EQ(bm->playerNameText->text(), "一二三四五六七八九十壹…");
}

// No load happens here, so the save itself has to notice that the file it is about to replace
// cannot be read. The first run is in the backup and the second in the main file when it is
// damaged; the third save sets the damaged text aside and leaves the first run as the backup.
TEST_F(SaveRecoveryTest, TheBackupOutlivesADamagedMainFileAndANewSave) {
  MakeRun("第一次");
  ASSERT_TRUE(Manager().SaveGame());
  Player().playername = "第二次";
  ASSERT_TRUE(Manager().SaveGame());
  const std::string good = FileText(GameSaveManager::BACKUP_FILE_NAME);  // the first save
  Damage();
  const std::string damaged = FileText();
  Player().playername = "第三次";
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(GameSaveManager::BACKUP_FILE_NAME), good);
  // Nor is the damaged file lost: it is kept aside, and the player is told where.
  EXPECT_EQ(FileText("gamesave.unreadable.json"), damaged);
  EXPECT_EQ(Manager().LastMessage(), "游戏已保存！之前的存档没有被读取，已改名为 gamesave.unreadable.json 保留在存档旁边。");

  // The next save, over a good main file, moves the backup on again.
  const std::string third = FileText();
  // The main file is now the third run and reads well, so it becomes the backup.
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(GameSaveManager::BACKUP_FILE_NAME), third);
}

TEST_F(SaveRecoveryTest, ADamagedMainFileLoadsTheGoodBackupWithAMessage) {
  MakeRun("备份里的");
  ASSERT_TRUE(Manager().SaveGame());
  // The same run saved again, so that there is a backup to fall back on.
  ASSERT_TRUE(Manager().SaveGame());
  Damage();
  const std::string damaged = FileText();
  // Differs from the saved name, so the check below cannot pass merely because the run was left as
  // it was.
  Player().playername = "当前";
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "存档解析失败！"));
  EXPECT_EQ(Player().playername, "备份里的");
  EXPECT_TRUE(Has(Messages(), "存档已损坏，无法读取（文件内容残缺或不是存档），已读取备份存档")) << Messages();
  EXPECT_EQ(FileText(), damaged);  // the damaged file is left as it is
}

// With nothing left to load, the message must name both files and the run must stay as it was,
// which the unsaved name shows.
TEST_F(SaveRecoveryTest, WhenBothFilesAreDamagedTheRefusalSaysSoAndNothingChanges) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  ASSERT_TRUE(Manager().SaveGame());
  Damage();
  Damage(GameSaveManager::BACKUP_FILE_NAME);
  Player().playername = "当前";
  EXPECT_FALSE(Manager().LoadGame());
  EXPECT_EQ(Player().playername, "当前");
  EXPECT_TRUE(Has(Manager().LastMessage(), "存档已损坏")) << Manager().LastMessage();
  EXPECT_TRUE(Has(Manager().LastMessage(), "备份存档也已损坏")) << Manager().LastMessage();
  EXPECT_TRUE(Has(Manager().LastMessage(), "当前进度未改变。"));
}

// A file that may not be opened could be perfectly good, so the message must speak of access and
// not of damage.
TEST_F(SaveRecoveryTest, AFileWithoutReadPermissionIsUnreadableNotDamaged) {
  MakeRun("备份里的");
  ASSERT_TRUE(Manager().SaveGame());
  ASSERT_TRUE(Manager().SaveGame());
  const fs::path main = GameSaveManager::SavePath();
  fs::permissions(main, fs::perms::none);
  fs::permissions(engine::Storage::PathOf(GameSaveManager::BACKUP_FILE_NAME), fs::perms::none);
  // Others may pass through the folder but not list it. The refusal then comes from the files' own
  // permissions and not from the folder.
  fs::permissions(engine::Storage::Root(), fs::perms::owner_all | fs::perms::others_exec);
  Player().playername = "当前";
  bool loaded;
  {
    // The inner braces end this object's life before the permissions are put back and the checks
    // run.
    AsNobody nobody;
    loaded = Manager().LoadGame();
  }
  fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(Has(Manager().LastMessage(), "存档无法读取（没有访问权限")) << Manager().LastMessage();
  EXPECT_FALSE(Has(Manager().LastMessage(), "损坏"));
  EXPECT_EQ(Player().playername, "当前");
}

TEST_F(SaveRecoveryTest, AFileSizeLimitFailsTheSaveWithItsMessage) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  const std::string saved = FileText();
  // Only the soft limit is lowered. The hard one stays, so the process may raise the soft one
  // again afterwards.
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit tiny = previous;
  // 64 bytes, far less than a save needs, so the write fails partway.
  tiny.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  bool ok = Manager().SaveGame();  // without care the size signal would end the program here
  ::setrlimit(RLIMIT_FSIZE, &previous);
  // Checked after the limit is restored, so that the limit cannot also cut short what the test
  // itself writes.
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Has(Manager().LastMessage(), "保存失败！")) << Manager().LastMessage();
  EXPECT_TRUE(Has(Manager().LastMessage(), "文件超过大小限制")) << Manager().LastMessage();
  // The half-written text never took the place of the old save.
  EXPECT_EQ(FileText(), saved);
}

TEST_F(SaveRecoveryTest, ABackupThatCannotBeWrittenIsToldWithTheSave) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  // A folder in the backup's place: the backup cannot replace it.
  fs::create_directories(engine::Storage::PathOf(GameSaveManager::BACKUP_FILE_NAME) + "/x");
  // Succeeds although the backup failed: the new save is on disk, and the missing backup is told
  // in the message instead.
  EXPECT_TRUE(Manager().SaveGame());
  EXPECT_TRUE(Has(Manager().LastMessage(), "游戏已保存，但之前的存档未能备份")) << Manager().LastMessage();
  // The folder is not empty, so plain remove would fail. Left in place, it would block later
  // backups.
  fs::remove_all(engine::Storage::PathOf(GameSaveManager::BACKUP_FILE_NAME));
}

TEST_F(SaveRecoveryTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextSave) {
  MakeRun();
  // The save file's full name, a random-looking middle and .tmp: the form by which the save knows
  // its own leftovers. The second file has the same middle and ending, and only the name in front
  // differs.
  const std::string stray = GameSaveManager::SavePath() + ".Ab12Cd.tmp";
  const std::string other = engine::Storage::PathOf("store_account.json.Ab12Cd.tmp");
  // Nothing has been saved yet in this test, so the folder may not exist.
  fs::create_directories(engine::Storage::Root());
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the save begins.
  std::ofstream(stray) << "{\"playerData\"";
  std::ofstream(other) << "x";
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_FALSE(fs::exists(stray));
  EXPECT_TRUE(fs::exists(other));  // another file's write is not this save's business
  // Has to go before the loop below, which accepts no .tmp file in the folder, whether a leftover
  // or one from the save just made.
  fs::remove(other);
  for (const auto& entry : fs::directory_iterator(engine::Storage::Root()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A data table damaged into extreme numbers of the right type: every integer and every fraction
// set to one value, but for the ids, so that the rows still meet the rest of the game.
struct TableCase {
  const char* name;
  const char* table;
  // The value for every whole number in the table; fraction is the one for every number stored as
  // a float.
  long long integer;
  double fraction;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class DamagedTableTest : public SaveRecoveryTest, public ::testing::WithParamInterface<TableCase> {
 protected:
  // The damaged table must not outlive the test in the catalogues read from it.
  void TearDown() override {
    // The override goes first, so anything read again once the objects are cleared comes from the
    // real table. The base class's own clean-up comes last.
    engine::Resources::ClearOverrides();
    Manager().ClearAllPersistentObjects();
    SaveRecoveryTest::TearDown();
  }
  // The Enemy names are here because they refer to rows of other tables. Changed like the rest,
  // they would point to nothing, and the fight would try far fewer effects.
  static bool IsId(const std::string& key) {
    for (const char* id : {"ID", "id", "EnemyTalent", "EnemyInherentPassivity", "EnemyPassive", "EnemySkill"})
      if (key == id) return true;
    return false;
  }
  // Walks the whole tree and replaces numbers by how they are written: 1 takes the integer and 1.0
  // the fraction. Texts, booleans and nulls stay. An id key is skipped with everything under it,
  // so a list of ids stays whole as well.
  static void SetEvery(Json& json, const TableCase& c) {
    if (json.is_number_integer()) {
      json = c.integer;
    } else if (json.is_number_float()) {
      json = c.fraction;
    } else if (json.is_array()) {
      for (Json& element : json) SetEvery(element, c);
    } else if (json.is_object()) {
      for (auto& [key, value] : json.items())
        if (!IsId(key)) SetEvery(value, c);
    }
  }
};

// The run is saved while the table is still good, and the damage comes between the save and the
// load. The load and the fight therefore meet an ordinary save with a damaged table, the reverse
// of the range tests.
TEST_P(DamagedTableTest, IsFoughtWithoutFault) {
  MakeRun();
  // Thirteen ids, 10004, 10007 and so on up to 10040, so that the fight goes through many kinds of
  // skill.
  for (int id = 10004; id <= 10040; id += 3) Skills().GainNewSkill(id);
  ASSERT_TRUE(Manager().SaveGame());
  std::optional<std::string> text = engine::Resources::LoadText(GetParam().table);
  ASSERT_TRUE(text);
  Json table = Json::parse(*text);
  SetEvery(table, GetParam());
  engine::Resources::SetOverride(GetParam().table, table.dump());
  LoadAndFight();
}

// Each table is tried at both ends. 3e38 still fits a float, but adding two of them does not, so
// sums and products in the fight can reach infinity.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTableTest,
                         ::testing::Values(TableCase{"EnemiesAtIntMaximum", "EnemyAttributeTable", INT_MAX, 3e38},
                                           TableCase{"EnemiesAtIntMinimum", "EnemyAttributeTable", INT_MIN, -3e38},
                                           TableCase{"SkillsAtIntMaximum", "SkillTable", INT_MAX, 3e38},
                                           TableCase{"SkillsAtIntMinimum", "SkillTable", INT_MIN, -3e38},
                                           TableCase{"PassivesAtIntMaximum", "Passivetable", INT_MAX, 3e38},
                                           TableCase{"PassivesAtIntMinimum", "Passivetable", INT_MIN, -3e38},
                                           TableCase{"StatusesAtIntMaximum", "StatusTable", INT_MAX, 3e38},
                                           TableCase{"StatusesAtIntMinimum", "StatusTable", INT_MIN, -3e38},
                                           TableCase{"ItemsAtIntMaximum", "Item", INT_MAX, 3e38},
                                           TableCase{"ItemsAtIntMinimum", "Item", INT_MIN, -3e38}),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
