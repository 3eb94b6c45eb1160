#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/headless/Runner.h"
#include "archive/SaveFixture.h"
#include "battle/BattleStepFixture.h"
#include "game/backpack/BackpackButton.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyDataManager.h"
#include "game/home/ExplorationModule.h"

// What the game itself writes loads back as it was, and the numbers a save may hold stay inside
// the int range in play.
namespace {

using namespace savetest;
namespace fs = std::filesystem;

constexpr int kMax = INT_MAX;
constexpr const char* kRangeWarning = "存档数值超出范围";

game::playerattributes& P() { return *game::running::Instance()->player; }
std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SaveTruthTest : public SaveGameTest {
 protected:
  void TearDown() override {
    for (const char* aside : {"gamesave.unreadable.json", "gamesave.unreadable.2.json"}) engine::Storage::Remove(aside);
    SaveGameTest::TearDown();
  }
  // The run as it stands, changed by edit, written as the save file.
  static void WriteSave(const std::function<void(Json&)>& edit) {
    Json root = Json::parse(Capture());
    edit(root);
    ASSERT_TRUE(engine::Storage::WriteAtomic(GameSaveManager::SAVE_FILE_NAME, root.dump(2)));
  }
  static game::BattleManager* Battle() { return engine::SceneManager::FindObjectOfType<game::BattleManager>(); }
  static std::string BattleLog() {
    game::BattleManager* bm = Battle();
    return bm && bm->battleInfoText ? bm->battleInfoText->text() : std::string();
  }
  // Fights the table's enemy on the battle page: each turn a potion of the given ones (while they
  // last) and the next carried skill, until the page is left. Returns the battle's log.
  static std::string FightOnThePage(const char* enemyName, std::vector<int> potions = {}) {
    game::BattleDataTransfer::CurrentEnemy = game::EnemyDataManager::GetEnemyByName(enemyName);
    EXPECT_TRUE(game::BattleDataTransfer::CurrentEnemy) << enemyName;
    engine::SceneManager::LoadScene("Battle Page");
    std::string log;
    size_t turn = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      engine::Engine::Frame(1.0f / 60);
      game::BattleManager* bm = Battle();
      if (!bm) return log;
      log = BattleLog();
      if (bm->isBattleEnd || !bm->isWaitingForAction || !bm->isPlayerTurn) continue;
      if (!potions.empty() && !bm->HasUsedPotionThisTurn()) {
        // A potion that would refill only full meters is refused and kept.
        const auto potion = game::ItemStorage::Instance()->GetItemDataById(potions.front());
        if (!potion) {
          ADD_FAILURE() << "no item " << potions.front() << " in the item table";
          return log;
        }
        EXPECT_EQ(bm->UsePotion(*potion), bm->PotionWastedReason(*potion).empty()) << log;
        potions.erase(potions.begin());
      } else if (!bm->playerSkills.empty()) {
        bm->OnSkillSelected(bm->playerSkills[turn++ % bm->playerSkills.size()]);
      }
    }
    ADD_FAILURE() << enemyName << " was not over in a minute:\n" << log;
    return log;
  }
  static void Give(int id, int count) {
    game::ItemStorage* items = game::ItemStorage::Instance();
    ASSERT_EQ(items->AddItem(items->GetItemDataById(id), count), count) << id;
  }
};

// --- Everything the game writes loads back unchanged ---

TEST_F(SaveTruthTest, HealthThatWrathRaisedPastItsMaximumLoadsBackUnchanged) {
  MakeRun();
  P().playerTalents.clear();
  P().playerhp = P().playermaxhp = 95;
  P().playeratk = 500;  // one hit fells the wolf, which never strikes back
  P().playerspd = 500;
  game::PassiveManager::Instance()->AddPlayerPassive(50011);
  engine::SceneManager::LoadScene("SampleScene");
  FightOnThePage("灰背狼");
  ASSERT_GT(P().playerhp, P().playermaxhp) << "暴怒 left no health past the maximum";
  ASSERT_TRUE(Manager().SaveGame());
  const std::string saved = FileText();

  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Capture(), testsupport::AfterLoad(saved));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, kRangeWarning));
  EXPECT_FALSE(Has(Messages(), "超出范围")) << Messages();
}

