// The window's pacing on the home page, on a clock of the test's own: left alone, the game is
// stepped about once a second and its clock still turns one minute a second; a tap between two
// minutes is due at once and answered in the frame it brings.
#if defined(SURVIVAL_RPG_FRONTEND)

#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "app/headless/EventSystem.h"
#include "app/headless/Pointer.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/sceneont.h"
#include "support/RunnerFixture.h"

namespace {

class IdlePacing : public testsupport::RunnerTest<> {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Run("scene SampleScene\nframes 2"));
  }
  void TearDown() override {
    app::EventSystem::ClearQueue();
    RunnerTest::TearDown();
  }
  static int Minutes() {
    game::sceneont* clock = game::sceneont::Existing();
    return clock ? clock->Hour * 60 + clock->Min : -1;
  }
  // The window's loop with nothing coming in: sleeps until a step is due (waking a millisecond
  // late, as a timer does), steps, asks the game when the next one is due. Returns the steps.
  // The clock's next minute is never later than the step asked for.
  int RunUntil(app::FramePacer& pacer, double& now, double until) {
    int steps = 0;
    for (;;) {
      double wake = now + pacer.Wait(now);
      if (wake > until) break;
      now = wake + 0.001;
      engine::Engine::Frame(pacer.Step(now));
      double due = engine::Engine::SecondsUntilDue();
      if (game::sceneont* clock = game::sceneont::Existing()) {
        EXPECT_LE(due, clock->TimeSpeed - clock->timeAcc + 1e-6) << "at " << now;
      }
      pacer.Plan(due);
      ++steps;
    }
    now = until;
    return steps;
  }
};

TEST_F(IdlePacing, AWaitingHomePageStepsAboutOnceASecondAndItsClockKeepsTime) {
  double now = 0;
  app::FramePacer pacer(now);
  RunUntil(pacer, now, 2);  // the page settles
  int before = Minutes();
  ASSERT_GE(before, 0);
  int steps = RunUntil(pacer, now, 62);
  EXPECT_NEAR(Minutes() - before, 60, 1) << "one game minute a second";
  // A step for each minute, one for what it changed and one for the run's own timer: a few a
  // second, never sixty.
  EXPECT_LE(steps, 3 * 60 + 2);
  EXPECT_GE(steps, 60);
}

TEST_F(IdlePacing, ATapBetweenTwoMinutesIsAnsweredAtOnce) {
  double now = 0;
  app::FramePacer pacer(now);
  RunUntil(pacer, now, 5.4);
  ASSERT_GT(pacer.Wait(now), 0.2) << "the next minute is a while off";
  engine::GameObject* menu = engine::SceneManager::Find("MenuPanel", true);
  ASSERT_TRUE(menu && !menu->activeSelf());
  // The window hands the press and the release over as they come, and steps at once.
  engine::Rect r = engine::WorldRectOf(engine::SceneManager::Find("MenuButton"));
  app::PointerInput pointer;
  float x = r.x + r.w / 2, y = r.y + r.h / 2;
  app::EventSystem::Post([&pointer, x, y] { pointer.Down(x, y); });
  app::EventSystem::Post([&pointer, x, y] { pointer.Up(x, y); });
  pacer.Input();
  ASSERT_TRUE(pacer.Due(now));
  engine::Engine::Frame(pacer.Step(now));
  EXPECT_TRUE(menu->activeSelf()) << "the menu opens in the frame the tap brought";
  pacer.Plan(engine::Engine::SecondsUntilDue());
  EXPECT_NEAR(pacer.Wait(now), app::FramePacer::kFrameSeconds, 1e-9)
      << "what the tap changed settles at a frame's pace";
}

}  // namespace

#endif
