// After a frame the engine tells a front end that sleeps between frames when the next one is
// due: at once after a change or for a routine waiting on the next frame, at the earliest timed
// wait or wake-up asked for, and never when only input can change anything.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

using engine::Engine;
using engine::Time;

constexpr double kNever = std::numeric_limits<double>::infinity();

class Waiter : public engine::Component {
 public:
  bool flag = false;
  int resumed = 0;
  double wakeAfter = -1;  // asked for in each Update when >= 0
  bool realtime = false;
  engine::Text* write = nullptr;  // given this text in each Update
  std::string text;

  engine::Routine Seconds(double seconds) {
    co_await engine::WaitForSeconds{seconds};
    ++resumed;
  }
  engine::Routine Realtime(double seconds) {
    co_await engine::WaitForSecondsRealtime{seconds};
    ++resumed;
  }
  engine::Routine Frames() {
    for (;;) co_await engine::NextFrame{};
  }
  engine::Routine Until() {
    co_await engine::WaitUntil{[this] { return flag; }};
    ++resumed;
  }

 protected:
  void Update() override {
    if (write) write->SetText(text);
    if (wakeAfter < 0) return;
    if (realtime)
      Engine::WakeAfterRealtime(wakeAfter);
    else
      Engine::WakeAfter(wakeAfter);
  }
};

class FrameDueTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    waiter = engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    label = engine::ui::Label(nullptr, "label", {0, 0, 100, 40}, "一");
    Settle();
  }
  // Runs frames until one changes nothing (a new object's Start, a scene's first frame).
  void Settle() {
    for (int i = 0; i < 10 && Engine::SecondsUntilDue() == 0; ++i) Engine::Frame(0.01f);
  }
  Waiter* waiter = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(FrameDueTest, AQuietPageWaitsForInputAndAChangeAsksForTheNextFrame) {
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
  // A frame in which something changed is followed by another: what it changed may start, load
  // or satisfy something only the next frame sees.
  waiter->write = label;
  waiter->text = "二";
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), 0);
  Engine::Frame(0.01f);  // the same text again is no change
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
  // So is a change between frames (a tap handed over outside a frame).
  waiter->write = nullptr;
  label->SetText("三");
  EXPECT_EQ(Engine::SecondsUntilDue(), 0);
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
}

TEST_F(FrameDueTest, TheEarliestTimedWaitIsDueAtTheTimeScaleTheFrameEndedWith) {
  waiter->StartRoutine(waiter->Seconds(1.0));
  waiter->StartRoutine(waiter->Realtime(0.8));
  Engine::Frame(0.1f);  // the routines started are that frame's change
  Engine::Frame(0.1f);
  EXPECT_NEAR(Engine::SecondsUntilDue(), 0.6, 1e-6);
  Time::SetTimeScale(4);
  EXPECT_NEAR(Engine::SecondsUntilDue(), (1.0 - 0.2) / 4, 1e-6);
  Time::SetTimeScale(0);  // frozen: only the real-time wait is due
  EXPECT_NEAR(Engine::SecondsUntilDue(), 0.6, 1e-6);
  // Stepped by exactly what was due, the wait is over in that frame.
  Time::SetTimeScale(1);
  Engine::Frame(0.6f);
  EXPECT_EQ(waiter->resumed, 1);
  Engine::Frame(0.2f);
  EXPECT_EQ(waiter->resumed, 2);
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
}

TEST_F(FrameDueTest, ARoutineOnTheNextFrameIsDueAtOnceAndAConditionOnlyAfterAChange) {
  engine::RoutineHandle frames = waiter->StartRoutine(waiter->Frames());
  for (int i = 0; i < 3; ++i) {
    Engine::Frame(0.01f);
    EXPECT_EQ(Engine::SecondsUntilDue(), 0);
  }
  waiter->StopRoutine(frames);
  waiter->StartRoutine(waiter->Until());
  Settle();
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever) << "nothing that could turn the condition ran";
  waiter->flag = true;  // a tap's listener, say: the tap brings the frame that sees it
  Engine::Frame(0.01f);
  EXPECT_EQ(waiter->resumed, 1);
  EXPECT_EQ(Engine::SecondsUntilDue(), 0);
}

TEST_F(FrameDueTest, AWakeUpHoldsForTheFrameThatAskedForIt) {
  waiter->wakeAfter = 0.5;
  Engine::Frame(0.01f);
  EXPECT_NEAR(Engine::SecondsUntilDue(), 0.5, 1e-6);
  Time::SetTimeScale(2);
  EXPECT_NEAR(Engine::SecondsUntilDue(), 0.25, 1e-6);
  Time::SetTimeScale(0);
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever) << "a frozen count needs no frame";
  waiter->realtime = true;
  Engine::Frame(0.01f);
  EXPECT_NEAR(Engine::SecondsUntilDue(), 0.5, 1e-6);
  waiter->wakeAfter = std::nan("");
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), 0);
  waiter->wakeAfter = -1;  // not asked again: gone
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
}

// Two counts that run out at different times ask in the same frame: whichever asks first, the
// frame is due when the earlier runs out, and nothing else here keeps time to cover a lost one.
TEST_F(FrameDueTest, OfTwoWakeUpsInOneFrameTheEarliestHolds) {
  Waiter* other = engine::GameObject::Create("other")->AddComponent<Waiter>();
  Settle();
  struct Case {
    double first, second;
    bool firstRealtime, secondRealtime;
    double due;
  };
  const Case cases[] = {{2.0, 0.5, false, false, 0.5}, {0.5, 2.0, false, false, 0.5}, {2.0, 0.5, true, true, 0.5},
                        {0.5, 2.0, true, true, 0.5},   {2.0, 0.5, false, true, 0.5},  {0.5, 2.0, false, true, 0.5},
                        {0.5, 0.5, false, false, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << (c.firstRealtime ? " real" : " scaled") << ", then " << c.second
                                    << (c.secondRealtime ? " real" : " scaled"));
    waiter->wakeAfter = c.first;
    waiter->realtime = c.firstRealtime;
    other->wakeAfter = c.second;
    other->realtime = c.secondRealtime;
    Engine::Frame(0.01f);
    EXPECT_NEAR(Engine::SecondsUntilDue(), c.due, 1e-6);
  }
  // Neither asks again: the next frame has no wake-up left from this one.
  waiter->wakeAfter = other->wakeAfter = -1;
  Engine::Frame(0.01f);
  EXPECT_EQ(Engine::SecondsUntilDue(), kNever);
}

}  // namespace