TEST_F(SaveTruthTest, ASlimeGodOfAHundredFusionsLoadsBackUnchanged) {
  MakeRun();
  // Ninety-nine fusions with green slimes behind it (each adds 0.05 and 1.5 to the crit values);
  // the hundredth is fought.
  P().playerrace = "史莱姆";
  P().sameOriginFusionValue = 99;
  P().playercri = 0.1f + 99 * 0.05f;
  P().playerdmg = 1.5f + 99 * 1.5f;
  P().playerTalents = {game::TalentDataManager::GetTalentById(40265)};
  engine::SceneManager::LoadScene("SampleScene");
  FightOnThePage("绿史莱姆");
  ASSERT_TRUE(P().isSlimeGod);
  EXPECT_GE(P().playerdmg, 15150.0f);
  ASSERT_TRUE(Manager().SaveGame());
  const std::string saved = FileText();

  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(Capture(), testsupport::AfterLoad(saved));
  EXPECT_GE(P().playerdmg, 15150.0f);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, kRangeWarning));
}

// Seeded runs through the game's screens: a new character with 暴怒 explores, fights what it
// meets and the wolves it seeks out, and is saved and loaded again after every step; each load
// gives back the whole run as it was saved, without a range warning.
class SeededRoundTripTest : public ::testing::TestWithParam<uint64_t> {
 protected:
  void SetUp() override {
    testsupport::ResetShellAndRun();
    app::HeadlessRunner::Options options;
    options.seed = GetParam();
    runner = std::make_unique<app::HeadlessRunner>(options);
  }
  void TearDown() override {
    runner.reset();
    game::BattleDataTransfer::CurrentEnemy.reset();
    game::PassiveManager::DestroyInstance();
    testing_state::TearDownRun();
    testsupport::ResetShellAndRun();
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
      app::CommandResult result = runner->Execute(line);
      ASSERT_TRUE(result.ok) << line << "\n" << result.output;
    }
  }
  static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
  // Plays the battle on the page with the carried skills (flight when they cannot be paid).
  void PlayBattle() {
    for (int step = 0; step < 600 && Scene() == "Battle Page"; ++step) {
      Run("wait 0.2");
      auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
      if (!bm || bm->isBattleEnd || !bm->isWaitingForAction || !bm->isPlayerTurn) continue;
      if (P().playervit >= 10 && P().playermny >= 10 && !bm->playerSkills.empty())
        bm->OnSkillSelected(bm->playerSkills.front());
      else
        Run("try click EscapeButton");
    }
  }
  std::unique_ptr<app::HeadlessRunner> runner;
};

TEST_P(SeededRoundTripTest, EverySaveLoadsBackAsTheRunWas) {
  Run("click LoginButton\nframes 2\nclick NewGameButton\nframes 1\nclick LifeButton\nframes 1\n"
      "type NameInput 阿明\nclick ConfirmNameButton\nframes 2\nexpect-scene SampleScene");
  game::PassiveManager::Instance()->AddPlayerPassive(50011);
  // Strong enough to fell a wolf before it strikes, so 暴怒's health outlasts the battle.
  P().playeratk = 300;
  P().playerspd = 300;
  int pastMaximum = 0, saves = 0;
  for (int step = 0; step < 12 && Scene() == "SampleScene"; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step % 3 == 2)
      Run("enemy 灰背狼\nscene Battle Page");
    else
      Run(std::string("try click ") + (step % 3 == 0 ? "ExploreButton" : "GatherButton") +
          "\nwait 2.5\ntry click BattleButton\nwait 1.5");
    PlayBattle();
    Run("wait 2.5");
    if (Scene() != "SampleScene") break;
    if (P().playerhp > P().playermaxhp) ++pastMaximum;
    ASSERT_TRUE(GameSaveManager::Instance()->SaveGame()) << GameSaveManager::Instance()->LastMessage();
    const std::string saved = engine::Storage::Read(GameSaveManager::SAVE_FILE_NAME).value_or("<none>");
    engine::LogCapture log;
    ASSERT_TRUE(GameSaveManager::Instance()->LoadGame()) << GameSaveManager::Instance()->LastMessage();
    Run("scene SampleScene\nframes 1");
    game::SaveData after;
    after.CaptureFromGame();
    EXPECT_EQ(after.Serialize(), testsupport::AfterLoad(saved));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, kRangeWarning));
    ++saves;
  }
  EXPECT_GE(saves, 3);
  EXPECT_GT(pastMaximum, 0) << "no save held health past its maximum";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededRoundTripTest, ::testing::Values(11u, 29u, 2027u));

