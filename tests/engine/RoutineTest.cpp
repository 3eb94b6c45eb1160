/*
 * These tests fix when a coroutine routine starts, resumes and ends, and what ends it early.
 * Runner supplies small routines that append to its steps list; a test starts them through
 * StartRoutine, advances time with Engine::Frame and compares the steps, using the returned handle
 * to stop or watch a routine. The steps list dies with its runner, so tests that destroy a runner
 * rely on Routines::Count() or the shared Calls() list afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::RoutineHandle;
using engine::Time;
using Strings = std::vector<std::string>;

// Routines are member functions taking their parameters by value, as the game writes them.
class Runner : public engine::Component {
 public:
  Strings steps;
  // Filled in by the test after StartRoutine has returned, so a routine can read its own handle
  // only after its first wait.
  RoutineHandle own;
  bool flag = false;

  engine::Routine Seconds(double seconds) {
    steps.push_back("begin");
    co_await engine::WaitForSeconds{seconds};
    steps.push_back("end");
  }
  engine::Routine Realtime(double seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    steps.push_back("real");
  }
  engine::Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Written before the wait, so the first entry carries the number of the frame in which the
      // routine was started.
      steps.push_back("frame " + std::to_string(Time::frameCount()));
      co_await engine::NextFrame{};
    }
    steps.push_back("frames done");
  }
  engine::Routine Until() {
    // The condition reads the member anew on each check through the captured pointer, so the
    // runner has to outlive the wait.
    co_await engine::WaitUntil{[this] { return flag; }};
    steps.push_back("until");
  }
  // The tag is copied into the coroutine's own state and is still valid after the wait; a
  // reference to the caller's temporary would not be.
  engine::Routine Inner(std::string tag) {
    steps.push_back(tag + " in");
    co_await engine::NextFrame{};
    steps.push_back(tag + " out");
  }
  engine::Routine Quick(std::string tag) {
    steps.push_back(tag);
    // This keyword is what makes the function a coroutine, as it has nothing to wait for.
    co_return;
  }
  // Awaiting a routine directly makes it part of this one, so stopping the outer one stops it too.
  // Awaiting a handle, as AwaitHandle does, only watches.
  engine::Routine Outer() {
    co_await Quick("quick");  // ends at once: no frame is lost
    steps.push_back("after quick");
    co_await Inner("nested");
    steps.push_back("outer done");
  }
  engine::Routine AwaitHandle(RoutineHandle other) {
    co_await other;
    steps.push_back("other ended");
    // Also noted in the shared list, which can still be read after the runner is freed.
    testsupport::Calls().push_back(name() + " saw the other end");
  }
  engine::Routine StopsItself() {
    steps.push_back("before stop");
    co_await engine::NextFrame{};
    // Stopping the routine that is running does not break it off here; the code goes on to the
    // next wait and never comes back from it.
    StopRoutine(own);
    steps.push_back("runs to the next wait");
    co_await engine::NextFrame{};
    steps.push_back("never");
  }
  engine::Routine DestroysOwner() {
    steps.push_back("destroying");
    co_await engine::NextFrame{};
    engine::Destroy(gameObject());
    steps.push_back("still here this frame");
    co_await engine::NextFrame{};
    steps.push_back("never");
  }
  // There is no wait between the destroy and the nested call, so the await is reached with the
  // owner already flagged.
  engine::Routine DestroysOwnerThenNests() {
    engine::Destroy(gameObject());
    co_await Quick("nested after destroy");
    steps.push_back("never");
  }
};

class RoutineTest : public testsupport::EngineFixture {
 protected:
  // Created together with the fixture, so each test begins with a fresh runner that is already
  // awake and active.
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenInScaledTime) {
  RoutineHandle h = runner->StartRoutine(runner->Seconds(1.0));
  EXPECT_EQ(runner->steps, (Strings{"begin"}));
  EXPECT_TRUE(runner->IsRunning(h));
  Engine::Frame(0.6f);
  Time::SetTimeScale(0);  // a paused game freezes the wait
  // Ten frames of 0.6 at scale 0 add nothing. The wait stands at 0.6, then 0.9 after the next
  // frame, and ends at 1.1, past the 1.0 asked for.
  for (int i = 0; i < 10; ++i) Engine::Frame(0.6f);
  EXPECT_EQ(runner->steps, (Strings{"begin"}));
  Time::SetTimeScale(1);
  Engine::Frame(0.3f);
  EXPECT_EQ(runner->steps, (Strings{"begin"}));
  Engine::Frame(0.2f);
  EXPECT_EQ(runner->steps, (Strings{"begin", "end"}));
  EXPECT_FALSE(runner->IsRunning(h));
}

TEST_F(RoutineTest, ANegativeOrNaNWaitLastsOneFrame) {
  runner->StartRoutine(runner->Seconds(-1));
  // A comparison with NaN is always false, so a wait that only tested whether enough time had
  // passed would never end.
  runner->StartRoutine(runner->Seconds(std::nan("")));
  Engine::Frame(0.01f);
  EXPECT_EQ(runner->steps, (Strings{"begin", "begin", "end", "end"}));
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
  Time::SetTimeScale(0);
  runner->StartRoutine(runner->Realtime(0.5));
  // The scale is 0 throughout, yet 0.3 plus 0.3 real seconds pass the 0.5 asked for.
  Engine::Frame(0.3f);
  EXPECT_TRUE(runner->steps.empty());
  Engine::Frame(0.3f);
  EXPECT_EQ(runner->steps, (Strings{"real"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Engine::Frame(0.1f);
  runner->StartRoutine(runner->Frames(3));
  // The start writes "frame 1", the next two frames write one entry each and the third ends the
  // routine. The last two frames show that nothing resumes it again.
  for (int i = 0; i < 5; ++i) Engine::Frame(0.1f);
  EXPECT_EQ(runner->steps, (Strings{"frame 1", "frame 2", "frame 3", "frames done"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  runner->StartRoutine(runner->Until());
  Engine::Frame(0.1f);
  EXPECT_TRUE(runner->steps.empty());
  runner->flag = true;
  Engine::Frame(0.1f);
  EXPECT_EQ(runner->steps, (Strings{"until"}));
  runner->steps.clear();
  runner->StartRoutine(runner->Until());  // already true: no wait at all
  EXPECT_EQ(runner->steps, (Strings{"until"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
  RoutineHandle outer = runner->StartRoutine(runner->Outer());
  EXPECT_EQ(runner->steps, (Strings{"quick", "after quick", "nested in"}));
  RoutineHandle watcher = runner->StartRoutine(runner->AwaitHandle(outer));
  Engine::Frame(0.1f);
  // One frame carries the end of the inner routine through the outer one to the watcher. No level
  // of nesting costs a frame of its own.
  EXPECT_EQ(runner->steps, (Strings{"quick", "after quick", "nested in", "nested out", "outer done", "other ended"}));
  EXPECT_FALSE(runner->IsRunning(watcher));
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, StoppingByHandleEndsTheRoutineAndWhatItAwaitsAndItCanBeRestarted) {
  RoutineHandle outer = runner->StartRoutine(runner->Outer());
  RoutineHandle watcher = runner->StartRoutine(runner->AwaitHandle(outer));
  // Outer is waiting inside Inner at this point, so neither "nested out" nor "outer done" may
  // follow. For the watcher, a stop counts as an end.
  runner->StopRoutine(outer);
  EXPECT_FALSE(runner->IsRunning(outer));
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  EXPECT_EQ(runner->steps, (Strings{"quick", "after quick", "nested in", "other ended"}))
      << "the nested routine ends with the one that awaits it; a watcher of the handle goes on";
  EXPECT_FALSE(runner->IsRunning(watcher));
  EXPECT_EQ(engine::Routines::Count(), 0u);

  runner->steps.clear();
  RoutineHandle again = runner->StartRoutine(runner->Seconds(0.1));
  // A new routine does not get an ended routine's handle again, which is why the late stop below
  // cannot hit it.
  EXPECT_NE(again, outer);
  runner->StopRoutine(outer);  // a stale handle does nothing
  Engine::Frame(0.2f);
  EXPECT_EQ(runner->steps, (Strings{"begin", "end"}));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsOnlyToItsNextWait) {
  runner->own = runner->StartRoutine(runner->StopsItself());
  Engine::Frame(0.1f);
  // The first frame performs the stop; this second one would reach "never" if the routine were
  // still resumed.
  Engine::Frame(0.1f);
  EXPECT_EQ(runner->steps, (Strings{"before stop", "runs to the next wait"}));
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, AllStopWhenTheOwnerIsDeactivatedButNotWhenTheComponentIsDisabled) {
  runner->StartRoutine(runner->Frames(5));
  runner->StartRoutine(runner->Seconds(10));
  runner->SetEnabled(false);
  Engine::Frame(0.1f);
  EXPECT_EQ(engine::Routines::Count(), 2u) << "disabling the component leaves its routines running";
  runner->gameObject()->SetActive(false);
  // The count drops inside SetActive, without waiting for a frame.
  EXPECT_EQ(engine::Routines::Count(), 0u);
  runner->gameObject()->SetActive(true);
  Engine::Frame(0.1f);
  EXPECT_EQ(runner->steps, (Strings{"frame 0", "begin", "frame 1"})) << "they do not come back on activation";
}

TEST_F(RoutineTest, AllStopWhenTheOwnerIsDestroyedEvenFromInsideARoutine) {
  runner->StartRoutine(runner->Frames(5));
  runner->StartRoutine(runner->DestroysOwner());
  // This frame resumes the routine that destroys its owner and frees the runner at its end. From
  // here on the runner pointer is dead, so only global counts are checked.
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  EXPECT_EQ(engine::Routines::Count(), 0u);
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
}

TEST_F(RoutineTest, AWatcherOnAnObjectBeingDestroyedIsNotWokenWhenTheRoutineEnds) {
  auto* watcher = GameObject::Create("watcher")->AddComponent<Runner>();
  RoutineHandle work = runner->StartRoutine(runner->Inner("work"));
  watcher->StartRoutine(watcher->AwaitHandle(work));
  // The watcher is flagged but stays in memory until the end of the coming frame, and the work it
  // waits for ends in that same frame. Being flagged must already be enough to keep it asleep.
  engine::Destroy(watcher->gameObject());
  testsupport::Calls().clear();
  Engine::Frame(0.1f);
  EXPECT_TRUE(testsupport::Calls().empty());
  EXPECT_EQ(runner->steps, (Strings{"work in", "work out"}));
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, AwaitingANestedRoutineAfterDestroyingTheOwnerDoesNotGoOn) {
  engine::LogCapture log;
  runner->StartRoutine(runner->DestroysOwnerThenNests());
  // The nested routine's own step is missing as well, so it was never begun. The list can still be
  // read because the runner is only flagged until the next frame.
  EXPECT_TRUE(runner->steps.empty());
  Engine::Frame(0.1f);
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
  engine::LogCapture log;
  runner->gameObject()->SetActive(false);
  RoutineHandle h = runner->StartRoutine(runner->Seconds(1));
  EXPECT_FALSE(h);
  // Not even "begin" is there: creating the routine runs none of its body, and StartRoutine
  // refused to.
  EXPECT_TRUE(runner->steps.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, ShutdownEndsEveryRoutine) {
  runner->StartRoutine(runner->Seconds(100));
  // This one is waiting inside a nested routine, so shutdown has to end a chain as well as a
  // single wait.
  runner->StartRoutine(runner->Outer());
  Engine::Shutdown();
  EXPECT_EQ(engine::Routines::Count(), 0u);
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
}

}  // namespace
