/*
 * Runs one frame in a fixed order and works out how long a front end may sleep before the next.
 * Wake-ups asked for during a frame are kept as absolute times on two clocks, and SecondsUntilDue
 * turns the earliest into real seconds.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <limits>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Stands for "no wake-up asked for", so std::min accepts the first request without a special case.
constexpr double kNever = std::numeric_limits<double>::infinity();
// The earliest wake-ups asked for in this frame, on Time::time() and Time::unscaledTime().
double wakeScaled = kNever;
double wakeRealtime = kNever;

}  // namespace

void Engine::Frame(float dt) {
  if (inFrame_) {
    Log::Error("Engine::Frame was called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  changed_ = false;
  wakeScaled = wakeRealtime = kNever;  // asked for afresh in every frame
  // Compared again after the frame: a routine that resumed counts as a change even if it never
  // called MarkDirty.
  uint64_t resumed = Routines::ResumeCount();
  Time::BeginFrame(dt);
  Lifecycle::StartPass();
  Lifecycle::UpdatePass();
  Routines::Tick();
  Lifecycle::LateUpdatePass();
  Lifecycle::FlushDestroyed();
  // Cleared before the pending load, so the finished frame no longer makes Deferring() true while
  // the load is applied.
  inFrame_ = false;
  SceneManager::ApplyPendingLoad();
  Input::EndFrame();
  if (Routines::ResumeCount() != resumed) changed_ = true;
}

void Engine::WakeAfter(double scaledSeconds) {
  if (!(scaledSeconds >= 0)) scaledSeconds = 0;  // NaN or overdue: the next frame
  wakeScaled = std::min(wakeScaled, Time::time() + scaledSeconds);
}

void Engine::WakeAfterRealtime(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  wakeRealtime = std::min(wakeRealtime, Time::unscaledTime() + seconds);
}

double Engine::SecondsUntilDue() {
  if (changed_) return 0;
  // Scaled waits are divided by the time scale: 1 scaled second left at scale 0.5 is 2 real
  // seconds. A scale of zero is skipped, as that clock stands still.
  double due = Routines::SecondsUntilDue();
  if (wakeRealtime < kNever) due = std::min(due, wakeRealtime - Time::unscaledTime());
  // The next frame runs at the time scale this one ended with.
  if (wakeScaled < kNever && Time::timeScale() > 0)
    due = std::min(due, (wakeScaled - Time::time()) / Time::timeScale());
  return std::max(due, 0.0);
}

void Engine::EndDispatch() {
  if (dispatchDepth_ > 0) --dispatchDepth_;
  if (dispatchDepth_ == 0 && !inFrame_) SceneManager::ApplyPendingLoad();
}

void Engine::Shutdown() {
  SceneManager::UnloadAll();
  Lifecycle::Reset();
  Routines::Clear();
  Time::Reset();
  Input::EndFrame();
  Application::ResetQuit();
  inFrame_ = false;
  dirty_ = changed_ = true;
  wakeScaled = wakeRealtime = kNever;
}

}  // namespace engine
