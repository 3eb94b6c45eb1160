/*
 * Advances the shared clock by one frame; a scale of 0 halts time_ while unscaledTime_ and frame_
 * go on.
 */
#include "engine/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
  // The negated test catches NaN, for which >= is false.
  if (!(unscaledDelta >= 0) || unscaledDelta > 1e6f) unscaledDelta = 0;  // NaN, negative, absurd
  unscaledDelta_ = unscaledDelta;
  delta_ = unscaledDelta * scale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta;
  ++frame_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  time_ = unscaledTime_ = 0;
  scale_ = 1;
  frame_ = 0;
}

}  // namespace engine
