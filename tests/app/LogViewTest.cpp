// The two logs of the game, the home page's message log and the battle log, headless: the newest
// line lies whole inside the view, and the view follows new lines unless the player scrolled up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/headless/EventSystem.h"
#include "app/headless/Layout.h"
#include "app/headless/Pointer.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/core/Information.h"
#include "support/CaseName.h"
#include "support/RunnerFixture.h"

namespace {

struct LogCase {
  std::string label;
  std::string script;                           // reaches the page
  std::string view;                             // the scroll view
  std::string text;                             // its text
  std::function<void(const std::string&)> add;  // writes a line as the game does
};

void PrintTo(const LogCase& c, std::ostream* out) { *out << c.label; }

void AddHomeLine(const std::string& line) { game::Information::Instance()->ShowInformation(line); }
void AddBattleLine(const std::string& line) {
  if (auto* battle = engine::SceneManager::FindObjectOfType<game::BattleManager>()) battle->AddBattleInfo(line);
}

class LogView : public testsupport::RunnerTest<LogCase> {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Run(GetParam().script));
    engine::GameObject* view = engine::SceneManager::Find(GetParam().view);
    engine::GameObject* text = engine::SceneManager::Find(GetParam().text);
    ASSERT_TRUE(view && text);
    scroll = view->GetComponent<engine::ScrollRect>();
    log = text->GetComponent<engine::Text>();
    ASSERT_TRUE(scroll && log);
  }
  void Add(const std::string& line) {
    GetParam().add(line);
    runner->Frames(1);
  }
  // A turn of the wheel over the log (positive: up), as the window hands it to the game.
  void Wheel(float notches) {
    engine::Rect view = engine::WorldRectOf(scroll->gameObject());
    app::EventSystem::Post([this, view, notches] { pointer.Wheel(view.x + view.w / 2, view.y + view.h / 2, notches); });
    runner->Frames(1);
  }
  // Where the newest line is drawn: the bottom of the text, one line high.
  float NewestBottom() const { return engine::WorldRectOf(log->gameObject()).y + log->preferredHeight; }
  float NewestTop() const { return NewestBottom() - log->fontSize * app::HeadlessMetrics().lineHeight; }
  engine::Rect View() const { return engine::WorldRectOf(scroll->gameObject()); }
  void ExpectNewestLineWhole(const char* when) const {
    engine::Rect view = View();
    EXPECT_LE(NewestBottom(), view.y + view.h) << when << ": the newest line runs below the view";
    EXPECT_GE(NewestTop(), view.y) << when << ": the newest line is not in the view";
  }

  app::PointerInput pointer;
  engine::ScrollRect* scroll = nullptr;
  engine::Text* log = nullptr;
};

TEST_P(LogView, ShowsTheNewestLineWholeAndFollowsUnlessScrolledUp) {
  for (int i = 1; i <= 40; ++i)
    Add(i % 7 == 0 ? "第" + std::to_string(i) +
                         "行：溪边的空地上插着一根削尖的木桩，桩上挂着一串用草绳串起的东西，"
                         "旁边的泥地上画着歪歪扭扭的记号。"
                   : "第" + std::to_string(i) + "行");
  ASSERT_GT(scroll->contentHeight, View().h) << "the log is taller than its view";
  ExpectNewestLineWhole("after 40 lines");

  Wheel(2);
  float readingAt = scroll->scrollOffset;
  EXPECT_LT(readingAt, scroll->contentHeight - View().h);
  Add("休息了一小时");
  EXPECT_EQ(scroll->scrollOffset, readingAt) << "a new line pulled the player away from what they read";
  EXPECT_GE(NewestTop(), View().y + View().h);

  Wheel(-20);
  ExpectNewestLineWhole("back at the bottom");
  Add("饥饿值不足！将消耗生命");
  ExpectNewestLineWhole("a line after scrolling back down");
}

INSTANTIATE_TEST_SUITE_P(Logs, LogView,
                         ::testing::Values(LogCase{"HomeLog", "scene SampleScene\nframes 2", "MessageScroll",
                                                   "ExploreInformation", AddHomeLine},
                                           LogCase{"BattleLog", "enemy 林地毒蛛\nscene Battle Page\nwait 3",
                                                   "BattleInfoScrollView", "BattleInfoText", AddBattleLine}),
                         testsupport::ByLabel());

}  // namespace