// --- The numbers of a save at the top of their range, in play ---

TEST_F(SaveTruthTest, StatsAtTheTopOfTheRangeFightEatAndExploreWithoutOverflow) {
  MakeRun();
  // The talents and passives that add to the record, foods and potions.
  P().playerTalents = {game::TalentDataManager::GetTalentById(40021), game::TalentDataManager::GetTalentById(40164),
                       game::TalentDataManager::GetTalentById(40001)};
  game::PassiveManager::Instance()->AddPlayerPassive(50011);
  game::PassiveManager::Instance()->AddPlayerPassive(50013);
  Give(90126, 2);  // 生命药剂
  Give(90015, 2);  // 雪莲, eaten once and drunk once for its sanity
  WriteSave([](Json& j) {
    for (auto& [key, value] : j["playerData"].items())
      if (value.is_number_integer()) value = kMax;
    j["playerData"]["playerspd"] = 1;  // the enemy strikes first, at the puppet
    j["playerData"]["playerres"] = 0;  // hungry
    j["playerData"]["isHungerLocked"] = false;
  });
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_FALSE(log.Contains(LogLevel::Warning, kRangeWarning));
  engine::SceneManager::LoadScene("SampleScene");
  Frame();

  // Food at the top of sanity and of attack.
  auto* backpack = engine::GameObject::Create("BackpackManager")->AddComponent<game::BackpackButton>();
  for (int food : {90015, 90141}) backpack->UseFoodEffect(*game::ItemStorage::Instance()->GetItemDataById(food));
  EXPECT_EQ(P().playersan, kMax);
  EXPECT_EQ(P().playeratk, kMax);

  // Exploring hungry costs health in proportion to the maximum.
  auto* explore = engine::GameObject::Create("Explore")->AddComponent<game::ExplorationModule>();
  explore->ConsumePlayerResources(1, 5);
  EXPECT_LT(P().playerhp, kMax);
  EXPECT_GT(P().playerhp, kMax / 2);

  // 青叶焚香 before the battle, a potion in it; 暴怒, 人偶戏法 and 变形模仿 at its start, 暴食
  // and 吞噬 at the win.
  game::BattlePreparationManager::RecordPreBattleEffect(*game::ItemStorage::Instance()->GetItemDataById(90151));
  const std::string fight = FightOnThePage("冰霜巨龙", {90126, 90015});
  EXPECT_TRUE(Has(fight, "人偶戏法：人偶生成，耐久 " + std::to_string(kMax))) << fight;
  EXPECT_TRUE(Has(fight, "暴怒")) << fight;
  EXPECT_TRUE(Has(fight, "吞噬天赋")) << fight;
  EXPECT_TRUE(Has(fight, "战斗胜利")) << fight;
  EXPECT_EQ(P().playermaxhp, kMax);
  EXPECT_EQ(P().playerdef, kMax);
  EXPECT_GT(P().playerhp, 0);

  // 一族同源 against a slime: its whole record joins the player's.
  P().playerTalents = {game::TalentDataManager::GetTalentById(40265)};
  const std::string fusion = FightOnThePage("绿史莱姆");
  EXPECT_TRUE(Has(fusion, "一族同源：吸收了")) << fusion;
  for (int value : {P().playermaxhp, P().playerhp, P().playeratk, P().playerdef, P().playermaxvit, P().playermny})
    EXPECT_EQ(value, kMax);
}

// The damage formula with the attack at the top of the range and an attack reduction at the top of
// what a status table may hold (100, a hundredfold): the base falls to the bottom of the int range
// and the defence is taken from it without wrapping; the hit still deals its least.
class TopOfTheRangeDamageTest : public battlesteps::BattleStepTest {};

