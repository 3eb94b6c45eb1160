/*
 * Checks the evolution rules, both directly on the static manager and through the personal panel
 * by tapping its buttons. OpenAt opens the page and shapes the player, the taps choose and confirm
 * a branch, and the tests then read the player's fields and the labels. The manager's table is
 * static and outlives a single test, so tests that need other data call Reset before the next
 * load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/evolution/EvolutionManager.h"
#include "game/evolution/EvolutionUIManager.h"
#include "support/PageFixture.h"

namespace {

using game::EvolutionManager;

class EvolutionTest : public testsupport::PageTest {
 protected:
  // The page is opened first and the player changed afterwards; the one frame at the end lets the
  // screen take up the new race, level and count before anything is tapped.
  void OpenAt(const std::string& race, int level, int evolveCount = 0) {
    OpenFromHome("PersonalPanel");
    Player().playerrace = race;
    Player().playerlevel = level;
    Player().evolveCount = evolveCount;
    Frames(1);
  }
  // Both the running object and its player must exist when this is called, which is why OpenAt
  // uses it only after opening the page.
  static game::playerattributes& Player() { return *game::running::Existing()->player; }
  static game::EvolutionUIManager* Screen() {
    return engine::SceneManager::FindObjectOfType<game::EvolutionUIManager>(true);
  }
  // Opens the panel, picks a branch and confirms, as a player does.
  static void EvolveBy(const char* branchButton) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(Tap("EvolutionEntryButton"));
    ASSERT_TRUE(Tap(branchButton));
    ASSERT_TRUE(Tap("ConfirmButton"));
    Frames(1);
  }
};

TEST_F(EvolutionTest, RequiredLevelsAndTheThreeEvolutionLimit) {
  EvolutionManager::LoadEvolutionData();
  ASSERT_TRUE(EvolutionManager::IsLoaded());
  struct Case {
    int evolveCount;
    // Counts outside 0 to 2, negative ones included, give 999. CanEvolve takes no level at all: it
    // answers from the race and the count alone.
    int level;
  } cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 999}, {4, 999}, {-1, 999}};
  for (const Case& c : cases) EXPECT_EQ(EvolutionManager::GetRequiredLevelForNextEvolve(c.evolveCount), c.level);
  EXPECT_TRUE(EvolutionManager::CanEvolve("史莱姆", 2));
  EXPECT_FALSE(EvolutionManager::CanEvolve("史莱姆", 3));
  EXPECT_FALSE(EvolutionManager::CanEvolve("没有进化的种族", 0));
  ASSERT_NE(EvolutionManager::GetEvolutionByRace("史莱姆"), nullptr);
  EXPECT_EQ(EvolutionManager::GetEvolutionByRace("史莱姆")->EvolutionBranch1, "酸液史莱姆");
}

TEST_F(EvolutionTest, AMissingTableIsReportedAndTriedAgain) {
  // The resource folder is swapped for an empty one and put back however the test ends.
  struct RootGuard {
    // The root is saved as the guard is constructed, before SetRoot below changes it.
    std::string root = engine::Resources::Root();
    ~RootGuard() { engine::Resources::SetRoot(root); }
  } guard;
  std::filesystem::path empty = std::filesystem::temp_directory_path() / "survival-rpg-no-resources";
  // A folder left by an earlier run is no error for create_directories.
  std::filesystem::create_directories(empty);
  engine::Resources::SetRoot(empty.string());
  // An earlier test may have left the table loaded, and a loaded table is never read again.
  EvolutionManager::Reset();
  {
    engine::LogCapture log;
    EvolutionManager::LoadEvolutionData();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到 EvolutionChain.json 文件！"));
  }
  // A missing file leaves the manager unloaded, so the second load below reads the table once the
  // root is back.
  EXPECT_FALSE(EvolutionManager::IsLoaded());
  EXPECT_FALSE(EvolutionManager::CanEvolve("史莱姆", 0));
  engine::Resources::SetRoot(guard.root);
  EvolutionManager::LoadEvolutionData();
  EXPECT_TRUE(EvolutionManager::IsLoaded());
  EXPECT_TRUE(EvolutionManager::CanEvolve("史莱姆", 0));
}

TEST_F(EvolutionTest, ChoosingABranchEvolvesThePlayerByThatBranch) {
  OpenAt("史莱姆", 10);
  Player().playermaxhp = 100;
  Player().playerdef = 50;
  ASSERT_TRUE(Tap("EvolutionEntryButton"));
  ASSERT_TRUE(Tap("Branch2Button"));
  EXPECT_EQ(Label("ConfirmButtonText"), "进化至 晶壳史莱姆");
  EXPECT_TRUE(Find("ConfirmButton")->GetComponent<engine::Button>()->interactable());
  ASSERT_TRUE(Tap("ConfirmButton"));
  Frames(1);
  EXPECT_EQ(Player().playerrace, "晶壳史莱姆");
  EXPECT_EQ(Player().evolveCount, 1);
  // The row is fetched under the old race, since the rates belong to the race evolved from. Each
  // stat becomes the old value times 1 + rate, rounded to an int.
  const game::EvolutionChainData* row = EvolutionManager::GetEvolutionByRace("史莱姆");
  EXPECT_EQ(Player().playermaxhp, engine::RoundToInt((1 + row->Increaselife2) * 100.0f));
  EXPECT_EQ(Player().playerdef, engine::RoundToInt((1 + row->IncreaseDefense2) * 50.0f));
  EXPECT_FALSE(Shown("EvolutionPanel"));
  EXPECT_FALSE(Shown("EvolutionEntryButton")) << "level 10 is short of the next evolution";
  EXPECT_EQ(Label("race"), "种族：晶壳史莱姆");

  engine::LogCapture log;
  Screen()->ConfirmEvolution();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未选择进化分支！")) << "one choice, one evolution";
  EXPECT_EQ(Player().evolveCount, 1);
}

TEST_F(EvolutionTest, TheEntryButtonGoesAfterTheThirdEvolution) {
  // Level 30 meets all three requirements of 10, 20 and 30, so only the evolution count can hide
  // the button.
  OpenAt("史莱姆", 30);
  EvolveBy("Branch1Button");
  EvolveBy("Branch1Button");
  ASSERT_TRUE(Shown("EvolutionEntryButton"));
  EvolveBy("Branch2Button");
  EXPECT_EQ(Player().evolveCount, 3);
  EXPECT_FALSE(Shown("EvolutionEntryButton"));
}

TEST_F(EvolutionTest, SameRaceOnBothBranchesAppliesBranchOne) {
  engine::Resources::SetOverride("EvolutionChain", R"([
    {"Race": "史莱姆", "EvolutionBranch1": "大史莱姆", "Increaselife1": 0.5,
     "EvolutionBranch2": "大史莱姆", "Increaselife2": 1.0}
  ])");
  // Reset comes after the override and before the page opens, so the next load reads the table
  // above.
  EvolutionManager::Reset();  // an earlier test may have read the game's own table
  OpenAt("史莱姆", 10);
  Player().playermaxhp = 100;
  EvolveBy("Branch2Button");
  EXPECT_EQ(Player().playerrace, "大史莱姆");
  // Branch 2 was tapped, and its rate of 1.0 would give 200; the result is 1.5 * 100 = 150, from
  // branch 1.
  EXPECT_EQ(Player().playermaxhp, 150);
}

TEST_F(EvolutionTest, ARaceWithoutARowAndAnUnopenedPanelChangeNothing) {
  OpenAt("没有进化的种族", 10);
  {
    engine::LogCapture log;
    // Opening the panel for a race without a row logs an error and leaves it hidden, so the calls
    // below run with no branch on offer.
    Screen()->OpenEvolutionPanel(&Player());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "当前种族无法进化！"));
  }
  EXPECT_FALSE(Shown("EvolutionPanel"));
  Screen()->SelectBranch(1);  // nothing shown, nothing to choose
  EXPECT_EQ(Screen()->selectedBranchRace(), "");
  engine::LogCapture log;
  Screen()->ConfirmEvolution();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未选择进化分支！"));
  EXPECT_EQ(Player().evolveCount, 0);
  EXPECT_EQ(Player().playerrace, "没有进化的种族");
}

}  // namespace
