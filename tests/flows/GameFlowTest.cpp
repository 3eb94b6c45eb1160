#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/headless/Runner.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/archive/GameSaveManager.h"
#include "game/archive/SaveData.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/InitialItemGiver.h"
#include "game/battle/BattleManager.h"
#include "game/core/difficulty.h"
#include "game/core/sceneont.h"
#include "game/passive/PassiveManager.h"
#include "game/talent/TalentDataManager.h"
#include "support/LoadedLog.h"
#include "support/RunReset.h"
#include "support/RunnerFixture.h"
#include "support/StateFixture.h"

namespace {

// Whole runs through the game's screens, headless, with a fixed seed: from the login gate to a
// new character in the home scene, saving and loading, and back to the start menu.
class GameFlowTest : public testsupport::RunnerTest<> {
 protected:
  uint64_t Seed() const override { return 2024; }
  void PassGateAndMakeACharacter(const std::string& name) {
    Run("expect-scene StoreGate\n"
        "click LoginButton\n"
        "frames 2\n"
        "expect-scene Start interface\n"
        "click NewGameButton\n"
        "frames 1\n"
        "expect-scene DifficultySelection\n"
        "click CivilizationButton\n"
        "expect-scene DifficultySelection\n"
        "click LifeButton\n"
        "frames 1\n"
        "expect-scene Character formation\n"
        "type NameInput " +
        name +
        "\n"
        "click ConfirmNameButton\n"
        "frames 2\n"
        "expect-scene SampleScene\n"
        "expect-text name 姓名：" +
        name + "\n");
  }
  // Saves, leaves for the start menu through the end screen and loads the save there.
  void SaveThenLoadFromTheMenu() {
    ASSERT_TRUE(game::GameSaveManager::Instance()->SaveGame());
    Run("scene End screen\n"
        "click BackToMenuButton\n"
        "frames 1\n"
        "click LoadGameButton\n"
        "frames 1\n"
        "expect-scene SampleScene\n");
  }
  static std::string Capture() {
    game::SaveData data;
    data.CaptureFromGame();
    return data.Serialize();
  }

