/*
 * Drives the game clock through restored saves, day changes, minute steps and whole engine frames,
 * and checks the calendar, the sky text, the scene labels and the drain on the player. Cases set
 * the clock's state directly or through RestoreTimeData, advance it, then read its public fields
 * or the labels. Clock and player are shared instances, so the cases count on the fixture's
 * starting state, and scripted random values make the drains exact.
 */
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "support/StateFixture.h"

namespace {

using game::sceneont;

class SceneontTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // Equal minimum and maximum leave nothing to a roll: the player starts with 50 res and 40 san,
    // the numbers the drain case subtracts from.
    engine::Resources::SetOverride("PlayerAttributes", R"([{"playerrace": "史莱姆", "minplayermaxhp": 100,
      "maxplayermaxhp": 100, "minplayermaxres": 50, "maxplayermaxres": 50, "minplayermaxsan": 40,
      "maxplayermaxsan": 40}])");
  }
  static void BuildClockScene() {
    for (const char* name :
         {"ymd", "era", "season", "daytime", "weather", "sunmoon", "visibility", "location", "environment"})
      engine::ui::Label(nullptr, name, {0, 0, 10, 10}, "");
  }
};

TEST_F(SceneontTest, DayAndSeasonRollover) {
  struct Case {
    const char* season;
    int year;
    int day;
    const char* nextSeason;
    int nextYear;
    int nextDay;
  };
  // Day 32 is the last of a season, so it goes on to day 1 of the next, while day 31 merely
  // becomes day 32. Winter to spring raises the year, summer to autumn keeps it.
  const Case cases[] = {
      {"冬", 730, 32, "春", 731, 1},
      {"夏", 730, 32, "秋", 730, 1},
      {"春", 731, 31, "春", 731, 32},
  };
  sceneont* clock = sceneont::Instance();
  for (const Case& c : cases) {
    clock->RestoreTimeData({c.year, c.day, c.season, 23, 59, "微风", "晴", 100, "甲", "乙"});
    clock->TimeChange();
    EXPECT_EQ(clock->Season, c.nextSeason) << c.season << c.day;
    EXPECT_EQ(clock->Year, c.nextYear) << c.season << c.day;
    EXPECT_EQ(clock->SeasonDay, c.nextDay) << c.season << c.day;
    EXPECT_EQ(clock->Hour, 0);
    EXPECT_EQ(clock->Min, 0);
  }
  // After a winter save the calendar goes on to spring.
  clock->RestoreTimeData({730, 32, "冬", 23, 59, "", "", 100, "", ""});
  // The first minute reaches day 1 of spring at 00:00; the other 46080 minutes are 32 whole days
  // and end on day 1 of summer.
  clock->AddMinutes(1 + 24 * 60 * 32);
  EXPECT_EQ(clock->Season, "夏");
}

TEST_F(SceneontTest, BrokenSaveIsHeldToTheCalendar) {
  sceneont* clock = sceneont::Instance();
  clock->RestoreTimeData({730, 40, "雨季", 25, 75, "", "", 100, "", ""});
  EXPECT_EQ(clock->SeasonDay, 32);
  EXPECT_EQ(clock->Season, "夏");  // an unknown season keeps the current one
  EXPECT_EQ(clock->Hour, 23);
  EXPECT_EQ(clock->Min, 59);
  clock->TimeChange();
  EXPECT_EQ(clock->Season, "秋");
  EXPECT_EQ(clock->SeasonDay, 1);
  clock->RestoreTimeData({730, -3, "春", 0, 0, "", "", 100, "", ""});
  EXPECT_EQ(clock->SeasonDay, 1);
  EXPECT_EQ(clock->SeasonIndex(), 0);
}

