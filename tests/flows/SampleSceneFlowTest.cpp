/*
 * Loads the sample scene with a fixed random seed and checks the label texts against the game
 * state behind them. The fixture builds the scene and runs one short frame; the tests then read
 * labels by name, mostly through Numbers, and compare them with the rolled character, its race row
 * and the clock. Game time moves as a test runs frames, one second of frame time being one minute
 * on the clock.
 */
#include <gtest/gtest.h>

#include <regex>

#include "support/StateFixture.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Scenes.h"

namespace {

class SampleSceneFlowTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    scenes::RegisterAll();
    if (!engine::SceneManager::Has("SampleScene"))
      engine::SceneManager::Register("SampleScene", scenes::BuildSampleScene);
    // The seed has to be set before the scene loads, or the rolled character would differ from run
    // to run.
    engine::Random::Seed(7);
    engine::SceneManager::LoadScene("SampleScene");
    // A hundredth of a second is too short to move the clock by a minute, so the tests still start
    // at 09:00.
    engine::Engine::Frame(0.01f);
  }
  // The numbers of a label's text, in order ("生命：30/120" gives 30 and 120).
  static std::vector<int> Numbers(const char* name) {
    // The iterators below point into this string, so it has to be a named local that outlives the
    // loop.
    std::string text = TextOf(name);
    std::vector<int> out;
    static const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
      out.push_back(std::stoi(it->str()));
    return out;
  }
};

TEST_F(SampleSceneFlowTest, ShowsEveryLabel) {
  for (const char* name : {"title",   "name",       "race",     "level",       "exp",
                           "hp",      "atk",        "def",      "vit",         "mny",
                           "res",     "san",        "spd",      "cri",         "dmg",
                           "ymd",     "era",        "season",   "daytime",     "weather",
                           "sunmoon", "visibility", "location", "environment", "ExploreInformation"}) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_NE(object->GetComponent<engine::Text>(), nullptr) << name;
  }
  ASSERT_NE(engine::SceneManager::Find("ActionButtons"), nullptr);
  EXPECT_EQ(TextOf("title"), "称号：异界旅者");
  EXPECT_EQ(TextOf("name"), "姓名：无");
  EXPECT_EQ(TextOf("ymd"), "生命纪元730年 夏 第10天");
  EXPECT_EQ(TextOf("daytime"), "09:00");
  game::Information::Instance()->ShowInformation("你来到了溪谷密林。");
  EXPECT_EQ(TextOf("ExploreInformation"), "你来到了溪谷密林。");
}

TEST_F(SampleSceneFlowTest, RolledCharacterLiesInItsRaceRanges) {
  const game::playerattributes& p = *game::running::Instance()->player;
  const game::playerattributes::PlayerRaceTemplate* race = nullptr;
  // The pointer is used after the loop, so it needs rows that outlive it; it stays null if no row
  // matches.
  for (const auto& t : p.RaceTemplates())
    if (t.playerrace == p.playerrace) race = &t;
  ASSERT_NE(race, nullptr) << p.playerrace;
  EXPECT_EQ(TextOf("race"), "种族：" + p.playerrace);
  auto inRange = [](const char* label, int value, int lo, int hi) {
    EXPECT_GE(value, lo) << label;
    EXPECT_LE(value, hi) << label;
  };
  // This label reads current/maximum, so index 1 is the maximum that the race range limits.
  inRange("hp", Numbers("hp").at(1), race->minplayermaxhp, race->maxplayermaxhp);
  EXPECT_EQ(Numbers("hp").at(0), Numbers("hp").at(1));
  inRange("atk", Numbers("atk").at(0), race->minplayeratk, race->maxplayeratk);
  inRange("def", Numbers("def").at(0), race->minplayerdef, race->maxplayerdef);
  inRange("spd", Numbers("spd").at(0), race->minplayerspd, race->maxplayerspd);
  inRange("vit", Numbers("vit").at(1), race->minplayermaxvit, race->maxplayermaxvit);
  inRange("mny", Numbers("mny").at(1), race->minplayermaxmny, race->maxplayermaxmny);
  inRange("res", Numbers("res").at(1), race->minplayermaxres, race->maxplayermaxres);
  inRange("san", Numbers("san").at(1), race->minplayermaxsan, race->maxplayermaxsan);
  EXPECT_EQ(TextOf("level"), "等级：1");
  EXPECT_EQ(TextOf("cri"), "暴击率：10%");
  ASSERT_FALSE(p.playerTalents.empty());
  EXPECT_EQ(p.playerTalents[0]->Race, p.playerrace);
}

TEST_F(SampleSceneFlowTest, ClockRunsDrainsAndRollsDaysAndSeasons) {
  int res = Numbers("res").at(0);
  int san = Numbers("san").at(0);
  // These 29 frames end at 09:29, a minute short of the half hour at which hunger and sanity
  // drain.
  for (int i = 0; i < 29; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(TextOf("daytime"), "09:29");
  EXPECT_EQ(Numbers("res").at(0), res);
  engine::Engine::Frame(1.0f);
  EXPECT_EQ(TextOf("daytime"), "09:30");
  int drop = res - Numbers("res").at(0);
  EXPECT_TRUE(drop == 2 || drop == 3) << drop;
  int sanDrop = san - Numbers("san").at(0);
  EXPECT_TRUE(sanDrop >= 1 && sanDrop <= 3) << sanDrop;
  for (int i = 0; i < 30; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(TextOf("daytime"), "10:00");
  EXPECT_LT(Numbers("res").at(0), res - drop);

  game::sceneont* clock = game::sceneont::Instance();
  clock->RestoreTimeData({730, 31, "夏", 23, 58, "微风", "残月", 100, "维瑟瑞亚中部", "溪谷密林"});
  for (int i = 0; i < 2; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(TextOf("ymd"), "生命纪元730年 夏 第32天");
  EXPECT_EQ(TextOf("daytime"), "00:00");
  // 1440 one-minute frames make one whole day. Summer ends with day 32, so the next day is the
  // first of autumn.
  for (int i = 0; i < 24 * 60; ++i) engine::Engine::Frame(1.0f);
  EXPECT_EQ(TextOf("ymd"), "生命纪元730年 秋 第1天");
  EXPECT_EQ(TextOf("season"), "秋季");
}

}  // namespace
