/*
 * Checks the save manager from end to end: what goes into the file, what a load restores, and what
 * happens when writing or reading fails. The usual path is MakeRun, SaveGame, a change to the run
 * or to the file's JSON, LoadGame, and then a look at the run, the log and the player's messages.
 * Files are spoiled through Storage, past the manager, so a test decides exactly what the load
 * will find. Destroyed objects are looked for only after a Frame, and a Ref to an object tells
 * whether it is gone.
 */
#include "archive/SaveFixture.h"

namespace {

using namespace savetest;

TEST_F(SaveGameTest, ALoadBringsBackEverySavedRecordIntoFreshObjects) {
  MakeRun();
  const std::string before = Capture();
  // The Ref is taken before the load, because afterwards Instance() answers with the new object
  // and the old one could no longer be asked about.
  engine::Ref<game::running> oldRun(game::running::Instance());
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(Manager().LastMessage(), "游戏已保存！");

  ChangeRun();
  // Without a real difference here, a load that did nothing would pass the comparison below.
  ASSERT_NE(Capture(), before);
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "存档加载成功！"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "强制重新创建单例: running"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "物品恢复完成，成功 2/2 种"));
  Frame();
  EXPECT_FALSE(oldRun);  // the old run's objects are gone
  // The load adds its own line to the restored log, so the run cannot equal the saved text as it
  // stands; AfterLoad turns the saved text into the one to expect.
  EXPECT_EQ(Capture(), testsupport::AfterLoad(before));
  EXPECT_FALSE(Player().hasEcdysisTriggered);  // not saved: the fresh player's value
  EXPECT_EQ(Player().playerTalents.size(), 2u);
  ASSERT_EQ(game::SkillManager::Instance()->UnEquippedSkills.size(), 1u);
  EXPECT_EQ(game::SkillManager::Instance()->UnEquippedSkills.front()->ID, 10001);  // the starter skill
}

// A load tells the home log what was loaded: the game day and time and the place of the save, after
// the saved log.
TEST_F(SaveGameTest, ALoadEndsTheRestoredLogWithTheDayAndPlaceItLoaded) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  ChangeRun();
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  // The line that SaveGame shows is missing from the restored log, since the records are captured
  // before that line is added. The time is the 9:00 start plus the 125 minutes of MakeRun.
  EXPECT_EQ(game::Information::Instance()->GetAllMessages(),
            "第一行\n第二行\n已读取存档：生命纪元730年 夏 第10天 11:05，所在地：维瑟瑞亚中部，环境：岛中心冻湖。");
  EXPECT_EQ(Manager().LastMessage(), "存档加载成功！");
}

// Pins the file's layout: the order and names of the records, the indentation, and how numbers and
// Chinese text are written. A change that breaks this test also changes what existing files look
// like to the loader.
TEST_F(SaveGameTest, TheFileHasTheRecordsInOrderWithPlainNumbersAndText) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  const std::string text = FileText();
  Json root = Json::parse(text);
  std::vector<std::string> keys;
  // Json keeps its keys sorted by name, so the order in the file can be seen only by parsing the
  // text a second time as ordered_json.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"playerData", "inventoryItems", "skillData", "passivesData", "titleData",
                                            "timeData", "informationMessages"}));
  EXPECT_NE(text.find("\n  \"playerData\": {\n    \"playername\": \"阿明\""), std::string::npos);
  // The member is a float. Widened to double without care, 0.05f would be written as
  // 0.05000000074505806, so the raw text is searched rather than the parsed value.
  EXPECT_NE(text.find("\"playercri\": 0.05,"), std::string::npos);
  EXPECT_NE(text.find("\"gatherCostMultiplier\": 0.5,"), std::string::npos);
  // A whole number held in a float keeps its decimal part in the file: 1.0, not 1.
  EXPECT_NE(text.find("\"exploreCostMultiplier\": 1.0,"), std::string::npos);
  EXPECT_EQ(root["playerData"]["talentIDs"], Json({40002, 40001}));
  EXPECT_EQ(root["inventoryItems"][0], Json({{"itemId", 90003}, {"quantity", 5}}));
  // Levels are keyed by the skill id as text, because JSON object keys are strings.
  EXPECT_EQ(root["skillData"]["skillLevels"]["10003"], 3);
  EXPECT_EQ(root["skillData"]["unEquippedSkillIDs"], Json({10001}));
  EXPECT_EQ(root["titleData"]["equippedTitleID"], 2);
  EXPECT_EQ(root["passivesData"][1]["currentProficiency"], 4);
  EXPECT_EQ(root["timeData"]["Environment"], "岛中心冻湖");
  EXPECT_EQ(root["informationMessages"], "第一行\n第二行");
}

