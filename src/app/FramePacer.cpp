#include "app/FramePacer.h"

#include <algorithm>

namespace app {

float FramePacer::Step(double now) {
  double planned = std::max(next_ - last_, 0.0);
  double dt = std::clamp(now - last_, 0.0, planned + kMaxStallSeconds);
  last_ = now;
  next_ = now;  // until Plan says otherwise
  input_ = false;
  return static_cast<float>(dt);
}

void FramePacer::Plan(double secondsUntilDue) {
  // NaN reads as due at once; the clamp keeps the pace of a frame and the check-in.
  double due = secondsUntilDue >= 0 ? secondsUntilDue : 0;
  next_ = last_ + std::clamp(due, kFrameSeconds, kMaxSleepSeconds);
}

}  // namespace app
