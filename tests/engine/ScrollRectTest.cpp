// A log's scroll view follows its newest line the way a chat or a terminal does: until the player
// scrolls up, and again once the player is back at the bottom.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

namespace ui = engine::ui;

class ScrollRectTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    engine::GameObject* view = ui::Panel(nullptr, "Log", {0, 0, 400, kView});
    scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = ui::Node(view, "Text", {0, 0, 400, 0});
  }
  // The log got taller (a new line) and the layout ran.
  void Grow(float height) {
    scroll->contentHeight = height;
    scroll->ApplyLayout(kView);
  }
  float Bottom() const { return scroll->contentHeight - kView; }

  static constexpr float kView = 200;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ALogFollowsUntilScrolledUpAndAgainOnceBackAtTheBottom) {
  scroll->stickToBottom = true;
  Grow(500);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom());
  Grow(600);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom()) << "a new line is followed";

  scroll->ScrollBy(-80);
  EXPECT_FALSE(scroll->following());
  Grow(700);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, 320) << "the player reads above: the view stays where it is";
  Grow(800);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, 320);

  scroll->ScrollBy(200);  // down again, not yet at the bottom
  EXPECT_FALSE(scroll->following());
  scroll->ScrollBy(1000);  // the wheel stops at the bottom
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom());
  EXPECT_TRUE(scroll->following());
  Grow(900);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom()) << "back at the bottom, the log follows again";

  scroll->ScrollBy(-300);
  scroll->ScrollToBottom();
  Grow(1000);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom()) << "a scroll to the bottom follows again";
}

TEST_F(ScrollRectTest, TurningTheWheelOverALogThatFitsKeepsItFollowing) {
  scroll->stickToBottom = true;
  Grow(150);
  scroll->ScrollBy(-80);
  EXPECT_EQ(scroll->scrollOffset, 0);
  Grow(500);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, Bottom());
}

TEST_F(ScrollRectTest, AListThatIsNoLogStaysWhereThePlayerLeftIt) {
  Grow(500);
  EXPECT_EQ(scroll->scrollOffset, 0);
  EXPECT_FALSE(scroll->following());
  scroll->ScrollBy(1000);
  Grow(600);
  EXPECT_FLOAT_EQ(scroll->scrollOffset, 300);
}

}  // namespace
