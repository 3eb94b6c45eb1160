#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/headless/CommandLine.h"
#include "app/headless/Runner.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/running.h"
#include "support/RunReset.h"

namespace {

class StartFlow : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::ResetShellAndRun(); }
  void TearDown() override { testsupport::ResetShellAndRun(); }
  // Runs one script line on the runner; a failing line fails the test and shows the answer.
  static auto LineRunner(app::HeadlessRunner& runner) {
    return [&runner](const std::string& line) {
      app::CommandResult result = runner.Execute(line);
      EXPECT_TRUE(result.ok) << line << "\n" << result.output;
    };
  }
};

TEST_F(StartFlow, TheGateLeadsToTheTitleScreenOnceThePlayerLogsIn) {
  app::HeadlessRunner runner;
  EXPECT_TRUE(runner.Execute("expect-scene StoreGate").ok);
  EXPECT_TRUE(runner.Execute("click LoginButton").ok);
  EXPECT_TRUE(runner.Execute("frames 2").ok);
  EXPECT_TRUE(runner.Execute("expect-scene Start interface").ok);
  EXPECT_TRUE(runner.Execute("expect-text Title 异界求生").ok);
  EXPECT_TRUE(runner.Execute("expect-text StartButton 开始游戏").ok);
  EXPECT_TRUE(runner.Execute("expect-text NewGameButton 新游戏").ok);
  EXPECT_TRUE(runner.Execute("expect-text LoadGameButton 读取存档").ok);
  EXPECT_TRUE(runner.Execute("expect-text QuitButton 退出游戏").ok);
}

TEST_F(StartFlow, StartOpensDifficultySelection) {
  std::istringstream script(
      "click LoginButton\nframes 2\nexpect-scene Start interface\nclick StartButton\nexpect-scene "
      "DifficultySelection\n");
  std::ostringstream out, err;
  app::CommandLine line;
  line.headless = true;
  EXPECT_EQ(app::RunHeadless(line, script, out, err), 0) << out.str() << err.str();
}

// On a fresh profile a load finds no save and makes the persistent difficulty on the title
// screen; the era page opened after it still starts without its tip, which only a closed era shows.
TEST_F(StartFlow, ALoadWithoutASaveLeavesTheEraPageWithoutItsTip) {
  app::HeadlessRunner runner;
  auto run = [&runner](const std::string& line) {
    app::CommandResult result = runner.Execute(line);
    ASSERT_TRUE(result.ok) << line << "\n" << result.output;
  };
  run("click LoginButton");
  run("frames 2");
  run("click LoadGameButton");
  run("expect-text MessageText 没有找到存档。");
  run("click StartButton");
  run("expect-scene DifficultySelection");
  run("wait 2");
  engine::GameObject* tip = engine::SceneManager::Find("TipPanel", true);
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->activeInHierarchy()) << "the tip shows before any closed era was chosen";
  run("click CivilizationButton");
  EXPECT_TRUE(tip->activeInHierarchy());
  run("wait 1.5");
  EXPECT_FALSE(tip->activeInHierarchy());
}

// Escape is the back key of the era choice (to the title) and of the naming page (to the era
// choice). Going back from the naming page drops the character and starting items made for it, so
// naming again starts from a fresh run rather than a doubled one.
TEST_F(StartFlow, EscapeLeadsBackFromTheEraAndNamingPages) {
  app::HeadlessRunner runner;
  auto run = LineRunner(runner);
  run("click LoginButton");
  run("frames 2");
  run("click StartButton");
  run("expect-scene DifficultySelection");
  run("key Escape");
  run("frames 1");
  run("expect-scene Start interface");

  run("click StartButton");
  run("click LifeButton");
  run("frames 1");
  run("expect-scene Character formation");
  ASSERT_NE(game::running::Existing(), nullptr);
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90002), 3);
  run("key Escape");
  run("frames 1");
  run("expect-scene DifficultySelection");
  EXPECT_EQ(game::running::Existing(), nullptr) << "the run made for the naming page is gone";

  run("click LifeButton");
  run("frames 1");
  run("expect-scene Character formation");
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(90002), 3) << "the starting items are given once";
  run("type NameInput 阿明");
  run("click ConfirmNameButton");
  run("frames 1");
  run("expect-scene SampleScene");
  EXPECT_EQ(game::running::Instance()->player->playername, "阿明");
}

// A race table with no row a character can be rolled from does not start a run: the title says
// why and stays; with the table whole again, the same buttons start one.
TEST_F(StartFlow, ATitleWithoutARollableRaceSaysSoAndStartsNoRun) {
  const std::string refusal = "种族表 PlayerAttributes.json 缺失或没有可用的种族，无法创建角色";
  for (const char* table : {"[5, {\"ID\": 2}]", "[]", "{\"playerrace\": \"史莱姆\"}"}) {
    SCOPED_TRACE(table);
    engine::Resources::SetOverride("PlayerAttributes", table);
    app::HeadlessRunner runner;
    auto run = LineRunner(runner);
    run("click LoginButton");
    run("frames 2");
    for (const char* button : {"StartButton", "NewGameButton"}) {
      run(std::string("click ") + button);
      run("frames 2");
      run("expect-scene Start interface");
      run("expect-text MessageText " + refusal);
    }
    EXPECT_EQ(game::running::Existing(), nullptr);
    engine::Resources::ClearOverrides();
    run("click StartButton");
    run("frames 1");
    run("expect-scene DifficultySelection");
  }
}

TEST_F(StartFlow, QuitEndsTheScript) {
  app::HeadlessRunner runner;
  std::istringstream script("click LoginButton\nframes 2\nclick QuitButton\nexpect-scene Nowhere\n");
  std::ostringstream out;
  EXPECT_EQ(runner.RunScript(script, out), 0) << out.str();
  EXPECT_TRUE(runner.quitRequested());
}

// Each scene of the game is opened from the script and built: it is the active scene a frame
// later (the battle page with an enemy to fight, so that it does not send the game home) and holds
// the object that runs the page.
TEST_F(StartFlow, EverySceneOfTheGameIsRegisteredAndLoads) {
  app::HeadlessRunner runner;
  const std::pair<const char*, const char*> scenes[] = {{"Start interface", "StartMenu"},
                                                        {"DifficultySelection", "DifficultyManager"},
                                                        {"Character formation", "CharacterFormation"},
                                                        {"SampleScene", "MessagePanel"},
                                                        {"Battle Page", "BattleManager"},
                                                        {"Backpack Page", "BackpackManager"},
                                                        {"Map Page", "MapManager"},
                                                        {"Skills Page", "SkillUIManager"},
                                                        {"PersonalPanel", "PersonalPanelManager"},
                                                        {"End screen", "EndScreen"}};
  for (const auto& [name, page] : scenes) {
    EXPECT_TRUE(engine::SceneManager::Has(name)) << name;
    if (std::string_view(name) == "Battle Page") {
      ASSERT_TRUE(runner.Execute("enemy 灰背狼").ok);
    }
    app::CommandResult opened = runner.Execute(std::string("scene ") + name);
    EXPECT_TRUE(opened.ok) << name << ": " << opened.output;
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), name);
    EXPECT_TRUE(engine::SceneManager::Find(page)) << name << " has no " << page;
  }
}

}  // namespace
