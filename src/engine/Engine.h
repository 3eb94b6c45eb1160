#pragma once

#include <cstdint>

namespace engine {

// Runs frames: time, the Start and Update passes, routines, the LateUpdate pass, then the
// end-of-frame work (deferred destruction, a requested scene load, key release). Also tracks whether anything visible
// changed, so a front end can skip redrawing idle frames, and when the next frame is due, so it
// can sleep until then.
class Engine {
 public:
  static void Frame(float unscaledDeltaSeconds);
  static bool InFrame() { return inFrame_; }

  static void MarkDirty() { dirty_ = changed_ = true; }
  // True when something changed since the last call.
  static bool TakeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
  }

  // A component whose Update counts time asks, in each frame, for the frame in which its count
  // runs out: in scaled seconds (a frozen time scale needs no frame) or in real seconds.
  static void WakeAfter(double scaledSeconds);
  static void WakeAfterRealtime(double seconds);
  // After a frame: the seconds of real time from it until the next frame is due. 0 when one is
  // due at once (a routine waits for the next frame; the frame changed something, and what it
  // changed may still move a waiting condition, a new object's Start or a scene just loaded);
  // else the earliest timed routine or wake-up asked for; infinity when only input can change
  // anything.
  static double SecondsUntilDue();

  // Frees every scene and routine and resets time, for tests and shutdown.
  static void Shutdown();

  // Callbacks that reach the game outside a frame (a tap handed over by the front end, an event
  // raised by a test, a component added at the top level) run inside a dispatch: a scene load
  // requested there waits until the outermost dispatch ends, so the object whose callback asked
  // for it is not freed while that callback still runs. Events, AddComponent, SetActive,
  // SetEnabled and StartRoutine open one themselves.
  static void BeginDispatch() { ++dispatchDepth_; }
  static void EndDispatch();
  // True while a scene load has to wait: inside a frame or a dispatch.
  static bool Deferring() { return inFrame_ || dispatchDepth_ > 0; }
  class Dispatch {
   public:
    Dispatch() { BeginDispatch(); }
    ~Dispatch() { EndDispatch(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
  };

 private:
  static inline int dispatchDepth_ = 0;
  static inline bool inFrame_ = false;
  static inline bool dirty_ = true;
  static inline bool changed_ = true;  // since the last frame started
};

}  // namespace engine
