#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

namespace {
// Within this many pixels of the bottom the view counts as at the bottom.
constexpr float kAtBottom = 1;
}  // namespace

void ScrollRect::ScrollToBottom() {
  following_ = true;
  pendingBottom_ = true;
  ApplyLayout(viewHeight_);
  pendingBottom_ = true;
  Engine::MarkDirty();
}

float ScrollRect::verticalNormalizedPosition() const {
  float range = contentHeight - viewHeight_;
  if (range <= 0) return 1;
  return 1 - SafeFraction(scrollOffset, range);
}

void ScrollRect::ScrollBy(float pixels) {
  // The player's own scrolling wins over a scroll to the bottom that waits for the next layout.
  pendingBottom_ = false;
  float range = std::max(0.0f, contentHeight - viewHeight_);
  scrollOffset = std::clamp(scrollOffset + pixels, 0.0f, range);
  following_ = scrollOffset >= range - kAtBottom;
  Engine::MarkDirty();
}

void ScrollRect::ApplyLayout(float viewHeight) {
  viewHeight_ = viewHeight;
  float range = std::max(0.0f, contentHeight - viewHeight);
  if (pendingBottom_ || following()) scrollOffset = range;
  pendingBottom_ = false;
  scrollOffset = std::clamp(scrollOffset, 0.0f, range);
}

}  // namespace engine
