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
    const Pixels whole = Scissor(c.clip, c.scale, c.offset, fbHeight);
    const Pixels drawn =
        Scissor(app::ClipInside(c.clip, c.box, c.scale, c.offset, fbHeight), c.scale, c.offset, fbHeight);
    const Pixels want = Cut(whole, c.box);
    EXPECT_EQ(drawn.left, want.left);
    EXPECT_EQ(drawn.top, want.top);
    EXPECT_EQ(drawn.right, want.right);
    EXPECT_EQ(drawn.bottom, want.bottom);
  }
}

}  // namespace

#endif
