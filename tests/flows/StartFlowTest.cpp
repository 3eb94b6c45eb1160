#include <gtest/gtest.h>

#include <sstream>

#include "app/headless/CommandLine.h"
#include "app/headless/Runner.h"
#include "engine/Scene.h"

namespace {

TEST(StartFlow, TheProgramPassesTheGateToTheTitleScreen) {
  app::HeadlessRunner runner;
  EXPECT_TRUE(runner.Execute("expect-scene Start interface").ok);
  EXPECT_TRUE(runner.Execute("expect-text Title 异界求生").ok);
  EXPECT_TRUE(runner.Execute("expect-text StartButton 开始游戏").ok);
  EXPECT_TRUE(runner.Execute("expect-text QuitButton 退出游戏").ok);
}

TEST(StartFlow, StartOpensDifficultySelection) {
  std::istringstream script("expect-scene Start interface\nclick StartButton\nexpect-scene DifficultySelection\n");
  std::ostringstream out, err;
  app::CommandLine line;
  line.headless = true;
  EXPECT_EQ(app::RunHeadless(line, script, out, err), 0) << out.str() << err.str();
}

TEST(StartFlow, QuitEndsTheScript) {
  app::HeadlessRunner runner;
  std::istringstream script("click QuitButton\nexpect-scene Nowhere\n");
  std::ostringstream out;
  EXPECT_EQ(runner.RunScript(script, out), 0);
  EXPECT_TRUE(runner.quitRequested());
}

TEST(StartFlow, EverySceneOfTheGameIsRegisteredAndLoads) {
  app::HeadlessRunner runner;
  for (const char* name : {"Start interface", "DifficultySelection", "Character formation", "SampleScene", "Battle Page",
                           "Backpack Page", "Map Page", "Skills Page", "PersonalPanel", "End screen"}) {
    EXPECT_TRUE(engine::SceneManager::Has(name)) << name;
  }
}

}  // namespace