  std::unique_ptr<app::HeadlessRunner> runner;
};

TEST_F(GameFlowTest, ANewGameGoesThroughTheErasAndNamingToTheHomeScene) {
  PassGateAndMakeACharacter("阿明");
  EXPECT_EQ(game::difficulty::Difficulty, 1);
  EXPECT_EQ(game::running::Instance()->player->playername, "阿明");
  Run("expect-text title 称号：异界旅者");
  // Only the run's objects came along, none of the pages on the way.
  for (const char* name : {"LifeButton", "TipPanel", "NameInput", "LoginButton", "StartButton"})
    EXPECT_TRUE(app::HeadlessRunner::FindAll(name).empty()) << name;
}

TEST_F(GameFlowTest, SavingThenChangingTheRunThenLoadingBringsBackEveryRecord) {
  PassGateAndMakeACharacter("阿明");
  game::ItemStorage* items = game::ItemStorage::Instance();
  const std::optional<game::ItemStorage::ItemData> berry = items->GetItemDataById(90001);
  ASSERT_TRUE(berry.has_value()) << "the item table has no berry";
  items->AddItem(berry, 3);
  game::SkillManager::Instance()->SkillPoints = 4;
  game::Information::Instance()->ShowInformation("你来到了溪谷密林。");
  const std::string saved = Capture();
  ASSERT_TRUE(game::GameSaveManager::Instance()->SaveGame());

  // The run goes on and changes.
  Run("wait 3");
  game::running::Instance()->player->playername = "别人";
  items->ClearObtainedItems();
  game::SkillManager::Instance()->SkillPoints = 0;
  game::BattlePreparationManager::RecordPreBattleEffect(*berry);
  ASSERT_NE(Capture(), saved);

  // Back to the menu through the end screen, then the load button.
  Run("scene End screen\n"
      "click BackToMenuButton\n"
      "frames 1\n"
      "expect-scene Start interface\n"
      "click LoadGameButton\n"
      "frames 1\n"
      "expect-scene SampleScene\n"
      "expect-text name 姓名：阿明\n");
  EXPECT_EQ(Capture(), testsupport::AfterLoad(saved));
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
}

// A moon wolf's talents and a slime king's block, saved at night and loaded: in the night battle
// that follows the rage and the perception come at once and the block within a few enemy hits.
TEST_F(GameFlowTest, ANightBattleFromASaveShowsTheMoonWolfTalentsAndTheBlock) {
  PassGateAndMakeACharacter("阿明");
  game::playerattributes* player = game::running::Instance()->player.get();
  player->playerTalents.clear();
  for (int id : {40022, 40171, 40172}) player->playerTalents.push_back(game::TalentDataManager::GetTalentById(id));
  game::sceneont::Instance()->Hour = 22;
  SaveThenLoadFromTheMenu();
  player = game::running::Instance()->player.get();
  ASSERT_EQ(player->playerTalents.size(), 3u);
  ASSERT_TRUE(game::BattleManager::IsNight());
  // A player who outlasts the wolf and barely scratches it.
  player->playermaxhp = player->playerhp = 5000;
  player->playermaxvit = player->playervit = 1000;
  player->playermaxmny = player->playermny = 1000;
  player->playeratk = 1;
  player->playerspd = 999;

  Run("enemy 灰背狼\nscene Battle Page\nwait 0.2");
  auto battleLog = [] {
    auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
    return bm && bm->battleInfoText ? bm->battleInfoText->text() : std::string();
  };
  const char* lines[] = {"你的月光狂暴触发：攻击+25%，速度+20%，双暴+30%", "你的感知：闪避率+25%",
                         "绝对防御：完全抵挡了本次伤害！"};
  auto allShown = [&] {
    const std::string log = battleLog();
    for (const char* line : lines)
      if (log.find(line) == std::string::npos) return false;
    return true;
  };
  for (int step = 0; step < 600 && !allShown(); ++step) {
    auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
    ASSERT_NE(bm, nullptr) << "the battle ended first";
    ASSERT_LE(bm->currentRound, 15) << battleLog();
    if (bm->isWaitingForAction && bm->isPlayerTurn) Run("click SkillButton_撞击");
    Run("wait 0.2");
  }
  EXPECT_TRUE(allShown()) << battleLog();
}

// A save that carries no skill (written before the last carried skill was kept, or edited) loads
// with the first owned skill carried, and the battle after it has that skill's button.
TEST_F(GameFlowTest, ASaveWithNoCarriedSkillLoadsCarryingTheFirstOwnedOne) {
  PassGateAndMakeACharacter("阿明");
  game::SkillManager* skills = game::SkillManager::Instance();
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  skills->UnEquippedSkills.insert(skills->UnEquippedSkills.begin(), skills->EquippedSkills.front());
  skills->EquippedSkills.clear();
  SaveThenLoadFromTheMenu();
  skills = game::SkillManager::Instance();
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_EQ(skills->EquippedSkills.front()->SkillName, "撞击");
  EXPECT_TRUE(skills->UnEquippedSkills.empty());

  Run("enemy 灰背狼\nscene Battle Page\nwait 0.2");
  EXPECT_EQ(app::HeadlessRunner::FindAll("SkillButton_撞击").size(), 1u);
}

// The starting items come with every new game, once, and never with a load: neither a load
// right after the launch nor one after a new game adds them to the loaded backpack.
TEST_F(GameFlowTest, StartingItemsComeWithEachNewGameAndNeverWithALoad) {
  PassGateAndMakeACharacter("阿明");
  game::ItemStorage* items = game::ItemStorage::Instance();
  EXPECT_EQ(items->GetItemCount(90125), 1);
  EXPECT_EQ(items->GetItemCount(90126), 1);
  Run("scene Character formation\n"
      "frames 1\n");
  EXPECT_EQ(items->GetItemCount(90125), 1);  // passing the screen again in the same run gives nothing
  items->ClearObtainedItems();
  items->AddItem(items->GetItemDataById(90001), 2);
  ASSERT_TRUE(game::GameSaveManager::Instance()->SaveGame());

  // A new launch that loads the save.
  runner.reset();
  testing_state::TearDownRun();
  game::InitialItemGiver::hasGiven = false;
  app::HeadlessRunner::Options options;
  options.seed = 2024;
  runner = std::make_unique<app::HeadlessRunner>(options);
  Run("try click LoginButton\n"
      "frames 2\n"
      "expect-scene Start interface\n"
      "click LoadGameButton\n"
      "frames 1\n"
      "expect-scene SampleScene\n");
  items = game::ItemStorage::Instance();
  EXPECT_EQ(items->GetItemCount(90001), 2);
  EXPECT_EQ(items->GetItemCount(90125), 0);

  // A new game after it starts with them again.
  Run("scene End screen\n"
      "click BackToMenuButton\n"
      "frames 1\n"
      "click NewGameButton\n"
      "frames 1\n"
      "click LifeButton\n"
      "frames 1\n"
      "click ConfirmNameButton\n"
      "frames 2\n"
      "expect-scene SampleScene\n");
  items = game::ItemStorage::Instance();
  EXPECT_EQ(items->GetItemCount(90001), 0);
  EXPECT_EQ(items->GetItemCount(90125), 1);
}

TEST_F(GameFlowTest, ABrokenSaveIsRefusedOnTheStartMenuWithAClearMessage) {
  ASSERT_TRUE(engine::Storage::WriteAtomic(game::GameSaveManager::SAVE_FILE_NAME, "{}"));
  Run("click LoginButton\n"
      "frames 2\n"
      "click LoadGameButton\n"
      "frames 1\n"
      "expect-scene Start interface\n"
      "expect-text MessageText 存档已损坏，无法读取（存档中缺少角色数据）。当前进度未改变。\n");
  EXPECT_EQ(engine::Storage::Read(game::GameSaveManager::SAVE_FILE_NAME).value_or(""), "{}");

  engine::Storage::Remove(game::GameSaveManager::SAVE_FILE_NAME);
  Run("click LoadGameButton\n"
      "expect-scene Start interface\n"
      "expect-text MessageText 没有找到存档。\n");
}

TEST_F(GameFlowTest, AfterTheExitToTheMenuASecondNewGameStartsClean) {
  PassGateAndMakeACharacter("阿明");
  game::ItemStorage* items = game::ItemStorage::Instance();
  const std::optional<game::ItemStorage::ItemData> berry = items->GetItemDataById(90001);
  ASSERT_TRUE(berry.has_value()) << "the item table has no berry";
  items->AddItem(berry, 3);
  game::Information::Instance()->ShowInformation("旧的消息");
  game::BattlePreparationManager::RecordPreBattleEffect(*berry);
  Run("wait 65");  // the clock moves on
  ASSERT_NE(game::sceneont::Instance()->Min, 0);

  Run("scene End screen\n"
      "click BackToMenuButton\n"
      "frames 1\n"
      "expect-scene Start interface\n");
  EXPECT_EQ(game::running::Existing(), nullptr);
  EXPECT_EQ(game::ItemStorage::Existing(), nullptr);

  // The start button (no teardown of its own) after the exit is as clean as a new game.
  Run("click StartButton");
  Run("frames 1\n"
      "click LifeButton\n"
      "frames 1\n"
      "type NameInput 第二位\n"
      "click ConfirmNameButton\n"
      "frames 2\n"
      "expect-scene SampleScene\n"
      "expect-text name 姓名：第二位\n"
      "expect-text daytime 09:00\n");
  // Only the new run's starting items are in the backpack.
  EXPECT_FALSE(game::ItemStorage::Instance()->HasItem(90001));
  EXPECT_TRUE(game::ItemStorage::Instance()->HasItem(90125));
  EXPECT_EQ(game::Information::Instance()->GetAllMessages().find("旧的消息"), std::string::npos);
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
  EXPECT_EQ(game::SkillManager::Instance()->EquippedSkills.size(), 1u);  // the starter skill only
}

}  // namespace