// The second save has to move the first file to the backup byte for byte before the new one takes
// its place. The load then shows that the main file is preferred while it is good.
TEST_F(SaveGameTest, SavingAgainKeepsThePreviousSaveAsTheBackupAndTheLoadTakesTheLatest) {
  MakeRun("第一次");
  ASSERT_TRUE(Manager().SaveGame());
  const std::string first = FileText();
  Player().playername = "第二次";
  ASSERT_TRUE(Manager().SaveGame());
  EXPECT_EQ(FileText(GameSaveManager::BACKUP_FILE_NAME), first);
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Player().playername, "第二次");
}

TEST_F(SaveGameTest, AFailedWriteTellsThePlayerAndLeavesTheOldSave) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  const std::string saved = FileText();
  const std::string root = engine::Storage::Root();
  // A private folder that cannot be made: its parent is a plain file.
  const std::string blocker = root + "/blocker";
  // A folder cannot be made below a plain file, and this holds for root too, so the failure does
  // not depend on the user who runs the tests.
  std::ofstream(blocker) << "x";
  engine::Storage::SetRoot(blocker + "/data");
  engine::LogCapture log;
  bool ok = Manager().SaveGame();
  // The root is put back before the first check, so the checks and the later teardown see the real
  // folder even when an expectation fails.
  engine::Storage::SetRoot(root);
  std::filesystem::remove(blocker);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "游戏保存失败"));
  EXPECT_FALSE(log.Contains(LogLevel::Info, "游戏已保存至"));
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("保存失败！"), std::string::npos);
  // When the first and the last place of the text are the same, it occurs no more than once, so
  // the failed save did not claim success.
  EXPECT_EQ(game::Information::Instance()->GetAllMessages().find("游戏已保存！"),
            game::Information::Instance()->GetAllMessages().rfind("游戏已保存！"));  // only the first save's line
  EXPECT_EQ(FileText(), saved);
}

TEST_F(SaveGameTest, AMissingFileChangesNothing) {
  MakeRun();
  engine::Ref<game::running> run(game::running::Instance());
  engine::LogCapture log;
  EXPECT_FALSE(Manager().LoadGame());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "存档文件不存在！"));
  // Destruction shows only after a frame, so the run is given one before the test concludes that
  // it was left alone.
  Frame();
  EXPECT_TRUE(run);
  EXPECT_EQ(Player().playername, "阿明");
}

// A broken save: a valid one changed at one place (or a text that is no save at all).
struct BrokenCase {
  const char* name;
  // Changes the parsed valid save in place. It may be null when rawText is set, since it is then
  // not called.
  std::function<void(Json&)> breakIt;
  // When set, it replaces the whole file. This is the way to write text that is not valid JSON and
  // so cannot be reached by editing a parsed save.
  const char* rawText = nullptr;
};

// GoogleTest finds this by argument lookup and names the case in its failure output; without it
// the struct would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSaveTest : public SaveGameTest, public ::testing::WithParamInterface<BrokenCase> {};