TEST_F(SceneontTest, DrainsEveryThirtyMinutesAcrossHours) {
  sceneont* clock = sceneont::Instance();
  game::playerattributes& p = *game::running::Instance()->player;
  clock->Hour = 20;  // night: the hour's moon text needs no draw
  clock->Min = 45;   // the drain count does not restart on the hour
  engine::Random::Script({3, 2});
  // From 20:45 these 29 minutes pass 21:00 without a drain; the thirtieth takes the scripted 3 and
  // 2.
  clock->AddMinutes(29);
  EXPECT_EQ(p.playerres, 50);
  clock->AddMinutes(1);
  EXPECT_EQ(p.playerres, 47);
  EXPECT_EQ(p.playersan, 38);
  engine::Random::Script({2, 1});
  clock->AddMinutes(30);
  EXPECT_EQ(p.playerres, 45);
  EXPECT_EQ(p.playersan, 37);
  p.isHungerLocked = true;
  p.hungerLockRemainingMinutes = 1000;
  clock->AddMinutes(30);
  EXPECT_EQ(p.playerres, 45);
}

TEST_F(SceneontTest, SunByDayMoonPhaseByNight) {
  sceneont* clock = sceneont::Instance();
  // Each daytime call uses up one scripted draw, 1 for 阴 and 0 for 晴. Hours 6 and 18 both count as
  // day, 19 as night.
  engine::Random::Script({1, 0});
  EXPECT_EQ(clock->GetSunMoon(18, 15), "阴");
  EXPECT_EQ(clock->GetSunMoon(6, 15), "晴");
  struct Case {
    int day;
    const char* text;
  };
  for (Case c : {Case{1, "新月"}, Case{4, "娥眉月"}, Case{5, "上弦月"}, Case{14, "盈凸月"}, Case{15, "满月"},
                 Case{22, "亏凸月"}, Case{25, "下弦月"}, Case{32, "残月"}, Case{0, "月"}})
    EXPECT_EQ(clock->GetSunMoon(19, c.day), c.text) << c.day;
  // At midnight the phase of the ending day is computed with hour 24.
  clock->RestoreTimeData({730, 14, "夏", 23, 59, "", "", 100, "", ""});
  // Day 14 gives 盈凸月; had the day advanced first, day 15 would give 满月.
  clock->TimeChange();
  EXPECT_EQ(clock->SunMoon, "盈凸月");
  EXPECT_EQ(clock->SeasonDay, 15);
}

TEST_F(SceneontTest, FramesRunTheClockAtMostOneMinuteEach) {
  engine::SceneManager::Register("Clock", BuildClockScene);
  engine::SceneManager::LoadScene("Clock");
  sceneont* clock = sceneont::Instance();
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(TextOf("ymd"), "生命纪元730年 夏 第10天");
  EXPECT_EQ(TextOf("daytime"), "09:00");
  EXPECT_EQ(TextOf("season"), "夏季");
  EXPECT_EQ(TextOf("visibility"), "能见度：100%");
  EXPECT_EQ(TextOf("location"), "所在地：维瑟瑞亚中部");
  EXPECT_EQ(TextOf("environment"), "环境：溪谷密林");
  EXPECT_EQ(TextOf("era"), "生命纪元");
  // A frame of 2.5 seconds still moves the clock by a single minute.
  engine::Engine::Frame(2.5f);
  EXPECT_EQ(clock->Min, 1);
  EXPECT_EQ(TextOf("daytime"), "09:01");
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(clock->Min, 1);
}

TEST_F(SceneontTest, WithoutClockTextsItStillRunsAndDrains) {
  // With the other labels absent the clock leaves even this one untouched, yet time and drain go
  // on.
  engine::SceneManager::Register("Bare", [] { engine::ui::Label(nullptr, "season", {0, 0, 10, 10}, "原样"); });
  engine::SceneManager::LoadScene("Bare");
  sceneont* clock = sceneont::Instance();
  game::playerattributes& p = *game::running::Instance()->player;
  for (int i = 0; i < 30; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(clock->Min, 30);
  EXPECT_LT(p.playerres, 50);
  EXPECT_EQ(TextOf("season"), "原样");
}

}  // namespace
