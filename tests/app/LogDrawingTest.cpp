// The home page's long message log as the window draws it, through the window's renderer and
// font: the glyphs of the last line lie wholly inside the log's view.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Information.h"
#include "support/DrawnPage.h"

namespace {

// A drawn glyph: its box on the screen.
struct Glyph {
  float y0, y1;
};

class LogDrawing : public testsupport::DrawnPageTest {
 protected:
  void SetUp() override {
    DrawnPageTest::SetUp();
    if (HasFatalFailure()) return;
    // Every frame is laid out with the window's font, as the window's script runs do.
    runner->SetAfterFrame([this] { renderer->Prepare(); });
    ASSERT_NO_FATAL_FAILURE(Run("scene SampleScene"));
  }

  // Draws a frame; returns the glyphs drawn inside the clip rectangle of the log's view.
  std::vector<Glyph> DrawLog() {
    renderer->Prepare();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    renderer->Draw(list, nullptr, nullptr);
    ImGui::Render();
    engine::Rect view = engine::WorldRectOf(engine::SceneManager::Find("MessageScroll"));
    engine::Rect box = renderer->viewport();
    float s = box.w / engine::kCanvasWidth;
    clip = {box.x + view.x * s, box.y + view.y * s, box.x + (view.x + view.w) * s, box.y + (view.y + view.h) * s};
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    std::vector<Glyph> glyphs;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      auto near = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
      if (!(near(cmd.ClipRect.x, clip.x) && near(cmd.ClipRect.y, clip.y) && near(cmd.ClipRect.z, clip.z) &&
            near(cmd.ClipRect.w, clip.w)))
        continue;
      // A glyph is a quad of six indices textured from the atlas (fills use its white pixel).
      for (unsigned i = cmd.IdxOffset; i + 6 <= cmd.IdxOffset + cmd.ElemCount; i += 6) {
        float y0 = 1e9f, y1 = -1e9f;
        bool textured = false;
        for (unsigned k = 0; k < 6; ++k) {
          const ImDrawVert& v =
              list->VtxBuffer[static_cast<int>(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(i + k)])];
          y0 = std::min(y0, v.pos.y);
          y1 = std::max(y1, v.pos.y);
          textured = textured || v.uv.x != white.x || v.uv.y != white.y;
        }
        if (textured) glyphs.push_back({y0, y1});
      }
    }
    return glyphs;
  }
  // The glyphs of the lowest line drawn.
  static std::vector<Glyph> LowestLine(const std::vector<Glyph>& glyphs, float lineHeight) {
    float lowest = -1e9f;
    for (const Glyph& g : glyphs) lowest = std::max(lowest, g.y0);
    std::vector<Glyph> line;
    for (const Glyph& g : glyphs)
      if (g.y0 > lowest - lineHeight / 2) line.push_back(g);
    return line;
  }

  ImVec4 clip;
};

TEST_F(LogDrawing, TheLastLineOfALongHomeLogLiesWhollyInsideItsView) {
  game::Information* log = game::Information::Instance();
  for (int i = 1; i <= 40; ++i)
    log->ShowInformation(i % 9 == 0 ? "探索发现：溪边的空地上插着一根削尖的木桩，桩上挂着一串用草绳串起的东西，"
                                      "旁边的泥地上画着歪歪扭扭的记号。"
                                    : "开始探索... (消耗体力:8 饥饿值:6)");
  log->ShowInformation("休息了一小时");  // six glyphs, the newest line
  runner->Frames(2);
  float lineHeight = 26 * fonts->emRatio() * renderer->viewport().w / engine::kCanvasWidth;
  std::vector<Glyph> glyphs = DrawLog();
  ASSERT_FALSE(glyphs.empty()) << "nothing drawn in the log's view";
  std::vector<Glyph> last = LowestLine(glyphs, lineHeight);
  ASSERT_EQ(last.size(), 6u) << "the lowest line drawn is not the newest one";
  for (const Glyph& g : last) {
    EXPECT_GE(g.y0, clip.y);
    EXPECT_LE(g.y1, clip.w) << "the newest line is cut by the bottom of the view";
  }
}

}  // namespace

#endif