TEST_F(TopOfTheRangeDamageTest, ADefenceTakenFromTheLowestBaseStillDealsOne) {
  player.playeratk = kMax;
  enemy->EnemyDef = 1000000;
  auto weak = std::make_shared<game::Status>(
      game::Status::Reduction("虚弱", game::StatusType::Debuff, 0, 0, 0, 0, 0, /*atkRed=*/100));
  bm->playerStatuses = {weak};
  bool crit = false, dodged = false;
  engine::Random::Script({0.99, 0.99});  // no dodge, no crit
  EXPECT_EQ(game::BattleManager::CalculateDamage(Me(), Foe(), nullptr, bm, crit, dodged), 1);
}

TEST_F(SaveTruthTest, MimicryTakesBackWhatItGaveAtTheTopOfTheRange) {
  MakeRun();
  P().playerTalents = {game::TalentDataManager::GetTalentById(40001)};
  P().playeratk = kMax - 2;  // the wolf's fifth cannot all be added
  P().playerdef = 7;
  P().playerspd = kMax;
  engine::SceneManager::LoadScene("SampleScene");
  const std::string fight = FightOnThePage("灰背狼");
  EXPECT_TRUE(Has(fight, "变形模仿")) << fight;
  EXPECT_EQ(P().playeratk, kMax - 2);
  EXPECT_EQ(P().playerdef, 7);
  EXPECT_EQ(P().playerspd, kMax);
}

// --- Nothing is dropped without a word ---

TEST_F(SaveTruthTest, ABackpackPastItsCapacityLoadsWhatFitsAndNamesTheRest) {
  MakeRun();
  game::ItemStorage::Instance()->ClearObtainedItems();
  const std::vector<int> ids = {90001, 90002, 90003, 90004, 90005, 90006};
  WriteSave([&](Json& j) {
    j["inventoryItems"] = Json::array();
    for (int id : ids) j["inventoryItems"].push_back({{"itemId", id}, {"quantity", 999}});
  });
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  game::ItemStorage* items = game::ItemStorage::Instance();
  for (int id : ids) ASSERT_TRUE(items->GetItemDataById(id)) << id;
  EXPECT_EQ(items->GetTotalItemCount(), game::ItemStorage::MAX_BACKPACK_CAPACITY);
  const std::string messages = Messages();
  auto name = [&](int id) { return items->GetItemDataById(id)->ItemName; };
  EXPECT_TRUE(Has(messages, "背包最多装 99 件物品")) << messages;
  EXPECT_TRUE(Has(messages, name(90001) + " x900")) << messages;
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(Has(messages, name(ids[i]) + " x999")) << messages;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "恢复物品失败"));

  // The next save writes what was loaded.
  ASSERT_TRUE(Manager().SaveGame());
  int saved = 0;
  const Json file = Json::parse(FileText());
  for (const Json& item : file["inventoryItems"]) saved += item["quantity"].get<int>();
  EXPECT_EQ(saved, game::ItemStorage::MAX_BACKPACK_CAPACITY);
}

TEST_F(SaveTruthTest, TheClockStaysInTheLastYearASaveHolds) {
  MakeRun();
  game::sceneont* clock = game::sceneont::Instance();
  game::TimeSaveData last = clock->GetTimeData();
  last.Year = game::sceneont::kMaxYear;
  last.Season = "冬";
  last.SeasonDay = game::sceneont::kDaysPerSeason;
  last.Hour = 23;
  last.Min = 59;
  clock->RestoreTimeData(last);
  clock->AddMinutes(2);
  EXPECT_EQ(clock->Season, "春");
  EXPECT_EQ(clock->Year, game::sceneont::kMaxYear);

  ASSERT_TRUE(Manager().SaveGame());
  engine::LogCapture log;
  ASSERT_TRUE(Manager().LoadGame()) << Manager().LastMessage();
  EXPECT_EQ(game::sceneont::Instance()->Year, game::sceneont::kMaxYear);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, kRangeWarning));
}