// There has been only one save, so no backup exists to fall back on and the load has to refuse.
// The test then holds everything a load could have touched against its state before: the objects,
// the queued battle effect, the file and the records.
TEST_P(BrokenSaveTest, IsRefusedBeforeAnythingChanges) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  std::string text;
  if (GetParam().rawText) {
    text = GetParam().rawText;
  } else {
    Json root = Json::parse(FileText());
    GetParam().breakIt(root);
    text = root.dump(2);
  }
  ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, text));
  // The name now differs from the one in the file, so a load that copied the player before it
  // found the fault would show up in the comparison.
  Player().playername = "当前";
  const std::string current = Capture();
  engine::Ref<game::running> run(game::running::Instance());
  // A load that succeeds empties this queue, so an effect still waiting shows that the refusal
  // came before the teardown.
  game::BattlePreparationManager::RecordPreBattleEffect(*game::ItemStorage::Instance()->GetItemDataById(90001));

  engine::LogCapture log;
  EXPECT_FALSE(Manager().LoadGame());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "存档解析失败！"));
  EXPECT_NE(Manager().LastMessage().find("存档已损坏"), std::string::npos);
  Frame();
  EXPECT_TRUE(run);  // not torn down
  EXPECT_TRUE(game::BattlePreparationManager::HasPendingEffect());
  EXPECT_EQ(FileText(), text);
  // The run is as it was, but for the line that tells the player.
  std::string messages = game::Information::Instance()->GetAllMessages();
  EXPECT_EQ(messages.substr(messages.rfind('\n') + 1), Manager().LastMessage());
  // Cuts off the last line, which is the refusal itself, so that the rest of the run can be
  // compared exactly with the state before the load.
  game::Information::Instance()->RestoreMessages(messages.substr(0, messages.rfind('\n')));
  EXPECT_EQ(Capture(), current);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSaveTest,
    ::testing::Values(BrokenCase{"EmptyObject", nullptr, "{}"}, BrokenCase{"NotJson", nullptr, "not a save"},
                      BrokenCase{"Array", nullptr, "[]"}, BrokenCase{"Truncated", nullptr, "{\"playerData\": {"},
                      BrokenCase{"NoPlayer", [](Json& j) { j.erase("playerData"); }},
                      BrokenCase{"NullTime", [](Json& j) { j["timeData"] = nullptr; }},
                      BrokenCase{"TextHp", [](Json& j) { j["playerData"]["playerhp"] = "many"; }},
                      BrokenCase{"HugeLevel", [](Json& j) { j["playerData"]["playerlevel"] = 1e12; }},
                      BrokenCase{"TextTalentId", [](Json& j) { j["playerData"]["talentIDs"][1] = "a"; }},
                      BrokenCase{"FractionQuantity", [](Json& j) { j["inventoryItems"][1]["quantity"] = 1.5; }},
                      BrokenCase{"ItemNotObject", [](Json& j) { j["inventoryItems"][0] = 5; }},
                      BrokenCase{"TextLevel", [](Json& j) { j["skillData"]["skillLevels"]["10003"] = "x"; }},
                      BrokenCase{"FlagHour", [](Json& j) { j["timeData"]["Hour"] = true; }},
                      BrokenCase{"PassivesObject", [](Json& j) { j["passivesData"] = Json::object(); }},
                      BrokenCase{"TitleIdsText", [](Json& j) { j["titleData"]["unlockedTitleIDs"] = "1,2"; }},
                      BrokenCase{"NumberMessages", [](Json& j) { j["informationMessages"] = 5; }}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// One unknown id goes into each of three lists: items, carried skills and talents. Each gets its
// own warning in the log, while the player reads one line with the total of 3, and the known
// entries still load.
TEST_F(SaveGameTest, IdsThatNoLongerExistAreSkippedWithAWarning) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  Json root = Json::parse(FileText());
  root["inventoryItems"].push_back({{"itemId", 12345678}, {"quantity", 1}});
  root["skillData"]["equippedSkillIDs"].push_back(424242);
  root["playerData"]["talentIDs"].push_back(1);
  ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "物品ID 12345678 不存在于Item.json中，跳过"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "技能ID 424242 不存在于技能表中，跳过"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "天赋ID 1 不存在于天赋表中，跳过"));
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("存档中有 3 项内容已不存在，已跳过。"),
            std::string::npos);
  EXPECT_EQ(Player().playerTalents.size(), 2u);
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemTypesCount(), 2);
}

// The skill page's stand-in "测试技能" has no table row: it never goes into the file, and an older
// file that holds it loads without counting it as lost content.
TEST_F(SaveGameTest, ThePlaceholderSkillIsNeverSavedNorReportedMissing) {
  MakeRun();
  auto placeholder = std::make_shared<game::SkillData>();
  // The JSON below spells this id as 999, so those literals have to follow if the constant
  // changes.
  placeholder->ID = game::SkillManager::PlaceholderSkillId;
  placeholder->SkillName = "测试技能";
  game::SkillManager::Instance()->EquippedSkills.push_back(placeholder);
  ASSERT_TRUE(Manager().SaveGame());
  Json root = Json::parse(FileText());
  EXPECT_EQ(root["skillData"]["equippedSkillIDs"], Json({10002, 10003}));
  EXPECT_FALSE(root["skillData"]["skillLevels"].contains("999"));

  // Puts the placeholder into the file by hand, both as a carried skill and as a level entry, as
  // the save above refused to do.
  root["skillData"]["equippedSkillIDs"].push_back(999);
  root["skillData"]["skillLevels"]["999"] = 1;
  ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "技能ID 999 不存在于技能表中，跳过"));
  EXPECT_EQ(game::Information::Instance()->GetAllMessages().find("项内容已不存在"), std::string::npos);
  ASSERT_EQ(game::SkillManager::Instance()->EquippedSkills.size(), 2u);
  EXPECT_EQ(game::SkillManager::Instance()->EquippedSkills.back()->ID, 10003);
}

