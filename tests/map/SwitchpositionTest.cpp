/*
 * Checks how the world map moves the player: first the link rules as plain static calls, then the
 * travel component in a built map page. The fixture loads that page, takes the clock and the
 * travel component from it, and fills hunger and sanity so that a test has to lower them to be
 * refused. Tests then set the chosen region and area or call one step directly, and read the
 * outcome from the clock, the player's meters, the message log and the two tip panels. Tip timing
 * depends on simulated frames, so those tests step the engine by exact amounts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/ui/Ui.h"
#include "game/core/Information.h"
#include "support/StateFixture.h"
#include "game/map/Switchposition.h"
#include "scenes/SceneBuilders.h"

namespace {

using game::Switchposition;

// Covers staying put, linked and unlinked pairs, and names that match no region. A start outside
// the link table may go to a known region, yet an empty or made-up target is refused even from
// there.
TEST(SwitchpositionRules, TravelFollowsTheLinksAndNeverLeadsToAnUnknownRegion) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"维瑟瑞亚中部", "维瑟瑞亚北部", true},
      {"维瑟瑞亚北部", "维瑟瑞亚中部", true},
      {"维瑟瑞亚中部", "维瑟瑞亚中部", true},
      {"维瑟瑞亚中部", "索拉瑞斯", false},
      {"维瑟瑞亚西北部", "雪隐之地", true},
      {"雪隐之地", "维瑟瑞亚西部", false},
      {"维瑟瑞亚中部", "", false},
      {"维瑟瑞亚中部", "不存在的地方", false},
      {"未知之地", "索拉瑞斯", true},
      {"未知之地", "", false},
      {"未知之地", "不存在的地方", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Switchposition::CanTravel(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(SwitchpositionRules, EveryLinkGoesBothWays) {
  for (const auto& [region, neighbours] : Switchposition::RegionLinks())
    for (const std::string& neighbour : neighbours) {
      // A misspelt neighbour would count as a start outside the table, from which known regions
      // can be reached, so the return check below would pass for it. This check catches that case.
      EXPECT_TRUE(Switchposition::IsKnownRegion(neighbour)) << neighbour;
      EXPECT_TRUE(Switchposition::CanTravel(neighbour, region)) << neighbour << " -> " << region;
    }
}

class SwitchpositionTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The map page is the real one, because the tests need its panels and travel component. The
    // other two names get just a background.
    engine::SceneManager::Register("Map Page", scenes::BuildMapPageScene);
    engine::SceneManager::Register("SampleScene", [] { engine::ui::Background("Background"); });
    engine::SceneManager::Register("End screen", [] { engine::ui::Background("Background"); });
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(3);
    game::running::Instance();
    engine::SceneManager::LoadScene("Map Page");
    engine::Engine::Frame(0.01f);
    clock = game::sceneont::Instance();
    // With this huge value the clock stays at 9:00 through the frames the tests run, so the hour
    // checks see travel time alone.
    clock->TimeSpeed = 1e9f;
    travel = engine::SceneManager::FindObjectOfType<Switchposition>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies use travel
    // without checking it.
    ASSERT_NE(travel, nullptr);
    game::playerattributes& p = *game::running::Instance()->player;
    p.playermaxres = p.playerres = p.playermaxsan = p.playersan = 100;
  }
  // Looks among inactive objects too. A missing panel reads as not shown, and so does one whose
  // parent is inactive.
  static bool Active(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name, true);
    return object && object->activeInHierarchy();
  }
  // Returns -1 when the panel or its CanvasGroup is missing, a value no real alpha takes.
  static float Alpha(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name, true);
    auto* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : -1;
  }
  // Steps in 0.05 s frames. The 1e-4 slack stops float error in the running sum from adding a
  // frame: 0.5 s is 10 frames, not 11.
  void Frames(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine::Engine::Frame(0.05f);
  }
  game::sceneont* clock = nullptr;
  Switchposition* travel = nullptr;
};

TEST_F(SwitchpositionTest, AnEmptyOrUnknownPlaceGoesNowhereEvenFromOutsideTheTable) {
  struct Case {
    const char* region;
    const char* area;
  };
  // From a region outside the link table any region may be reached, but only a real one, and
  // only to one of its own sub-areas.
  const Case refused[] = {
      {"", "溪谷密林"}, {"不存在的地方", "溪谷密林"}, {"维瑟瑞亚北部", "溪谷密林"}, {"维瑟瑞亚北部", ""}};
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.region) + "/" + c.area);
    clock->Location = "未知之地";
    clock->Environment = "某处";
    // Sets the choice directly, without the map buttons, so Confirmtogo itself has to reject the
    // bad pair.
    travel->currentRegionName = c.region;
    travel->CurrentEnvironmentName = c.area;
    travel->Confirmtogo();
    engine::Engine::Frame(0.01f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map Page");
    EXPECT_EQ(clock->Location, "未知之地");
    EXPECT_EQ(clock->Environment, "某处");
    EXPECT_EQ(clock->Hour, 9);
    EXPECT_EQ(clock->Min, 0);
    EXPECT_TRUE(Active("RestrictionTipPanel"));
  }
  travel->currentRegionName = "索拉瑞斯";
  travel->CurrentEnvironmentName = "烈阳沙海";
  travel->Confirmtogo();
  EXPECT_EQ(clock->Location, "索拉瑞斯");
  EXPECT_EQ(clock->Environment, "烈阳沙海");
  // The trip takes 12 hours, from 9 to 21. The refusals before it left the clock untouched.
  EXPECT_EQ(clock->Hour, 21);
}

// A move needs 15 hunger and sanity within the region and 70 to another, or the character's
// maximum where that is lower; a refusal names the need that applied.
TEST_F(SwitchpositionTest, HungerAndSanityMustReachTheNeedOfTheMove) {
  struct Case {
    bool sameRegion;
    int maxres, res, maxsan, san;
    bool ok;
    const char* refusal;  // the need the refusal names
  };
  // Each need is the smaller of the move's need and the meter's maximum. With a hunger maximum of
  // 65 and a sanity maximum of 100, another region asks for 65 and 70, so the refusal names both;
  // when the two needs are equal, one shared figure is given.
  const Case cases[] = {
      {true, 100, 15, 100, 15, true, ""},
      {true, 100, 14, 100, 100, false, "需要两者都不低于15，现有饥饿值14、精神值100。"},
      {true, 100, 100, 100, 14, false, "需要两者都不低于15，"},
      {true, 10, 10, 12, 12, true, ""},
      {false, 100, 70, 100, 70, true, ""},
      {false, 100, 69, 100, 100, false, "需要两者都不低于70，现有饥饿值69、精神值100。"},
      {false, 100, 100, 100, 69, false, "需要两者都不低于70，"},
      {false, 65, 65, 100, 70, true, ""},
      {false, 65, 64, 100, 100, false, "需要饥饿值不低于65、精神值不低于70，现有饥饿值64、精神值100。"},
      {false, 100, 70, 60, 60, true, ""},
      {false, 100, 100, 60, 59, false, "需要饥饿值不低于70、精神值不低于60，现有饥饿值100、精神值59。"},
      {false, 65, 65, 65, 64, false, "需要两者都不低于65，现有饥饿值65、精神值64。"},
  };
  game::playerattributes& p = *game::running::Instance()->player;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sameRegion) + " " + std::to_string(c.res) + "/" + std::to_string(c.maxres) + " " +
                 std::to_string(c.san) + "/" + std::to_string(c.maxsan));
    p.playermaxres = c.maxres;
    p.playerres = c.res;
    p.playermaxsan = c.maxsan;
    p.playersan = c.san;
    game::Information::Instance()->ClearMessages();
    engine::GameObject* tip = engine::SceneManager::Find("ResourceWarningPanel", true);
    // No frame runs in this loop, so a tip from the previous case would still be showing and make
    // an accepted move look refused.
    tip->SetActive(false);
    EXPECT_EQ(travel->CheckPlayerResources(c.sameRegion), c.ok);
    EXPECT_EQ(Active("ResourceWarningPanel"), !c.ok);
    const std::string log = game::Information::Instance()->GetAllMessages();
    if (c.ok)
      EXPECT_EQ(log.find("无法出发"), std::string::npos) << log;
    else
      EXPECT_NE(log.find(std::string("饥饿值或精神值不足，无法出发！") + c.refusal), std::string::npos) << log;
    // Nothing is spent by the check.
    EXPECT_EQ(p.playerres, c.res);
    EXPECT_EQ(p.playersan, c.san);
  }
}

TEST_F(SwitchpositionTest, ATipHoldsThenFadesAndASecondRefusalRestartsIt) {
  EXPECT_FALSE(Active("RestrictionTipPanel"));
  EXPECT_EQ(Alpha("RestrictionTipPanel"), 0);
  travel->ShowRestrictionTip();
  EXPECT_TRUE(Active("RestrictionTipPanel"));
  EXPECT_EQ(Alpha("RestrictionTipPanel"), 1);
  Frames(0.5f);
  EXPECT_EQ(Alpha("RestrictionTipPanel"), 1);
  // That is 0.8 s since the tip appeared, about 0.3 s into a half-second fade, so alpha is near
  // 0.4. The wide band allows for the hold ending a frame later.
  Frames(0.3f);
  EXPECT_LT(Alpha("RestrictionTipPanel"), 0.75f);
  EXPECT_GT(Alpha("RestrictionTipPanel"), 0.25f);
  travel->ShowRestrictionTip();
  EXPECT_EQ(Alpha("RestrictionTipPanel"), 1);
  // The first tip would have been gone by now. A fade left running from it would hide the panel
  // early, so this shows the second call replaced it.
  Frames(0.6f);
  EXPECT_TRUE(Active("RestrictionTipPanel"));
  Frames(0.5f);
  EXPECT_FALSE(Active("RestrictionTipPanel"));
  EXPECT_EQ(Alpha("RestrictionTipPanel"), 0);
}

TEST_F(SwitchpositionTest, ATipFadesFromTheFrameAfterItsHoldHoweverLongThatFrameWas) {
  for (const char* tip : {"RestrictionTipPanel", "ResourceWarningPanel"}) {
    SCOPED_TRACE(tip);
    if (std::string(tip) == "RestrictionTipPanel") travel->ShowRestrictionTip();
    else travel->ShowResourceWarningTip();
    engine::Engine::Frame(0.6f);  // the window slept through the hold
    EXPECT_EQ(Alpha(tip), 1);
    engine::Engine::Frame(0.1f);
    // The fade loses 0.1 of its 0.5 s here, giving 0.8. Counting the 0.1 s by which the long frame
    // overran the hold would give 0.6.
    EXPECT_NEAR(Alpha(tip), 0.8f, 1e-4);
    engine::Engine::Frame(0.4f);
    EXPECT_FALSE(Active(tip));
  }
}

// The bare button has no text to take a name from. Both handlers must leave the current choice
// alone and keep the confirmation window closed, and the log names the button.
TEST_F(SwitchpositionTest, AButtonWithoutALabelChangesNothing) {
  engine::Button* bare = engine::ui::Node(nullptr, "BareButton", {0, 0, 10, 10})->AddComponent<engine::Button>();
  travel->currentRegionName = "维瑟瑞亚中部";
  engine::LogCapture log;
  travel->OnMapButtonClicked(bare);
  travel->OnEnvironmentButtonClicked(bare);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BareButton"));
  EXPECT_EQ(travel->currentRegionName, "维瑟瑞亚中部");
  EXPECT_EQ(travel->CurrentEnvironmentName, "");
  EXPECT_FALSE(Active("ConfirmationWindow"));
}

}  // namespace