TEST_F(SaveTruthTest, SavingOverAnOutOfRangeFileLogsNoRangeWarningOfIt) {
  MakeRun();
  WriteSave([](Json& j) {
    j["playerData"]["playermaxhp"] = -4;
    j["skillData"]["skillPoints"] = -9;
  });
  engine::LogCapture log;
  for (int save = 0; save < 2; ++save) ASSERT_TRUE(Manager().SaveGame()) << Manager().LastMessage();
  EXPECT_FALSE(log.Contains(kRangeWarning));
  // The load still names both.
  WriteSave([](Json& j) { j["skillData"]["skillPoints"] = -9; });
  ASSERT_TRUE(Manager().LoadGame());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "存档数值超出范围，已修正 skillData.skillPoints: -9 → 0"));
}

// --- Messages in the game's own words ---

TEST_F(SaveTruthTest, AFailedSaveTellsTheCauseInChineseAndLogsThePath) {
  MakeRun();
  ASSERT_TRUE(Manager().SaveGame());
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit tiny = previous;
  tiny.rlim_cur = 64;
  engine::LogCapture log;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  const bool ok = Manager().SaveGame();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Manager().LastMessage(), "保存失败！存档未能写入（文件超过大小限制），之前的存档保持不变。");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, GameSaveManager::SavePath() + "."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "File too large"));
}

TEST_F(SaveTruthTest, AFolderInTheSavesPlaceIsUnreadableNotMissing) {
  MakeRun();
  fs::create_directories(GameSaveManager::SavePath());
  Player().playername = "当前";
  const bool loaded = Manager().LoadGame();
  const std::string loadMessage = Manager().LastMessage();
  const bool saved = Manager().SaveGame();
  const std::string saveMessage = Manager().LastMessage();
  fs::remove_all(GameSaveManager::SavePath());
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loadMessage, "存档无法读取（那里是一个文件夹）。当前进度未改变。");
  EXPECT_EQ(Player().playername, "当前");
  // Nor is it replaced: the save fails with the same cause.
  EXPECT_FALSE(saved);
  EXPECT_EQ(saveMessage, "保存失败！存档未能写入（那里是一个文件夹），之前的存档保持不变。");
}

TEST_F(SaveTruthTest, AnUnreadableMainFileIsKeptAsideNotReplacedByTheNextSave) {
  MakeRun("备份里的");
  ASSERT_TRUE(Manager().SaveGame());
  Player().playername = "较新的";
  ASSERT_TRUE(Manager().SaveGame());
  const std::string newer = FileText();
  const fs::path main = GameSaveManager::SavePath();
  // Readable by its owner alone, in a folder others may enter and write.
  fs::permissions(main, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(engine::Storage::PathOf(GameSaveManager::BACKUP_FILE_NAME), fs::perms::all);
  fs::permissions(engine::Storage::Root(), fs::perms::all);
  bool loaded = false, savedAgain = false, savedThird = false;
  std::string loadMessages, saveMessage, thirdMessage;
  {
    AsNobody nobody;
    loaded = Manager().LoadGame();
    loadMessages = Messages();
    Player().playername = "之后的";
    savedAgain = Manager().SaveGame();
    saveMessage = Manager().LastMessage();
    // Unreadable once more: the first name is taken, so it gets the next one.
    fs::permissions(main, fs::perms::none);
    savedThird = Manager().SaveGame();
    thirdMessage = Manager().LastMessage();
  }
  fs::permissions(engine::Storage::Root(), fs::perms::owner_all);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Player().playername, "之后的");
  EXPECT_TRUE(Has(loadMessages, "存档无法读取（没有访问权限")) << loadMessages;
  EXPECT_TRUE(Has(loadMessages, "已读取备份存档")) << loadMessages;

  ASSERT_TRUE(savedAgain) << saveMessage;
  EXPECT_TRUE(Has(saveMessage, "之前的存档无法读取，已改名为 gamesave.unreadable.json")) << saveMessage;
  EXPECT_EQ(FileText("gamesave.unreadable.json"), newer);
  ASSERT_TRUE(savedThird) << thirdMessage;
  EXPECT_TRUE(Has(thirdMessage, "gamesave.unreadable.2.json")) << thirdMessage;
  EXPECT_EQ(FileText("gamesave.unreadable.json"), newer);
  fs::permissions(engine::Storage::PathOf("gamesave.unreadable.2.json"), fs::perms::owner_read);
  EXPECT_TRUE(Has(FileText("gamesave.unreadable.2.json"), "之后的"));
}

}  // namespace
