#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app {

// A picture redrawn only inside `box` (whole framebuffer pixels, counted from the top left):
// the clip rectangle a draw command gets so that the OpenGL back end's scissor, which truncates
// its corner and its size to whole pixels, covers exactly the pixels the command covers in a
// whole redraw, cut to the box. Clamping the clip to the box alone lets that truncation drop the
// box's last column or row where the command's own clip starts between pixels: the box is
// cleared there and nothing is drawn again, and a stroke goes missing from a glyph.
// The whole framebuffer pixels around a rectangle given in screen units, counted from the top
// left of the framebuffer: the display's own position comes off first, as it does for every clip.
inline ImVec4 PixelsAround(const ImVec4& rect, ImVec2 scale, ImVec2 offset) {
  return {std::floor((rect.x - offset.x) * scale.x), std::floor((rect.y - offset.y) * scale.y),
          std::ceil((rect.z - offset.x) * scale.x), std::ceil((rect.w - offset.y) * scale.y)};
}

inline ImVec4 ClipInside(const ImVec4& clip, const ImVec4& box, ImVec2 scale, ImVec2 offset, int framebufferHeight) {
  const float x0 = (clip.x - offset.x) * scale.x, x1 = (clip.z - offset.x) * scale.x;
  const float y0 = (clip.y - offset.y) * scale.y, y1 = (clip.w - offset.y) * scale.y;
  const ImVec4 nothing{clip.x, clip.y, clip.x, clip.y};
  if (x1 <= x0 || y1 <= y0) return nothing;
  // The pixels of a whole redraw, as the back end computes them (its scissor counts rows from
  // the bottom).
  int left = static_cast<int>(x0);
  int right = left + static_cast<int>(x1 - x0);
  const int fromBottom = static_cast<int>(static_cast<float>(framebufferHeight) - y1);
  int bottom = framebufferHeight - fromBottom;
  int top = bottom - static_cast<int>(y1 - y0);
  left = std::max(left, static_cast<int>(box.x));
  right = std::min(right, static_cast<int>(box.z));
  top = std::max(top, static_cast<int>(box.y));
  bottom = std::min(bottom, static_cast<int>(box.w));
  if (right <= left || bottom <= top) return nothing;
  // A quarter pixel inside each truncation, so that the back end lands on these whole pixels.
  return {(static_cast<float>(left) + 0.25f) / scale.x + offset.x,
          (static_cast<float>(top) - 0.25f) / scale.y + offset.y,
          (static_cast<float>(right) + 0.25f) / scale.x + offset.x,
          (static_cast<float>(bottom) - 0.25f) / scale.y + offset.y};
}

}  // namespace app
