// The window draws the home page again only where it looks different from the last picture:
// the clock's minute, a hovered button, a panel that opens. Nothing is drawn when nothing
// differs.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/DrawnPage.h"

namespace {

class DrawChange : public testsupport::DrawnPageTest {
 protected:
  void SetUp() override {
    DrawnPageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Run("scene SampleScene\nframes 2"));
    Draw();
    ASSERT_TRUE(renderer->change().full) << "the first picture is drawn whole";
  }
  const app::Renderer::Change& Draw(const engine::GameObject* hovered = nullptr) {
    renderer->Prepare();
    ImGui::NewFrame();
    renderer->Draw(ImGui::GetBackgroundDrawList(), hovered, nullptr);
    ImGui::Render();
    return renderer->change();
  }
  // An object's rectangle in window points.
  ImVec4 OnScreen(const char* name) {
    engine::Rect r = engine::WorldRectOf(engine::SceneManager::Find(name, true));
    engine::Rect v = renderer->viewport();
    float s = v.w / engine::kCanvasWidth;
    return {v.x + r.x * s, v.y + r.y * s, v.x + (r.x + r.w) * s, v.y + (r.y + r.h) * s};
  }
  static bool Inside(const ImVec4& inner, const ImVec4& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.z <= outer.z && inner.w <= outer.w;
  }
  static bool Overlap(const ImVec4& a, const ImVec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }
};

TEST_F(DrawChange, TheSamePictureAgainIsNoChange) {
  EXPECT_FALSE(Draw().any);
  runner->Frames(3);  // frames that change nothing on the page
  EXPECT_FALSE(Draw().any);
}

TEST_F(DrawChange, TheClocksNextMinuteChangesOnlyWhereItsTextIs) {
  engine::SceneManager::Find("daytime")->GetComponent<engine::Text>()->SetText("09:01");
  const app::Renderer::Change& change = Draw();
  ASSERT_TRUE(change.any);
  EXPECT_FALSE(change.full);
  ImVec4 text = OnScreen("daytime");
  EXPECT_TRUE(Overlap(change.rect, text));
  EXPECT_TRUE(Inside(change.rect, OnScreen("ClockPanel"))) << "the rest of the page is as it was";
  EXPECT_FALSE(Overlap(change.rect, OnScreen("StatsPanel")));
  EXPECT_FALSE(Draw().any) << "drawn once, the new minute is the picture";
}

TEST_F(DrawChange, AHoveredButtonAndAnOpenedPanelChangeWhereTheyAre) {
  engine::GameObject* button = engine::SceneManager::Find("ExploreButton");
  const app::Renderer::Change& hovered = Draw(button);
  ASSERT_TRUE(hovered.any);
  EXPECT_TRUE(Inside(OnScreen("ExploreButton"), hovered.rect));
  EXPECT_FALSE(Overlap(hovered.rect, OnScreen("ClockPanel")));
  // The menu opens over the character's column: what is drawn after it may lie elsewhere, but
  // the panel itself is always within the change.
  Draw(button);
  engine::SceneManager::Find("MenuPanel", true)->SetActive(true);
  const app::Renderer::Change& opened = Draw(button);
  ASSERT_TRUE(opened.any);
  EXPECT_TRUE(Inside(OnScreen("MenuPanel"), opened.rect));
}

// A panel that closes changes where it was, and a change reaches a pixel past what is drawn, so
// the blended edge around it is drawn again too.
TEST_F(DrawChange, AClosedPanelChangesWhereItWasAndAPixelAround) {
  engine::GameObject* panel = engine::SceneManager::Find("MenuPanel", true);
  const ImVec4 at = OnScreen("MenuPanel");
  const ImVec4 around{at.x - 1, at.y - 1, at.z + 1, at.w + 1};
  panel->SetActive(true);
  const app::Renderer::Change& opened = Draw();
  ASSERT_TRUE(opened.any);
  EXPECT_TRUE(Inside(around, opened.rect));
  panel->SetActive(false);
  const app::Renderer::Change& closed = Draw();
  ASSERT_TRUE(closed.any);
  EXPECT_FALSE(closed.full);
  EXPECT_TRUE(Inside(around, closed.rect)) << "what lay under the panel is drawn again";
}

}  // namespace

#endif
