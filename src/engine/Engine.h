#pragma once

#include <cstdint>

namespace engine {

// Runs frames: time, the Start and Update passes, routines, then the end-of-frame work (deferred
// destruction, a requested scene load, key release). Also tracks whether anything visible
// changed, so a front end can skip redrawing idle frames.
class Engine {
 public:
  static void Frame(float unscaledDeltaSeconds);
  static bool InFrame() { return inFrame_; }

  static void MarkDirty() { dirty_ = true; }
  // True when something changed since the last call.
  static bool TakeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }

  // Frees every scene and routine and resets time, for tests and shutdown.
  static void Shutdown();

 private:
  static inline bool inFrame_ = false;
  static inline bool dirty_ = true;
};

}  // namespace engine
