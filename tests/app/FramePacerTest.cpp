// The window steps the game when input comes, at once, and when the game said a step is due;
// a step spans the sleep before it.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/FramePacer.h"

namespace {

using app::FramePacer;

constexpr double kNever = std::numeric_limits<double>::infinity();

TEST(FramePacerTest, SleepsUntilTheGameSaysAStepIsDueAndTheStepSpansTheSleep) {
  FramePacer pacer(10);
  EXPECT_TRUE(pacer.Due(10));
  EXPECT_FLOAT_EQ(pacer.Step(10), 0);
  pacer.Plan(0.75);
  EXPECT_DOUBLE_EQ(pacer.Wait(10.25), 0.5);
  EXPECT_FALSE(pacer.Due(10.7));
  EXPECT_TRUE(pacer.Due(10.75));
  // Woken a millisecond late, the step is the whole time since the last one.
  EXPECT_NEAR(pacer.Step(10.751), 0.751, 1e-6);
}

TEST(FramePacerTest, InputIsDueAtOnceAndItsStepIsOnlyTheTimeSinceTheLast) {
  FramePacer pacer(0);
  pacer.Step(0);
  pacer.Plan(kNever);
  EXPECT_GT(pacer.Wait(0.3), 0.5);
  pacer.Input();
  EXPECT_TRUE(pacer.Due(0.3));
  EXPECT_EQ(pacer.Wait(0.3), 0);
  EXPECT_NEAR(pacer.Step(0.3), 0.3, 1e-6);
  // Even a step that was taken a moment ago does not hold input back.
  pacer.Plan(0);
  pacer.Input();
  EXPECT_TRUE(pacer.Due(0.301));
}

TEST(FramePacerTest, PlansAreHeldToAFrameAndASecondAndAStallCountsAsLittle) {
  struct Case {
    double due;
    double planned;
  };
  const Case cases[] = {{0, FramePacer::kFrameSeconds},
                        {0.001, FramePacer::kFrameSeconds},
                        {std::nan(""), FramePacer::kFrameSeconds},
                        {-3, FramePacer::kFrameSeconds},
                        {0.3, 0.3},
                        {2, 2},
                        {50, FramePacer::kMaxSleepSeconds},
                        {kNever, FramePacer::kMaxSleepSeconds}};
  for (const Case& c : cases) {
    FramePacer pacer(100);
    pacer.Step(100);
    pacer.Plan(c.due);
    EXPECT_NEAR(pacer.Wait(100), c.planned, 1e-9) << c.due;
    // Woken ten seconds late (the machine slept, the window was dragged): the step is the
    // planned time and a stall's allowance, not the ten seconds.
    EXPECT_NEAR(pacer.Step(110), c.planned + FramePacer::kMaxStallSeconds, 1e-5) << c.due;
  }
}

}  // namespace

#endif
