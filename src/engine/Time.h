#pragma once

#include <cstdint>

namespace engine {

// Frame time, scaled and unscaled, and the time scale. The engine advances it once per frame.
class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static float timeScale() { return scale_; }
  static void SetTimeScale(float scale) { scale_ = scale >= 0 && scale < 1e30f ? scale : 0; }  // NaN, < 0: 0
  static uint64_t frameCount() { return frame_; }

  static void BeginFrame(float unscaledDelta);
  static void Reset();

 private:
  static inline float delta_ = 0;
  static inline float unscaledDelta_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float scale_ = 1;
  static inline uint64_t frame_ = 0;
};

}  // namespace engine
