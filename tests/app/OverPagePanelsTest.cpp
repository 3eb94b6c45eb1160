// The panels shown over a page (the menu, a choice, a confirmation, a skill's description) are
// opaque, and none of them covers the page's log: the player reads the newest line while choosing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/headless/Runner.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/CaseName.h"
#include "support/RunnerFixture.h"

namespace {

struct PanelCase {
  std::string label;
  std::string script;  // reaches the page
  std::string panel;
  std::string log;  // the page's log view; empty: the page has none
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.label; }

using OverPagePanel = testsupport::RunnerTest<PanelCase>;

TEST_P(OverPagePanel, IsOpaqueAndLeavesTheLogInSight) {
  ASSERT_NO_FATAL_FAILURE(Run(GetParam().script));
  std::vector<engine::GameObject*> found = app::HeadlessRunner::FindAll(GetParam().panel);
  ASSERT_FALSE(found.empty()) << GetParam().panel;
  engine::GameObject* panel = found.front();
  auto* image = panel->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color.a, 1) << "the page shows through the panel";
  if (GetParam().log.empty()) return;
  engine::GameObject* log = engine::SceneManager::Find(GetParam().log);
  ASSERT_NE(log, nullptr);
  engine::Rect p = engine::WorldRectOf(panel);
  engine::Rect l = engine::WorldRectOf(log);
  bool overlap = p.x < l.x + l.w && l.x < p.x + p.w && p.y < l.y + l.h && l.y < p.y + p.h;
  EXPECT_FALSE(overlap) << "the panel (" << p.x << ", " << p.y << ", " << p.w << ", " << p.h << ") covers the log ("
                        << l.x << ", " << l.y << ", " << l.w << ", " << l.h << ")";
}

const char* kHome = "scene SampleScene\nframes 2";
const char* kBattle = "enemy 林地毒蛛\nscene Battle Page\nwait 3";

// The event panel and the encounter buttons stand where the action buttons were: the clock, the
// character's column and the log all stay in sight while the player chooses.
using HomeChoices = testsupport::RunnerTest<>;

TEST_F(HomeChoices, LeaveTheClockTheColumnAndTheLogInSight) {
  ASSERT_NO_FATAL_FAILURE(Run("scene SampleScene\nframes 2"));
  for (const char* panelName : {"EventPanel", "BattleButtonsPanel"}) {
    engine::GameObject* panel = engine::SceneManager::Find(panelName, true);
    ASSERT_NE(panel, nullptr) << panelName;
    engine::Rect p = engine::WorldRectOf(panel);
    for (const char* keptName : {"ClockPanel", "StatsPanel", "MessagePanel"}) {
      engine::GameObject* kept = engine::SceneManager::Find(keptName);
      ASSERT_NE(kept, nullptr) << keptName;
      engine::Rect k = engine::WorldRectOf(kept);
      bool overlap = p.x < k.x + k.w && k.x < p.x + p.w && p.y < k.y + k.h && k.y < p.y + p.h;
      EXPECT_FALSE(overlap) << panelName << " covers " << keptName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, OverPagePanel,
    ::testing::Values(PanelCase{"Menu", kHome, "MenuPanel", "MessageScroll"},
                      PanelCase{"MenuQuestion", kHome, "MenuConfirmPanel", "MessageScroll"},
                      PanelCase{"EventPanel", kHome, "EventPanel", "MessageScroll"},
                      PanelCase{"EncounterPanel", kHome, "BattleButtonsPanel", "MessageScroll"},
                      PanelCase{"PotionPanel", kBattle, "PotionPanel", "BattleInfoScrollView"},
                      PanelCase{"SkillDescription", kBattle, "SkillButton_撞击/InfoPanel", "BattleInfoScrollView"},
                      PanelCase{"TravelConfirmation", "scene SampleScene\nscene Map Page", "ConfirmationWindow", ""}),
    testsupport::ByLabel());

}  // namespace
