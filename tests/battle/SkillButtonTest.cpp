/*
 * Starts a battle, runs it until it waits for a choice, and drives the button of one skill through
 * simulated pointer events. The outcome is read in two places: the button's detail panel, and the
 * battle log for the line that a chosen skill leaves. How long the pointer stays down decides
 * between the two, so the pointer tests let time pass between press and release.
 */
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "engine/ui/PointerEvents.h"
#include "game/battle/SkillButton.h"

namespace {

class SkillButtonTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    StartBattle(MakeEnemy());
    ASSERT_TRUE(RunUntil(WaitingForChoice));
    engine::GameObject* object = engine::SceneManager::Find("SkillButton_撞击");
    ASSERT_NE(object, nullptr);
    button = object->GetComponent<game::SkillButton>();
    pointer = object->GetComponent<engine::PointerEvents>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(pointer, nullptr);
  }
  void Press(float seconds) {
    pointer->PointerDown();
    Run(seconds);
    pointer->PointerUp();
  }
  // Testing infoPanel first keeps activeSelf from being called on an empty reference.
  bool PanelShown() const { return button->infoPanel && button->infoPanel->activeSelf(); }
  static bool Selected() { return Contains(Log(), "你使用了【撞击】！"); }

  game::SkillButton* button = nullptr;
  engine::PointerEvents* pointer = nullptr;
};

TEST_F(SkillButtonTest, ShowsTheSkillAndKeepsItsDetailsHidden) {
  ASSERT_TRUE(button->skillNameText);
  EXPECT_EQ(button->skillNameText->text(), "撞击");
  ASSERT_TRUE(button->skillEffectText);
  EXPECT_FALSE(button->skillEffectText->text().empty());
  EXPECT_FALSE(PanelShown());
}

TEST_F(SkillButtonTest, AHoldShowsTheDetailsUntilTheReleaseWithoutSelecting) {
  for (int hold = 0; hold < 2; ++hold) {
    pointer->PointerDown();
    Run(0.7f);
    EXPECT_TRUE(PanelShown()) << "hold " << hold;
    pointer->PointerUp();
    EXPECT_FALSE(PanelShown()) << "the details stay after the release of hold " << hold;
  }
  EXPECT_FALSE(Selected());
}

TEST_F(SkillButtonTest, ATapSelectsTheSkillAndHidesOpenDetails) {
  button->ShowInfoPanel();
  ASSERT_TRUE(PanelShown());
  Press(0.2f);
  EXPECT_TRUE(Selected());
  EXPECT_FALSE(PanelShown());
}

TEST_F(SkillButtonTest, ASecondPressRestartsTheHoldCount) {
  pointer->PointerDown();
  Run(0.3f);
  // Without a restart, 0.6 seconds would have built up by the next check, enough to open the
  // panel. Counted from this press it is 0.3, and the further 0.25 makes 0.55, which opens it.
  pointer->PointerDown();
  Run(0.3f);
  EXPECT_FALSE(PanelShown());
  Run(0.25f);
  EXPECT_TRUE(PanelShown());
  pointer->PointerUp();
  EXPECT_FALSE(Selected());
}

}  // namespace
