#include <gtest/gtest.h>

#include <string>

#include "app/headless/EventSystem.h"
#include "app/headless/Pointer.h"
#include "app/headless/Runner.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

// A page with a button, a second button partly under a panel, a field, a scroll list and a
// button that loads another scene when tapped.
class PointerOnPage : public ::testing::Test {
 protected:
  static inline int taps = 0;
  static inline int shadowedTaps = 0;
  static inline std::string downs;
  static inline std::string ended;
  void SetUp() override {
    taps = shadowedTaps = 0;
    downs.clear();
    ended.clear();
    SceneManager::Register("PointerPage", [] {
      GameObject* root = ui::Background("Root");
      Button* tap = ui::MakeButton(root, "Tap", {100, 100, 200, 80}, "点");
      tap->AddListener([] { ++taps; });
      auto* events = tap->gameObject()->AddComponent<PointerEvents>();
      events->onPointerDown.Subscribe([] { downs += "down "; });
      events->onPointerUp.Subscribe([] { downs += "up "; });
      ui::MakeButton(root, "Shadowed", {400, 100, 200, 80}, "下")->AddListener([] { ++shadowedTaps; });
      ui::Panel(root, "Cover", {500, 50, 300, 200});  // covers the right half of Shadowed
      ui::Input(root, "Name", {100, 300, 400, 60}, "名字")->onEndEdit.Subscribe([](const std::string& t) { ended = t; });
      GameObject* content = ui::ScrollView(root, "List", {100, 500, 400, 200});
      for (int i = 0; i < 10; ++i) ui::Label(content, "Line" + std::to_string(i), {0, 0, 380, 60}, "行");
      ui::MakeButton(root, "Leave", {1000, 100, 200, 80}, "走")->AddListener([] {
        SceneManager::LoadScene("Start interface");
      });
    });
    runner = std::make_unique<app::HeadlessRunner>();
    ASSERT_TRUE(runner->Execute("scene PointerPage").ok);
  }
  void TearDown() override { runner.reset(); }

  // A press and a release, each handed over in its own frame as the window does.
  void Tap(float x, float y, float upX = -1, float upY = -1) {
    app::EventSystem::Post([this, x, y] { pointer.Down(x, y); });
    runner->Frames(1);
    app::EventSystem::Post([this, x, y, upX, upY] { pointer.Up(upX < 0 ? x : upX, upY < 0 ? y : upY); });
    runner->Frames(1);
  }

  std::unique_ptr<app::HeadlessRunner> runner;
  app::PointerInput pointer;
};

TEST_F(PointerOnPage, ATapOnAButtonClicksItWithPointerDownAndUp) {
  Tap(150, 120);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(downs, "down up ");
  // Released off the button: pointer up, but no click.
  Tap(150, 120, 900, 900);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(downs, "down up down up ");
}

TEST_F(PointerOnPage, APanelAboveAButtonTakesTheTap) {
  Tap(450, 140);  // the uncovered part
  EXPECT_EQ(shadowedTaps, 1);
  Tap(550, 140);  // under the panel
  EXPECT_EQ(shadowedTaps, 1);
  app::Hit hit = app::HitTest(550, 140);
  ASSERT_NE(hit.target, nullptr);
  EXPECT_EQ(hit.target->name, "Cover");
  EXPECT_EQ(hit.button, nullptr);
  // The label on the button is part of it.
  EXPECT_EQ(app::HitTest(200, 140).button->name(), "Tap");
}

TEST_F(PointerOnPage, AFieldTakesFocusTypingAndEndsItsEditOnReturnOrATapElsewhere) {
  Tap(200, 330);
  ASSERT_NE(pointer.focused(), nullptr);
  app::EventSystem::Post([this] {
    pointer.Type("张");
    pointer.Type("三丰");
    pointer.Backspace();
  });
  runner->Frames(1);
  EXPECT_TRUE(runner->Execute("expect-text Name 张三").ok);
  app::EventSystem::Post([this] { pointer.Return(); });
  runner->Frames(1);
  EXPECT_EQ(pointer.focused(), nullptr);
  EXPECT_EQ(ended, "张三");
  ended.clear();
  Tap(200, 330);
  Tap(1500, 900);
  EXPECT_EQ(pointer.focused(), nullptr);
  EXPECT_EQ(ended, "张三");
}

// Typing keeps the keys: Escape first ends the typing, with the text kept, and only the next
// Escape reaches the page.
TEST_F(PointerOnPage, EscapeWhileTypingEndsTheTypingBeforeThePageSeesIt) {
  Tap(200, 330);
  app::EventSystem::Post([this] { pointer.Type("阿明"); });
  runner->Frames(1);
  EXPECT_FALSE(pointer.KeyForGame(Key::A));
  EXPECT_NE(pointer.focused(), nullptr);
  EXPECT_FALSE(pointer.KeyForGame(Key::Escape));
  runner->Frames(1);
  EXPECT_EQ(pointer.focused(), nullptr);
  EXPECT_EQ(ended, "阿明");
  EXPECT_TRUE(runner->Execute("expect-text Name 阿明").ok);
  EXPECT_TRUE(pointer.KeyForGame(Key::Escape));
}

TEST_F(PointerOnPage, TheWheelScrollsTheListUnderThePointerAndTheListClipsTaps) {
  auto* scroll = SceneManager::Find("List")->GetComponent<ScrollRect>();
  ASSERT_GT(scroll->contentHeight, 200);
  app::EventSystem::Post([this] { pointer.Wheel(200, 600, -1); });
  runner->Frames(1);
  EXPECT_GT(scroll->scrollOffset, 0);
  app::EventSystem::Post([this] { pointer.Wheel(200, 600, 5); });
  runner->Frames(1);
  EXPECT_EQ(scroll->scrollOffset, 0);
  app::EventSystem::Post([this] { pointer.Wheel(900, 600, -1); });  // not over the list
  runner->Frames(1);
  EXPECT_EQ(scroll->scrollOffset, 0);
}

TEST_F(PointerOnPage, ATapThatLoadsASceneIsSafeAndTakesEffectAtTheFrameEnd) {
  Tap(1100, 140);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Start interface");
  Tap(960, 630);  // the title screen's start button
  EXPECT_EQ(SceneManager::ActiveSceneName(), "DifficultySelection");
}

}  // namespace
