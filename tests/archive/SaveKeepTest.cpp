/*
 * Makes runs, saves them, spoils the main file or a data table, then loads and saves again,
 * comparing the main file, the backup and the file set aside as whole texts. Most tests save twice
 * first, because the second save is what puts a backup on disk. The run, the message log and the
 * data tables are reached through global objects, so the order of steps matters: whether a load or
 * a cleared run comes before the next save decides what that save does with the old main file.
 * Several tests end with one more save to show that the usual backup rule has resumed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive/SaveFixture.h"
#include "engine/Resources.h"

// No save loses what it held: not to a table that does not read, not to the backup rule, not to
// what the load corrects.
namespace {

using namespace savetest;

constexpr const char* kBackup = GameSaveManager::BACKUP_FILE_NAME;
// Spelled out here, unlike the backup's name, because the player's messages quote the same file
// name; renaming the file must change both.
constexpr const char* kAside = "gamesave.unreadable.json";

// The whole log as one text, so a test can look for a line and also count how often it stands
// there.
std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The helpers are static and work on the global manager, the running game and the files on disk,
// so they keep no state between calls.
class SaveKeepTest : public SaveGameTest {
 protected:
  // The main file, changed by edit and written back; returns the text written.
  static std::string EditSave(const std::function<void(Json&)>& edit) {
    Json root = Json::parse(FileText());
    edit(root);
    const std::string text = root.dump(2);
    // EXPECT and not ASSERT, since a fatal check returns without a value and this function must
    // return the text. A failed write is reported and the test goes on.
    EXPECT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, text));
    return text;
  }
  // The fixture's run saved as name, then saved again as the next name: the first save is the
  // backup. Returns the backup's text.
  static std::string SaveTwice(const std::string& first, const std::string& second) {
    // After the call the main file holds the run named second and the backup the run named first.
    // The first save finds no older file to move on, so without the second save there would be no
    // backup to read. Give two different names when a test must tell which file was loaded.
    MakeRun(first);
    EXPECT_TRUE(Manager().SaveGame());
    Player().playername = second;
    EXPECT_TRUE(Manager().SaveGame());
    return FileText(kBackup);
  }
};

// --- A table that does not read ---

struct TableCase {
  // Becomes part of the test's name through the generator below, so it must be unique and made of
  // ASCII letters, digits or underscores.
  const char* name;
  const char* resource;  // the table made unreadable; none: the whole data folder is missing
  // Texts the refusal must contain, one for each table that failed to read.
  std::vector<std::string> told;
};

// gtest finds this by the argument's type, in the same namespace, and prints the case by name
// instead of dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in as a second base because the fixture is already a gtest test;
// TestWithParam would bring in that base twice.
class BrokenTableTest : public SaveKeepTest, public ::testing::WithParamInterface<TableCase> {};

// The refused load must change neither the run nor the two files. The same load is then repeated
// with good tables, which shows that the first refusal came from the tables and cost nothing.
TEST_P(BrokenTableTest, RefusesTheLoadNamingTheTableAndLeavesEveryRecordInTheFiles) {
  const std::string backup = SaveTwice("存档里的", "存档里的");
  const std::string main = FileText();
  // Set in the running game and not saved. If the refused load had taken anything from either
  // file, this name would have been replaced by the saved one.
  Player().playername = "当前";

  // Read before SetRoot changes it, since it is needed to put the folder back.
  const std::string root = engine::Resources::Root();
  if (GetParam().resource)
    engine::Resources::SetOverride(GetParam().resource, "这不是JSON {");
  else
    engine::Resources::SetRoot("/nonexistent-survival-rpg-resources");
  // The result and the message are copied first and checked only after the tables are restored, so
  // no failing check can leave a broken table behind for the next test.
  const bool loaded = Manager().LoadGame();
  const std::string told = Manager().LastMessage();
  engine::Resources::ClearOverrides();
  engine::Resources::SetRoot(root);

  EXPECT_FALSE(loaded);
  for (const std::string& table : GetParam().told) EXPECT_TRUE(Has(told, table)) << told;
  EXPECT_TRUE(Has(told, "当前进度未改变。")) << told;
  EXPECT_EQ(Player().playername, "当前");
  EXPECT_EQ(FileText(), main);
  EXPECT_EQ(FileText(kBackup), backup);

  // With the tables back, the file gives every record back.
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Player().playername, "存档里的");
  // These figures are those of the fixture's run. Talents, items, skills and titles are each
  // counted because each depends on one of the four tables broken above: a record dropped during
  // the refused load would show here.
  EXPECT_EQ(Player().playerTalents.size(), 2u);
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemTypesCount(), 2);
  const game::SkillManager& skills = *game::SkillManager::Instance();
  // Both lists are added up, so the check asks whether a skill was lost and not whether it is
  // carried.
  EXPECT_EQ(skills.EquippedSkills.size() + skills.UnEquippedSkills.size(), 3u);
  const game::TitleData* worn = game::TitleManager::Instance()->GetEquippedTitle();
  ASSERT_TRUE(worn);
  EXPECT_EQ(worn->ID, 2);
}

// The first four cases break one table and expect that table to be named. The last has a null
// resource, which moves the whole data root, and expects all four tables in a single message.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenTableTest,
    ::testing::Values(TableCase{"Items", "Item", {"物品表 Item.json"}},
                      TableCase{"Skills", "SkillTable", {"技能表 SkillTable.json"}},
                      TableCase{"Talents", "TalentTree", {"天赋表 TalentTree.json"}},
                      TableCase{"Titles", "TitleCollection", {"称号表 TitleCollection.json"}},
                      TableCase{"DataFolderMissing",
                                nullptr,
                                {"物品表 Item.json", "技能表 SkillTable.json", "天赋表 TalentTree.json",
                                 "称号表 TitleCollection.json"}}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// --- A newer main file that was not loaded ---

struct NewerCase {
  // The two flags combine into four cases: how the main file is spoiled, and what the player does
  // before saving again.
  const char* name;
  bool wrongType;  // else a member is missing
  bool newGame;    // else the backup is loaded
};

void PrintTo(const NewerCase& c, std::ostream* os) { *os << c.name; }

class NewerMainTest : public SaveKeepTest, public ::testing::WithParamInterface<NewerCase> {};

// The main file stays valid JSON but cannot be taken as it is, while the backup is whole. Whether
// the player goes on from the backup or starts anew, the next save must neither overwrite the
// newer file nor let it replace the backup.
TEST_P(NewerMainTest, IsKeptAsideAndTheMessageLogSaysWhere) {
  MakeRun("三级");
  Player().playerlevel = 3;
  ASSERT_TRUE(Manager().SaveGame());
  ASSERT_TRUE(Manager().SaveGame());
  const std::string backup = FileText(kBackup);
  // Level 7 marks the spoiled file, against level 3 in both earlier saves, so the level after the
  // load tells which file was read.
  const std::string newer = EditSave([](Json& j) {
    j["playerData"]["playerlevel"] = 7;
    if (GetParam().wrongType)
      j["playerData"]["playerhp"] = "满";
    else
      j["playerData"].erase("playerhp");
  });

  if (GetParam().newGame) {
    // A new game begun without any load: the main file on disk was never read into this run.
    Manager().ClearAllPersistentObjects();
    MakeRun("新角色");
  } else {
    ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
    // 3 and not 7, so the backup was read although the main file is newer and parses.
    EXPECT_EQ(Player().playerlevel, 3);
    EXPECT_TRUE(Has(Messages(), "已读取备份存档（上一次的存档）。")) << Messages();
  }
  ASSERT_TRUE(Manager().SaveGame()) << Manager().LastMessage();
  // Compared as a whole text: the file is moved aside as it was, with its hole or wrong type still
  // in it.
  EXPECT_EQ(FileText(kAside), newer);
  EXPECT_TRUE(Has(Messages(), "游戏已保存！之前的存档没有被读取，已改名为 gamesave.unreadable.json 保留在存档旁边。"))
      << Messages();
  EXPECT_EQ(FileText(kBackup), backup);

  // The file now holds what this run wrote: the next save moves the backup on as usual.
  const std::string written = FileText();
  // After the save above the main file is this run's own, so this one may move it to the backup.
  // The file set aside must not be touched by a save that had nothing to set aside.
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(kBackup), written);
  EXPECT_EQ(FileText(kAside), newer);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewerMainTest,
                         ::testing::Values(NewerCase{"HoleThenBackupLoaded", false, false},
                                           NewerCase{"WrongTypeThenBackupLoaded", true, false},
                                           NewerCase{"HoleThenNewGame", false, true},
                                           NewerCase{"WrongTypeThenNewGame", true, true}),
                         [](const ::testing::TestParamInfo<NewerCase>& info) { return std::string(info.param.name); });

// Here neither file is whole, so the backup has no advantage and the newer file is loaded with its
// gap filled in. In the tests above the whole backup was preferred to a newer file with a hole.
TEST_F(SaveKeepTest, WhenBothFilesLackMembersTheNewerOneIsLoadedAndTheOlderStaysTheBackup) {
  SaveTwice("旧的", "新的");
  EditSave([](Json& j) { j["playerData"].erase("playeratk"); });
  Json backup = Json::parse(FileText(kBackup));
  // A different member than in the main file, so each file has a gap of its own. The backup is
  // written directly because EditSave changes the main file alone.
  backup["playerData"].erase("playerdef");
  const std::string older = backup.dump(2);
  ASSERT_TRUE(engine::Storage::WriteAtomic(kBackup, older));

  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Player().playername, "新的");
  EXPECT_FALSE(Has(Messages(), "已读取备份存档")) << Messages();
  EXPECT_TRUE(Has(Messages(), "已按默认值补上。")) << Messages();
  ASSERT_TRUE(Manager().SaveGame());
  // The main file that was loaded lacked a member, so it is not moved on to the backup, even
  // though the backup has a gap too.
  EXPECT_EQ(FileText(kBackup), older);
  EXPECT_FALSE(engine::Storage::Exists(kAside));  // the loaded file lives on in the run
}

// --- The backup is only ever a save as the game wrote it ---

struct CorrectionCase {
  const char* name;
  // Must leave a file the load corrects and accepts. An edit that sends the load to the backup
  // fails the test early.
  std::function<void(Json&)> edit;
};

void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << c.name; }

class LoadCorrectionTest : public SaveKeepTest, public ::testing::WithParamInterface<CorrectionCase> {};

// Follows the main file through three texts: the edited one, the one saved after the load, and the
// one saved after that. The first must never reach the backup; the second must.
TEST_P(LoadCorrectionTest, TheCorrectedFileNeverBecomesTheBackup) {
  const std::string good = SaveTwice("上一次", "这一次");
  const std::string corrected = EditSave(GetParam().edit);
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  // Makes sure the edited main file was the one loaded. Had the backup been read, the checks below
  // would be about another rule.
  ASSERT_FALSE(Has(Messages(), "已读取备份存档")) << Messages();

  ASSERT_TRUE(Manager().SaveGame()) << Manager().LastMessage();
  EXPECT_EQ(FileText(kBackup), good);
  EXPECT_NE(FileText(), corrected);
  // Nothing is set aside, because the run being saved came from that very file.
  EXPECT_FALSE(engine::Storage::Exists(kAside));
  // What this save wrote is the game's own: the next save takes it as the backup.
  const std::string written = FileText();
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(kBackup), written);
}

// The edits keep the members present and of the right type, so the load has values to correct and
// no reason to turn to the backup. They cover numbers, names, repeats, unknown ids and an overlong
// log line of 200000 letters between two short ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCorrectionTest,
    ::testing::Values(
        CorrectionCase{"NumberHeldToItsRange", [](Json& j) { j["playerData"]["playermaxhp"] = -4; }},
        CorrectionCase{"NameCleaned", [](Json& j) { j["playerData"]["playername"] = "这\u200B一次"; }},
        CorrectionCase{"RepeatsMerged", [](Json& j) { j["playerData"]["talentIDs"].push_back(40002); }},
        CorrectionCase{"SkillLevelPastItsMost", [](Json& j) { j["skillData"]["skillLevels"]["10003"] = 999; }},
        CorrectionCase{"PassiveLevelPastItsMost", [](Json& j) { j["passivesData"][0]["currentLevel"] = 999; }},
        CorrectionCase{"BackpackPastItsCapacity",
                       [](Json& j) { j["inventoryItems"] = Json::array({{{"itemId", 90001}, {"quantity", 120}}}); }},
        CorrectionCase{"UnknownItem",
                       [](Json& j) { j["inventoryItems"].push_back({{"itemId", 12345678}, {"quantity", 1}}); }},
        CorrectionCase{"UnknownSkill", [](Json& j) { j["skillData"]["unEquippedSkillIDs"].push_back(424242); }},
        CorrectionCase{"UnknownTalent", [](Json& j) { j["playerData"]["talentIDs"].push_back(1); }},
        CorrectionCase{"UnknownWornTitle",
                       [](Json& j) {
                         // The unknown id is also listed as unlocked, so the worn title agrees
                         // with that list and is wrong only because no such title exists.
                         j["titleData"]["unlockedTitleIDs"].push_back(424242);
                         j["titleData"]["equippedTitleID"] = 424242;
                       }},
        CorrectionCase{"NothingCarried",
                       [](Json& j) {
                         // The list is set whole and the equipped one emptied, so no skill stands
                         // in both. What is left to correct is that no skill is carried.
                         j["skillData"]["unEquippedSkillIDs"] = Json::array({10001, 10002, 10003});
                         j["skillData"]["equippedSkillIDs"] = Json::array();
                       }},
        CorrectionCase{"LongLogLine",
                       [](Json& j) { j["informationMessages"] = "前\n" + std::string(200000, 'x') + "\n后"; }},
        CorrectionCase{"UnknownRace", [](Json& j) { j["playerData"]["playerrace"] = "不存在的种族"; }},
        CorrectionCase{"UnknownPlace", [](Json& j) { j["timeData"]["Environment"] = "无名之地"; }}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) { return std::string(info.param.name); });

// A corrected file left for a new game holds a run the new one does not: it is kept aside, and the
// backup stays the last good save.
TEST_F(SaveKeepTest, ACorrectedFileLeftForANewGameIsKeptAsideNotMadeTheBackup) {
  const std::string good = SaveTwice("上一次", "这一次");
  const std::string corrected = EditSave([](Json& j) { j["skillData"]["skillLevels"]["10003"] = 999; });
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  // The load had tied the run to the file; clearing it breaks that tie. Without this step the save
  // would replace the corrected file and set nothing aside, as in the test above.
  Manager().ClearAllPersistentObjects();
  MakeRun("新角色");
  ASSERT_TRUE(Manager().SaveGame()) << Manager().LastMessage();
  EXPECT_EQ(FileText(kBackup), good);
  EXPECT_EQ(FileText(kAside), corrected);
  // Differs from the message for a file that was not read: this one was read, but with
  // corrections.
  EXPECT_TRUE(Has(Messages(), "游戏已保存！之前的存档读取时有内容被修正，已改名为 gamesave.unreadable.json 保留在存档旁边。"))
      << Messages();
}

// --- What the player reads of a load ---

struct ToldCase {
  const char* name;
  std::function<void(Json&)> edit;
  std::string told;    // a line of the message log
  std::string untold;  // a text the message log must not hold
  // Runs after the load for what the log cannot show. The empty default lets a case leave it out.
  std::function<void()> check = [] {};
};

void PrintTo(const ToldCase& c, std::ostream* os) { *os << c.name; }

class LoadToldTest : public SaveKeepTest, public ::testing::WithParamInterface<ToldCase> {};

TEST_P(LoadToldTest, TheMessageLogTellsWhatTheLoadChangedOnce) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  EditSave(GetParam().edit);
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  const std::string messages = Messages();
  EXPECT_TRUE(Has(messages, GetParam().told)) << messages;
  // The first and the last place found are the same when the line stands there once. Both would
  // also agree if it were missing, which the check before this one rules out.
  EXPECT_EQ(messages.find(GetParam().told), messages.rfind(GetParam().told)) << messages;
  // An empty text is found in any string, so without this guard the check below would fail for it.
  if (!GetParam().untold.empty()) {
    EXPECT_FALSE(Has(messages, GetParam().untold)) << messages;
  }
  GetParam().check();
}

// The forbidden texts keep the causes apart: a missing day must not be told as out of range, nor a
// row without an id as an item that no longer exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadToldTest,
    ::testing::Values(
        ToldCase{"CleanedName", [](Json& j) { j["playerData"]["playername"] = "阿\u202E明"; },
                 "存档中的名字含有不能显示的字符或过长，已整理为「阿明」。", ""},
        ToldCase{"MergedRepeats",
                 [](Json& j) {
                   j["playerData"]["talentIDs"].push_back(40002);
                   j["inventoryItems"].push_back({{"itemId", 90001}, {"quantity", 1}});
                 },
                 "存档中有 1 个重复的天赋，已合并。", "",
                 [] {
                   EXPECT_TRUE(Has(Messages(), "存档中有 1 个重复的物品行，已合并。"));
                   // Merging adds the quantities: the fixture's 2 and the repeated row's 1 make 3.
                   EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90001), 3);
                 }},
        ToldCase{"MissingSeasonDay", [](Json& j) { j["timeData"].erase("SeasonDay"); },
                 "存档中缺少季节中的日子，已按默认值补上。", "超出范围",
                 [] { EXPECT_EQ(game::sceneont::Instance()->SeasonDay, 10); }},  // the start's
        ToldCase{"ItemRowWithoutId", [](Json& j) { j["inventoryItems"][0].erase("itemId"); }, "存档中缺少背包物品的编号",
                 "已不存在", [] { EXPECT_EQ(game::ItemStorage::Instance()->GetItemTypesCount(), 1); }},
        ToldCase{"UnknownRace", [](Json& j) { j["playerData"]["playerrace"] = "不存在的种族"; },
                 "存档中的种族「不存在的种族」不存在，已改为「哥布林」。", "",
                 [] { EXPECT_EQ(game::running::Instance()->player->playerrace, "哥布林"); }},
        ToldCase{"UnknownPlace",
                 [](Json& j) {
                   // A region other than the expected one, so the check can tell whether it was
                   // changed along with the unknown place.
                   j["timeData"]["Location"] = "维瑟瑞亚北部";
                   j["timeData"]["Environment"] = "无名之地";
                 },
                 "存档中的所在区域「无名之地」不存在，已改为「溪谷密林」。", "",
                 [] {
                   // The region follows the place that was put in, and the saved one is dropped,
                   // so the two still belong together.
                   EXPECT_EQ(game::sceneont::Instance()->Location, "维瑟瑞亚中部");
                   EXPECT_EQ(game::sceneont::Instance()->Environment, "溪谷密林");
                 }}),
    [](const ::testing::TestParamInfo<ToldCase>& info) { return std::string(info.param.name); });

}  // namespace
