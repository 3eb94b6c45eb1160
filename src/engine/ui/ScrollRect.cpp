#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

void ScrollRect::ScrollToBottom() {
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
  stickToBottom = false;
  pendingBottom_ = false;
  scrollOffset += pixels;
  ApplyLayout(viewHeight_);
  Engine::MarkDirty();
}

void ScrollRect::ApplyLayout(float viewHeight) {
  viewHeight_ = viewHeight;
  float range = std::max(0.0f, contentHeight - viewHeight);
  if (pendingBottom_ || stickToBottom) scrollOffset = range;
  pendingBottom_ = false;
  scrollOffset = std::clamp(scrollOffset, 0.0f, range);
}

}  // namespace engine
