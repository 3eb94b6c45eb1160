/*
 * Keeps started coroutines in one table, resumes those whose wait is over and frees them when they
 * end. A routine runs at once up to its first wait; there the awaitable writes a wait record into
 * the coroutine's promise, which the per-frame pass reads to decide on the next resume. A routine
 * that runs to its end wakes its waiters directly. Since resumed code may start or stop routines,
 * loops that resume or stop work on copied ids.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

struct State {
  Routine::Handle handle;
  ObjectId owner;
  uint64_t lastResumeFrame = 0;
  uint64_t parent = 0;  // the routine that awaits this one as a nested routine, if any
  bool executing = false;
  bool stopRequested = false;
};

std::map<uint64_t, State>& Table() {
  static std::map<uint64_t, State> table;
  return table;
}
uint64_t& LastId() {
  static uint64_t id = 0;
  return id;
}
uint64_t& Resumes() {
  static uint64_t count = 0;
  return count;
}

// A component counts only while its game object is active in the hierarchy, so an object found
// inactive by the frame pass loses its routines for good; they are not paused.
bool OwnerAlive(ObjectId owner) {
  Object* object = Object::Resolve(owner);
  if (!object) return false;
  if (auto* component = dynamic_cast<Component*>(object)) {
    GameObject* go = component->gameObject();
    return go && !go->IsDestroyed() && go->activeInHierarchy();
  }
  return true;
}

void Erase(uint64_t id) {
  auto& table = Table();
  auto it = table.find(id);
  if (it == table.end()) return;
  Routine::Handle h = it->second.handle;
  // Leaves the table before the frame is destroyed: destructors of the coroutine's locals may call
  // back into the scheduler and must not find this id.
  table.erase(it);
  // A nested routine is part of the one that awaits it: it ends with it.
  std::vector<uint64_t> nested;
  for (auto& [childId, state] : table)
    if (state.parent == id) nested.push_back(childId);
  for (uint64_t childId : nested) Routines::Stop({childId});
  if (h) h.destroy();
}

void ResumeWaitersOf(uint64_t finished);

// Resumes one routine and cleans up after it; returns false when it ended.
void Resume(uint64_t id) {
  auto& table = Table();
  auto it = table.find(id);
  if (it == table.end()) return;
  State& state = it->second;
  state.executing = true;
  state.lastResumeFrame = Time::frameCount();
  ++Resumes();
  // Cleared before resuming, because the coroutine writes its next wait while it runs; clearing
  // afterwards would lose it.
  state.handle.promise().wait = {};
  Routine::Handle h = state.handle;
  h.resume();
  it = table.find(id);
  if (it == table.end()) return;
  it->second.executing = false;
  if (h.done() || it->second.stopRequested) {
    Erase(id);
    ResumeWaitersOf(id);
  }
}

// Resumes waiters in the same frame, and a waiter that ends here wakes its own: if 1 awaits 2 and
// 2 awaits 3, the end of 3 can finish all three in one call.
void ResumeWaitersOf(uint64_t finished) {
  std::vector<uint64_t> waiters;
  for (auto& [id, state] : Table()) {
    const RoutineWait& wait = state.handle.promise().wait;
    // A waiter whose owner is gone or inactive is left for the scheduler to drop.
    if (!state.executing && !state.stopRequested && wait.kind == RoutineWait::Kind::Routine &&
        wait.routine == finished && OwnerAlive(state.owner))
      waiters.push_back(id);
  }
  for (uint64_t id : waiters) Resume(id);
}

bool Ready(const State& state) {
  const RoutineWait& wait = state.handle.promise().wait;
  // Checked before the frame guard, so a waiter can go on in the very frame in which its target
  // was stopped.
  if (wait.kind == RoutineWait::Kind::Routine) return !Routines::IsRunning({wait.routine});
  // At most one timed or conditional resume per frame: a routine that starts a wait of zero
  // seconds in frame 10 is first ready in frame 11.
  if (state.lastResumeFrame >= Time::frameCount()) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledTime:
      return Time::time() >= wait.until;
    case RoutineWait::Kind::RealTime:
      return Time::unscaledTime() >= wait.until;
    case RoutineWait::Kind::Until:
      return !wait.predicate || wait.predicate();
    default:
      return false;
  }
}

}  // namespace

// The exception goes no further; the coroutine then reaches its final suspend, so waiters resume
// as after a normal end.
void Routine::promise_type::unhandled_exception() { Log::Error("a routine ended with an exception"); }

bool Routine::await_suspend(Handle awaiting) {
  Object* owner = Object::Resolve(awaiting.promise().owner);
  // Start takes over the child's frame, leaving this object empty so its destructor frees nothing,
  // and runs the child up to its first wait before returning.
  RoutineHandle child = Routines::Start(owner, std::move(*this));
  if (!child) {
    // The owner is gone or inactive: the nested routine cannot run, and the awaiting one must not
    // go on as if it had finished. It waits here until the scheduler drops it.
    awaiting.promise().wait = {RoutineWait::Kind::Nested, 0, {}, 0};
    return true;
  }
  if (!Routines::IsRunning(child)) return false;  // finished at once: go on without suspending
  if (auto it = Table().find(child.id); it != Table().end()) it->second.parent = awaiting.promise().id;
  awaiting.promise().wait = {RoutineWait::Kind::Routine, 0, {}, child.id};
  return true;
}

namespace {
// A negative or NaN wait is no wait (one frame), never an endless one.
double WaitLength(double seconds) { return seconds > 0 ? seconds : 0; }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::ScaledTime, Time::time() + WaitLength(seconds), {}, 0};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::RealTime, Time::unscaledTime() + WaitLength(seconds), {}, 0};
}
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}, 0}; }
void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::Until, 0, predicate, 0};
}
bool WaitForRoutine::await_ready() const { return !Routines::IsRunning(routine); }
void WaitForRoutine::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::Routine, 0, {}, routine.id};
}

RoutineHandle Routines::Start(const Object* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || !OwnerAlive(owner->id())) {
    Log::Warning("a routine was started on an inactive or destroyed object; it does not run");
    h.destroy();
    return {};
  }
  // Ids start at 1 and are not reused, so 0 can mean no routine and an old handle does not match a
  // later one.
  uint64_t id = ++LastId();
  h.promise().id = id;
  h.promise().owner = owner->id();
  State state;
  state.handle = h;
  state.owner = owner->id();
  Table().emplace(id, state);
  Engine::Dispatch dispatch;
  Resume(id);
  return {id};
}

void Routines::Stop(RoutineHandle handle) {
  auto& table = Table();
  auto it = table.find(handle.id);
  if (it == table.end()) return;
  if (it->second.executing) {
    // A coroutine must not be destroyed while it runs; Resume erases it once it suspends and then
    // wakes its waiters.
    it->second.stopRequested = true;
    return;
  }
  Erase(handle.id);
}

void Routines::StopAllOf(ObjectId owner) {
  std::vector<uint64_t> ids;
  for (auto& [id, state] : Table())
    if (state.owner == owner) ids.push_back(id);
  // Stopping one routine can also end nested ones from this list; Stop ignores ids that are
  // already gone.
  for (uint64_t id : ids) Stop({id});
}

bool Routines::IsRunning(RoutineHandle handle) {
  auto& table = Table();
  auto it = table.find(handle.id);
  return it != table.end() && !it->second.stopRequested;
}

void Routines::Tick() {
  std::vector<uint64_t> ids;
  ids.reserve(Table().size());
  // Routines started during the pass are not in this copy; their first stretch has already run in
  // Start.
  for (auto& [id, state] : Table()) ids.push_back(id);
  for (uint64_t id : ids) {
    auto it = Table().find(id);
    if (it == Table().end() || it->second.executing) continue;
    // Tested before the wait, so the predicate of a routine whose owner is gone is not called
    // here.
    if (it->second.stopRequested || !OwnerAlive(it->second.owner)) {
      Erase(id);
      continue;
    }
    if (Ready(it->second)) Resume(id);
  }
}

uint64_t Routines::ResumeCount() { return Resumes(); }

double Routines::SecondsUntilDue() {
  double due = std::numeric_limits<double>::infinity();
  for (auto& [id, state] : Table()) {
    if (state.executing || state.stopRequested) continue;
    const RoutineWait& wait = state.handle.promise().wait;
    switch (wait.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        return 0;
      case RoutineWait::Kind::ScaledTime:
        // Converts scaled to real seconds: 3 left at scale 0.5 take 6. At scale 0 the clock stands
        // still, so the wait sets no time.
        if (Time::timeScale() > 0) due = std::min(due, (wait.until - Time::time()) / Time::timeScale());
        break;
      case RoutineWait::Kind::RealTime:
        due = std::min(due, wait.until - Time::unscaledTime());
        break;
      default:  // a condition, another routine: no time of their own
        break;
    }
  }
  return std::max(due, 0.0);
}

size_t Routines::Count() { return Table().size(); }

void Routines::Clear() {
  std::vector<uint64_t> ids;
  for (auto& [id, state] : Table()) ids.push_back(id);
  for (uint64_t id : ids) Stop({id});  // a routine that is running right now ends at its next wait
}

}  // namespace engine
