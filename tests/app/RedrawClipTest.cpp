// A picture redrawn only inside a box draws every pixel of that box that a whole redraw draws:
// no column or row of the box is cleared and left empty.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>

#include "app/RedrawClip.h"

namespace {

// The pixels the OpenGL back end's scissor covers for a clip rectangle (as it computes them),
// counted from the top left; empty when it draws nothing.
struct Pixels {
  int left, top, right, bottom;
  bool operator==(const Pixels&) const = default;
};
Pixels Scissor(const ImVec4& clip, ImVec2 scale, ImVec2 offset, int fbHeight) {
  ImVec2 min((clip.x - offset.x) * scale.x, (clip.y - offset.y) * scale.y);
  ImVec2 max((clip.z - offset.x) * scale.x, (clip.w - offset.y) * scale.y);
  if (max.x <= min.x || max.y <= min.y) return {0, 0, 0, 0};
  const int x = static_cast<int>(min.x), y = static_cast<int>(fbHeight - max.y);
  const int w = static_cast<int>(max.x - min.x), h = static_cast<int>(max.y - min.y);
  return {x, fbHeight - y - h, x + w, fbHeight - y};
}
Pixels Cut(Pixels p, const ImVec4& box) {
  p = {std::max(p.left, static_cast<int>(box.x)), std::max(p.top, static_cast<int>(box.y)),
       std::min(p.right, static_cast<int>(box.z)), std::min(p.bottom, static_cast<int>(box.w))};
  return p.right <= p.left || p.bottom <= p.top ? Pixels{0, 0, 0, 0} : p;
}

void ExpectDrawnAsWhole(const ImVec4& clip, const ImVec4& box, ImVec2 scale, ImVec2 offset, int fbHeight) {
  const Pixels want = Cut(Scissor(clip, scale, offset, fbHeight), box);
  const Pixels drawn = Scissor(app::ClipInside(clip, box, scale, offset, fbHeight), scale, offset, fbHeight);
  EXPECT_EQ(drawn.left, want.left);
  EXPECT_EQ(drawn.top, want.top);
  EXPECT_EQ(drawn.right, want.right);
  EXPECT_EQ(drawn.bottom, want.bottom);
}

struct ClipCase {
  const char* label;
  ImVec4 clip;  // the command's own clip, in screen units
  ImVec4 box;   // the redrawn box, in whole framebuffer pixels
  ImVec2 scale;
  ImVec2 offset;
};

TEST(RedrawClip, DrawsWhatAWholeRedrawDrawsInsideTheBox) {
  const int fbHeight = 720;
  const ClipCase cases[] = {
      {"a log whose clip starts between pixels, the box ending inside it",
       {424.6f, 100.3f, 1245.4f, 500.7f},
       {400, 90, 530, 600},
       {1, 1},
       {0, 0}},
      {"the box starting inside it", {424.6f, 100.3f, 1245.4f, 500.7f}, {529, 90, 700, 200}, {1, 1}, {0, 0}},
      {"a box inside on every side", {10.5f, 10.5f, 900.5f, 700.5f}, {300, 301, 302, 303}, {1, 1}, {0, 0}},
      {"a high-density framebuffer", {212.3f, 50.15f, 622.7f, 250.35f}, {400, 90, 530, 600}, {2, 2}, {0, 0}},
      {"a moved display", {424.6f, 100.3f, 1245.4f, 500.7f}, {400, 90, 530, 600}, {1, 1}, {3.5f, 1.25f}},
      {"a box beside it", {424.6f, 100.3f, 1245.4f, 500.7f}, {0, 0, 400, 720}, {1, 1}, {0, 0}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectDrawnAsWhole(c.clip, c.box, c.scale, c.offset, fbHeight);
  }
}

// Each edge of a command's clip on either side of the box's edge, on both axes, at one and two
// pixels a unit: where the clip ends inside the box, the redrawn part ends on the pixel a whole
// redraw ends on (its last column or row is neither lost nor one too many). The clip's ends lie
// between pixels, a start further past its pixel than the end, as a log's scrolled clip does.
TEST(RedrawClip, AClipStartingOrEndingInsideTheBoxEndsWhereAWholeRedrawEndsIt) {
  const int fbHeight = 720;
  const ImVec4 box{400, 200, 530, 330};
  // In framebuffer pixels: outside or inside the box.
  const float startsX[] = {376.6f, 424.6f}, endsX[] = {500.3f, 610.3f};
  const float startsY[] = {150.7f, 240.6f}, endsY[] = {300.35f, 390.2f};
  for (float scale : {1.0f, 2.0f})
    for (float x0 : startsX)
      for (float x1 : endsX)
        for (float y0 : startsY)
          for (float y1 : endsY) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << ", pixels " << x0 << ".." << x1 << " by " << y0 << ".." << y1);
            ExpectDrawnAsWhole({x0 / scale, y0 / scale, x1 / scale, y1 / scale}, box, {scale, scale}, {0, 0}, fbHeight);
          }
}

// The redrawn box is the whole pixels around the changed rectangle, found where the display
// puts them: a display moved off the origin moves the box with it, at any density.
TEST(RedrawClip, TheBoxAroundAChangeIsCountedFromTheDisplaysCorner) {
  const ImVec4 changed{100.25f, 40.5f, 180.75f, 60.0f};
  struct {
    ImVec2 scale, offset;
    ImVec4 want;
  } const cases[] = {
      {{1, 1}, {0, 0}, {100, 40, 181, 60}},
      {{2, 2}, {0, 0}, {200, 81, 362, 120}},
      {{1, 1}, {20, 10}, {80, 30, 161, 50}},
      {{2, 2}, {20.5f, 10}, {159, 61, 321, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << ", display at " << c.offset.x << "," << c.offset.y);
    const ImVec4 box = app::PixelsAround(changed, c.scale, c.offset);
    EXPECT_EQ(box.x, c.want.x);
    EXPECT_EQ(box.y, c.want.y);
    EXPECT_EQ(box.z, c.want.z);
    EXPECT_EQ(box.w, c.want.w);
  }
}

}  // namespace

#endif