// Four edits in one file, each with its own outcome: too large a quantity is cut, a missing level
// falls back to the table's, a missing log stays empty, and a null title record leaves the titles
// as in a new run.
TEST_F(SaveGameTest, HandEditedValuesAreHeldToTheStoreAndMissingPartsStayFresh) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  Json root = Json::parse(FileText());
  root["inventoryItems"] = Json::array({{{"itemId", 90001}, {"quantity", 120}}});
  root["skillData"]["skillLevels"].erase("10003");
  root.erase("informationMessages");
  root["titleData"] = nullptr;
  ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  // The backpack takes 99 of the 120 and the other 21 are dropped, which is the x21 in the message
  // below. The log line still gives the quantity read from the file.
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90001), 99);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "恢复物品成功: ID=90001, 数量=120"));
  const game::SkillManager& skills = *game::SkillManager::Instance();
  ASSERT_FALSE(skills.EquippedSkills.empty());
  ASSERT_TRUE(skills.GetSkillById(10003));
  EXPECT_EQ(skills.EquippedSkills.back()->Level, skills.GetSkillById(10003)->Level);
  // Only the line of the load and the one that names what the backpack could not hold.
  EXPECT_EQ(game::Information::Instance()->GetAllMessages(),
            game::GameSaveManager::LoadedLine(*game::sceneont::Instance()) + "\n" +
                "背包最多装 99 件物品，存档中这些没能放进背包，已舍弃：" +
                game::ItemStorage::Instance()->GetItemDataById(90001)->ItemName + " x21。");
  EXPECT_TRUE(game::TitleManager::Instance()->GetUnlockedTitleIDs().empty());  // not the home scene: no default
}

// Puts something into the places a run can leak from, such as the battle queue, the talent state,
// the difficulty, the time scale and an object kept across scenes, then exits to the start menu
// and checks that none of it is left.
TEST_F(SaveGameTest, TheTeardownEndsEveryPartOfTheRun) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  game::BattlePreparationManager::RecordPreBattleEffect(*game::ItemStorage::Instance()->GetItemDataById(90001));
  game::TalentSystem::Battle().revivalUsed.Add(&Player());
  game::difficulty::Difficulty = 3;
  engine::GameObject* stray = engine::GameObject::Create("Leftover");
  // The mark keeps the object through scene changes, so loading the menu alone would not remove
  // it; the teardown has to find it.
  engine::DontDestroyOnLoad(stray);
  engine::Ref<engine::GameObject> strayRef(stray);
  engine::Ref<GameSaveManager> manager(&Manager());

  engine::Time::SetTimeScale(0);  // left from the paused in-game menu
  engine::LogCapture log;
  Manager().ExitToStartMenu();
  Frame();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Start interface");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(game::difficulty::Difficulty, 1);
  EXPECT_EQ(game::running::Existing(), nullptr);
  EXPECT_EQ(game::ItemStorage::Existing(), nullptr);
  EXPECT_EQ(game::SkillManager::Existing(), nullptr);
  // Unlike its neighbours this one is asked through Instance(), which gives null when there is no
  // manager; MakeRun relies on the same.
  EXPECT_EQ(game::PassiveManager::Instance(), nullptr);
  EXPECT_EQ(game::TitleManager::Existing(), nullptr);
  EXPECT_EQ(game::sceneont::Existing(), nullptr);
  EXPECT_EQ(game::Information::Existing(), nullptr);
  EXPECT_FALSE(strayRef);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "清理多余跨场景物体: Leftover"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "重置 running 的 _instance 字段"));
  EXPECT_TRUE(manager);  // the manager itself stays
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
  EXPECT_TRUE(game::TalentSystem::Battle().revivalUsed.empty());
  // Leaving the run must not touch the file, because the load at the end of this test starts from
  // it.
  EXPECT_TRUE(engine::Storage::Exists(GameSaveManager::SAVE_FILE_NAME));

  // A load after the exit plays at difficulty 1 whatever it was.
  game::difficulty::Difficulty = 2;
  Manager().ExitToStartMenu();
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(game::difficulty::Difficulty, 1);
  EXPECT_EQ(Player().playername, "阿明");
}

// The counterpart of the refused load, which keeps the queue: here the effect belongs to the run
// that is replaced.
TEST_F(SaveGameTest, ALoadEmptiesThePreBattleQueue) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  game::BattlePreparationManager::RecordPreBattleEffect(*game::ItemStorage::Instance()->GetItemDataById(90001));
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
}

TEST_F(SaveGameTest, ASecondManagerGivesWayToTheFirst) {
  GameSaveManager* first = GameSaveManager::Instance();
  engine::GameObject* other = engine::GameObject::Create("Other");
  other->AddComponent<GameSaveManager>();
  engine::Ref<engine::GameObject> otherRef(other);
  // The extra object goes away during the frame, so neither check below would mean anything before
  // it.
  Frame();
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(GameSaveManager::Instance(), first);
}

}  // namespace
