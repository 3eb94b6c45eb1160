/*
 * Plays through the personal page as a user would, by tapping its buttons and pressing the back
 * key, to check the title list and the evolution entry. Each test starts from the home scene,
 * which supplies the player and the default title, and then opens the page. The tests change the
 * player record or the title manager directly and run frames, so that the page can pick the change
 * up. Button state and label texts are then read back from the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/personal/TitleManager.h"
#include "game/personal/TitleUIManager.h"
#include "game/personal/ToggleTitle.h"
#include "support/PageFixture.h"

namespace {

using game::TitleManager;

class PersonalPanelTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenFromHome("PersonalPanel");
  }
  static game::ToggleTitle* Panel() { return engine::SceneManager::FindObjectOfType<game::ToggleTitle>(); }
  // Dereferences the existing run without a check, so it may be used only after SetUp has gone
  // through the home scene.
  static game::playerattributes& Player() { return *game::running::Existing()->player; }
  static engine::Button* EquipButton() { return Find("EquipTitleBtn")->GetComponent<engine::Button>(); }
  static void PressBack() {
    // The key press is only queued as input; the frame that follows is what lets the page react to
    // it.
    engine::Input::Press(engine::Key::Escape);
    Frames(1);
  }
};

TEST_F(PersonalPanelTest, TheWornTitleShowsAsWornAndAnotherCanBeWorn) {
  ASSERT_TRUE(Tap("TitleButton"));
  EXPECT_TRUE(Shown("TitlePanel"));
  EXPECT_FALSE(Shown("TitleInfoPanel"));
  // The one entry is the default title that the home scene has unlocked and put on.
  ASSERT_EQ(LiveChildren("TitleButtonContent"), 1u);
  ASSERT_TRUE(Tap("TitleBtn_1"));
  EXPECT_TRUE(Shown("TitleInfoPanel"));
  EXPECT_EQ(Label("TitleNameText"), "异界旅者");
  EXPECT_EQ(Label("EquipTitleBtnText"), "已佩戴");
  // The button is disabled for the title already worn, so it cannot be put on twice.
  EXPECT_FALSE(EquipButton()->interactable());

  TitleManager* titles = TitleManager::Existing();
  const game::TitleData* second = titles->GetTitleDataByID(2);
  ASSERT_NE(second, nullptr);
  // Unlocked while the list is open, which makes the change notification rebuild it on screen.
  titles->UnlockTitle(2);
  Frames(1);
  EXPECT_EQ(LiveChildren("TitleButtonContent"), 2u) << "an unlock rebuilds the open list";
  ASSERT_TRUE(Tap("TitleBtn_2"));
  EXPECT_EQ(Label("TitleNameText"), second->TitleName);
  EXPECT_EQ(Label("TitleIntroText"), second->TitleIntroduction);
  EXPECT_EQ(Label("TitleAttrText"), second->TitleAttributes);
  EXPECT_EQ(Label("EquipTitleBtnText"), "佩戴称号");
  ASSERT_TRUE(Tap("EquipTitleBtn"));
  Frames(1);
  ASSERT_NE(titles->GetEquippedTitle(), nullptr);
  EXPECT_EQ(titles->GetEquippedTitle()->ID, 2);
  // Wearing a title closes the detail panel but leaves the list with both entries.
  EXPECT_FALSE(Shown("TitleInfoPanel"));
  EXPECT_EQ(LiveChildren("TitleButtonContent"), 2u);
  EXPECT_EQ(Label("title"), "称号：" + second->TitleName) << "the page's stat line shows the new title";
}

TEST_F(PersonalPanelTest, BackKeyClosesTheTitlePanelFirstThenGoesHome) {
  ASSERT_TRUE(Tap("TitleButton"));
  ASSERT_TRUE(Shown("TitlePanel"));
  PressBack();
  EXPECT_FALSE(Shown("TitlePanel"));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "PersonalPanel");
  // With the title panel already closed, the same key now leaves the page.
  PressBack();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene");
}

TEST_F(PersonalPanelTest, EntryButtonFollowsLevelRaceAndEvolutionCount) {
  Player().playerrace = "史莱姆";
  Player().evolveCount = 0;
  // One level short of the first evolution, which opens at 10.
  Player().playerlevel = 9;
  Frames(1);
  EXPECT_FALSE(Shown("EvolutionEntryButton"));
  Player().playerlevel = 10;
  Frames(1);
  EXPECT_TRUE(Shown("EvolutionEntryButton")) << "shown from the frame the level is reached";
  // The level stays at 10, enough for the first evolution but not for the second.
  Player().evolveCount = 1;
  Frames(1);
  EXPECT_FALSE(Shown("EvolutionEntryButton")) << "the second evolution needs level 20";
  Player().playerlevel = 30;
  // The level is now high enough, so only the three evolutions already made can hide the button.
  Player().evolveCount = 3;
  Frames(1);
  EXPECT_FALSE(Shown("EvolutionEntryButton")) << "no fourth evolution";
  // Count and level both allow an evolution again, which leaves the race as the only reason for
  // hiding it.
  Player().evolveCount = 0;
  Player().playerrace = "没有进化的种族";
  Frames(1);
  EXPECT_FALSE(Shown("EvolutionEntryButton"));

  engine::LogCapture log;
  // Calls the handlers directly, as a tap cannot reach a hidden button. Both check the conditions
  // themselves, so the panel stays shut whichever way they are called.
  Panel()->OnEvolutionEntryClick();
  Panel()->ChangeEvolution();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前不满足进化条件，无法打开面板"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前不满足进化条件"));
  EXPECT_FALSE(Shown("EvolutionPanel"));
}

TEST_F(PersonalPanelTest, EvolutionPanelOpensAndClosesFromTheEntryButton) {
  Player().playerrace = "史莱姆";
  Player().playerlevel = 10;
  Frames(1);
  ASSERT_TRUE(Tap("EvolutionEntryButton"));
  // Runs two frames because the page keeps updating after the tap, and such an update must not
  // close the panel again.
  Frames(2);
  EXPECT_TRUE(Shown("EvolutionPanel")) << "stays open over the next frames";
  EXPECT_EQ(Label("OriginalRaceText"), "史莱姆");
  EXPECT_EQ(Label("Branch1Text"), "酸液史莱姆");
  EXPECT_EQ(Label("Branch2Text"), "晶壳史莱姆");
  EXPECT_EQ(Label("ConfirmButtonText"), "未选择分支");
  // Nothing can be confirmed until a branch has been picked, and the button's text says so.
  EXPECT_FALSE(Find("ConfirmButton")->GetComponent<engine::Button>()->interactable());
  ASSERT_TRUE(Tap("EvolutionEntryButton"));
  EXPECT_FALSE(Shown("EvolutionPanel")) << "a second tap closes it";
  // Opens the panel without the entry button, now that the race and level conditions are met.
  Panel()->ChangeEvolution();
  EXPECT_TRUE(Shown("EvolutionPanel"));
  ASSERT_TRUE(Tap("EvolutionCloseButton"));
  EXPECT_FALSE(Shown("EvolutionPanel"));
}

}  // namespace
