/*
 * Drives the screens around a run: letterboxing, the difficulty page, naming the character and the
 * end screen. The resolution cases are pure arithmetic on a width and height, while the rest load
 * the registered scenes, press their buttons by name and read the resulting scene, difficulty and
 * tip panel. Loading and clicking each run one 0.05 s frame, which counts towards the tip timings.
 * The difficulty outlives scene loads, so shared state is reset on both sides of every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Resolution.h"
#include "game/core/difficulty.h"
#include "game/shell/EndScreenUI.h"
#include "scenes/Scenes.h"
#include "support/RunReset.h"
#include "support/StateFixture.h"

namespace {

struct ScreenCase {
  int width, height;
  // The viewport as fractions of the screen, not pixels.
  engine::Rect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase. Failures then print the size instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ResolutionTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ResolutionTest, LetterboxesToSixteenByNine) {
  const ScreenCase& c = GetParam();
  engine::Rect r = game::Resolution::ViewportFor(c.width, c.height);
  EXPECT_NEAR(r.x, c.expected.x, 1e-5);
  EXPECT_NEAR(r.y, c.expected.y, 1e-5);
  EXPECT_NEAR(r.w, c.expected.w, 1e-5);
  EXPECT_NEAR(r.h, c.expected.h, 1e-5);
}

// At 1920x1200 a 16:9 picture is 1080 high, 0.9 of the screen, leaving 0.05 above and below. At
// 2400x1080 it is 1920 wide, 0.8, leaving 0.1 on either side. A zero width falls back to the whole
// screen.
INSTANTIATE_TEST_SUITE_P(Screens, ResolutionTest,
                         ::testing::Values(ScreenCase{1920, 1080, {0, 0, 1, 1}},
                                           ScreenCase{1920, 1200, {0, 0.05f, 1, 0.9f}},
                                           ScreenCase{2400, 1080, {0.1f, 0, 0.8f, 1}},
                                           ScreenCase{0, 1080, {0, 0, 1, 1}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           // Test names allow letters, digits and underscores and must be unique,
                           // so two cases cannot share a size.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class ShellTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    testsupport::ResetShellAndRun();
    scenes::RegisterAll();
  }
  void TearDown() override {
    StateTest::TearDown();
    testsupport::ResetShellAndRun();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Frame(0.05f);
  }
  static void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    Frames(1);
  }
  // The assertions here return from Click alone; after a failed one the calling test still goes
  // on.
  static void Click(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    Frames(1);
  }
  // Includes inactive objects, since the tip starts hidden. Null means the page itself is gone.
  static engine::GameObject* Tip() { return engine::SceneManager::Find("TipPanel", true); }
  static float TipAlpha() { return engine::CanvasGroup::AlphaAt(Tip()); }
};

TEST_F(ShellTest, TheClosedErasShowATipThatFadesAndOnlyLifeGoesOn) {
  Load("DifficultySelection");
  EXPECT_EQ(game::difficulty::Difficulty, 1);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_FALSE(Tip()->activeSelf());

  Click("CivilizationButton");
  EXPECT_EQ(game::difficulty::Difficulty, 2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "DifficultySelection");
  EXPECT_TRUE(Tip()->activeSelf());
  EXPECT_FLOAT_EQ(TipAlpha(), 1);
  Frames(8);  // 0.45 s in: still fully shown
  EXPECT_FLOAT_EQ(TipAlpha(), 1);
  // Click ran one frame, so this makes 15 frames or 0.75 s: about halfway through the fade that
  // follows the half-second hold.
  Frames(6);  // into the fade
  EXPECT_GT(TipAlpha(), 0);
  EXPECT_LT(TipAlpha(), 1);
  // A second click starts over with the panel fully shown.
  Click("ChaosButton");
  EXPECT_EQ(game::difficulty::Difficulty, 3);
  EXPECT_FLOAT_EQ(TipAlpha(), 1);
  Frames(8);
  EXPECT_FLOAT_EQ(TipAlpha(), 1);
  // 23 frames since the second click, 1.15 s, are past both the hold and the fade.
  Frames(14);
  EXPECT_FALSE(Tip()->activeSelf());

  Click("LifeButton");
  Frames(1);
  EXPECT_EQ(game::difficulty::Difficulty, 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Character formation");
  // The difficulty stays across the load; its page does not.
  EXPECT_NE(game::difficulty::Existing(), nullptr);
  // The search covers inactive objects, so the button has been removed and not merely hidden.
  EXPECT_EQ(engine::SceneManager::Find("LifeButton", true), nullptr);
  EXPECT_EQ(Tip(), nullptr);
}

// The window sleeps through the tip's hold, so the frame that ends the hold is as long as the
// hold: the fade still starts at full strength and takes its own half second.
TEST_F(ShellTest, TheEraTipFadesFromTheFrameAfterItsHoldHoweverLongThatFrameWas) {
  Load("DifficultySelection");
  Click("CivilizationButton");
  engine::Engine::Frame(0.6f);
  EXPECT_TRUE(Tip()->activeSelf());
  EXPECT_FLOAT_EQ(TipAlpha(), 1);
  engine::Engine::Frame(0.1f);
  EXPECT_NEAR(TipAlpha(), 0.8f, 1e-4);
  engine::Engine::Frame(0.3f);
  // 0.4 s of the 0.5 s fade has passed, leaving 0.2; the next 0.1 s completes it and hides the
  // panel.
  EXPECT_NEAR(TipAlpha(), 0.2f, 1e-4);
  engine::Engine::Frame(0.1f);
  EXPECT_FALSE(Tip()->activeSelf());
}

TEST_F(ShellTest, ButtonsStillWorkWhenADifficultyWasMadeBeforeTheScene) {
  // The load button makes one on the start menu; the scene's own copy then goes as a duplicate.
  game::difficulty* earlier = game::single<game::difficulty>::Instance();
  Load("DifficultySelection");
  Frames(1);
  // The earlier object must survive and still work with this page's buttons and tip panel,
  // although it was made before either existed.
  EXPECT_EQ(game::single<game::difficulty>::Instance(), earlier);
  EXPECT_FALSE(Tip()->activeSelf()) << "the page opened with its tip shown";
  Click("CivilizationButton");
  EXPECT_EQ(game::difficulty::Difficulty, 2);
  EXPECT_TRUE(Tip()->activeSelf());
  Click("LifeButton");
  Frames(1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Character formation");
  EXPECT_EQ(game::difficulty::Difficulty, 1);
}

TEST_F(ShellTest, TheDifficultyKeepsItsValueAcrossScenes) {
  Load("DifficultySelection");
  Click("ChaosButton");
  Load("Start interface");
  EXPECT_EQ(game::difficulty::Difficulty, 3);
  // Reopening the page must not put the choice back to 1, the value a fresh start shows.
  Load("DifficultySelection");
  EXPECT_EQ(game::difficulty::Difficulty, 3);
}

TEST_F(ShellTest, ATipWithoutAPanelIsReported) {
  engine::LogCapture log;
  game::difficulty* d = game::single<game::difficulty>::Instance();
  // No scene is loaded, so there is no panel to show. The difficulty is still set; only the tip is
  // replaced by an error.
  d->civilization();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "提示面板未赋值！"));
  EXPECT_EQ(game::difficulty::Difficulty, 2);
}

TEST_F(ShellTest, NamingConfirmsTheTypedNameAndOpensTheHomeScene) {
  Load("Character formation");
  ASSERT_NE(game::running::Existing(), nullptr);  // the character is rolled as the scene comes up
  auto* input = engine::SceneManager::Find("NameInput")->GetComponent<engine::InputField>();
  // The surrounding spaces must be trimmed before the name is stored.
  input->SetText("  阿明  ");
  Click("ConfirmNameButton");
  Frames(1);
  EXPECT_EQ(game::running::Instance()->player->playername, "阿明");
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene");
}

TEST_F(ShellTest, TheEndScreenWithoutItsButtonIsReported) {
  // Capture starts before the component exists, so an error from its first frame is not missed.
  engine::LogCapture log;
  engine::GameObject::Create("EndScreen")->AddComponent<game::EndScreenUI>();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "EndScreenUI: 未指定返回按钮！"));
}

TEST_F(ShellTest, TheEndScreenLeadsBackToTheStartMenuByItsButtonOrTheBackKey) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "button");
    Load("End screen");
    Frames(1);
    if (byKey)
      engine::Input::Press(engine::Key::Escape);
    else
      Click("BackToMenuButton");
    Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Start interface");
  }
}

}  // namespace
