#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/Object.h"

namespace engine {

// Identifies a started routine; stays valid (and reads as finished) after the routine ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, Routine, Nested };
  Kind kind = Kind::None;
  double until = 0;                 // for ScaledTime / RealTime: the clock value to reach
  std::function<bool()> predicate;  // for Until
  uint64_t routine = 0;             // for Routine: the routine to wait for
};

// The return type of a routine: write routines as member functions of a component that return
// Routine and use co_await on the awaitables below. Lazily started: nothing runs until
// Component::StartRoutine takes it.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    uint64_t id = 0;
    ObjectId owner;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a Routine object starts it under the same owner and waits for its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Waits the given seconds of scaled time (time scale 0 freezes the wait).
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits the given seconds of real time.
struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per frame.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Awaiting a started routine's handle waits for that routine to end (or be stopped).
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle handle) { return {handle}; }

// The scheduler of all routines. Component owns the public entry points; this is the engine's side.
class Routines {
 public:
  static RoutineHandle Start(const Object* owner, Routine routine);
  static void Stop(RoutineHandle handle);
  static void StopAllOf(ObjectId owner);
  static bool IsRunning(RoutineHandle handle);
  // Resumes every routine whose wait is over. Called once per frame after Update.
  static void Tick();
  // How many times a routine was resumed so far: a frame that resumed one did something.
  static uint64_t ResumeCount();
  // Seconds of real time until the earliest timed wait is over (scaled waits at the current time
  // scale), 0 when a routine waits for the next frame. A condition is checked whenever a frame
  // runs and can only change when something ran: it sets no time of its own (infinity).
  static double SecondsUntilDue();
  static size_t Count();
  static void Clear();
};

}  // namespace engine
