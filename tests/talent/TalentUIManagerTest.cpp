/*
 * Checks the talent list of the personal panel. Tests change the player's talents, refresh the
 * list directly or through the evolution event, let frames pass and look up entries by object
 * name. The panel is opened before each test, because the helpers use the screen and the player
 * without checking that they exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/talent/TalentDataManager.h"
#include "game/talent/TalentUIManager.h"
#include "support/PageFixture.h"

namespace {

using game::TalentData;
using game::TalentUIManager;

// The id and name also make up the entry's object name: 7 and 潜行 are found as Talent_7_潜行. The
// level is text, and "1" is shown as Lv.1.
game::TalentRef Talent(int id, const std::string& name, const std::string& effect) {
  auto talent = std::make_shared<TalentData>();
  talent->id = id;
  talent->TalentName = name;
  talent->Talenteffect = effect;
  talent->TalentLevel = std::to_string(1);
  return talent;
}

class TalentScreenTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenFromHome("PersonalPanel");
  }
  // Looked up at each call, so the result follows the scene that is loaded at that moment.
  static TalentUIManager* Screen() { return engine::SceneManager::FindObjectOfType<TalentUIManager>(); }
  static game::playerattributes& Player() { return *game::running::Existing()->player; }
};

TEST_F(TalentScreenTest, ListsThePlayersTalentsAndFoldsTheirDescriptions) {
  Player().playerTalents = {Talent(7, "潜行", "夜晚先手。"), Talent(8, "坚韧", "受到伤害减少。")};
  Screen()->RefreshTalentUI();
  // Repeated on purpose: a refresh has to replace the old entries, not add to them.
  Screen()->RefreshTalentUI();
  Frames(1);
  EXPECT_EQ(LiveChildren("TalentContent"), 2u) << "two refreshes leave one entry per talent";
  EXPECT_EQ(Label(FindUnder("Talent_7_潜行", "Talent/TalentName")), "潜行");
  EXPECT_EQ(Label(FindUnder("Talent_7_潜行", "Talent/TalentLevel")), "Lv.1");
  engine::GameObject* effect = FindUnder("Talent_7_潜行", "Talenteffect");
  EXPECT_EQ(Label(effect), "夜晚先手。");
  EXPECT_FALSE(effect->activeSelf()) << "descriptions start folded";
  // The tap goes to the inner Talent object, while the description beside it is what folds; a
  // second tap must undo the first.
  ASSERT_TRUE(Tap(FindUnder("Talent_7_潜行", "Talent")));
  EXPECT_TRUE(effect->activeSelf());
  ASSERT_TRUE(Tap(FindUnder("Talent_7_潜行", "Talent")));
  EXPECT_FALSE(effect->activeSelf());
}

TEST_F(TalentScreenTest, APlayerWithoutTalentsLeavesTheListEmpty) {
  Player().playerTalents.clear();
  // Has to exist before the refresh, or the message would be missed.
  engine::LogCapture log;
  Screen()->RefreshTalentUI();
  Frames(1);
  EXPECT_EQ(LiveChildren("TalentContent"), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "当前玩家暂无天赋"));
}

TEST_F(TalentScreenTest, FusionTalentShowsItsProgressWithinZeroToHundred) {
  TalentData fusion;
  fusion.TalentName = "一族同源";
  fusion.Talenteffect = "同源融合。";
  // The value is held within 0 and 100 and cut down, not rounded: 99.9 shows 99, so the finished
  // text cannot appear early. Not-a-number counts as 0.
  struct Case {
    float value;
    const char* shown;
  } cases[] = {
      {250, "同源融合。\n融合进度：100/100 (已完成进化)"},
      {100, "同源融合。\n融合进度：100/100 (已完成进化)"},
      {99.9f, "同源融合。\n融合进度：99/100"},
      {-5, "同源融合。\n融合进度：0/100"},
      {std::nanf(""), "同源融合。\n融合进度：0/100"},
  };
  for (const Case& c : cases) {
    Player().sameOriginFusionValue = c.value;
    EXPECT_EQ(TalentUIManager::DescriptionOf(fusion, &Player()), c.shown) << c.value;
  }
  EXPECT_EQ(TalentUIManager::DescriptionOf(fusion, nullptr), "同源融合。") << "no player, no progress";

  // The same text must also reach the screen, not only the function that builds it.
  Player().sameOriginFusionValue = 250;
  Player().playerTalents = {Talent(40100, "一族同源", "同源融合。")};
  Screen()->RefreshTalentUI();
  EXPECT_EQ(Label(FindUnder("Talent_40100_一族同源", "Talenteffect/TalenteffectText")),
            "同源融合。\n融合进度：100/100 (已完成进化)");
}

TEST_F(TalentScreenTest, AnEvolutionRefreshesTheListAfterAShortWait) {
  Player().playerTalents = {Talent(7, "潜行", "夜晚先手。")};
  Screen()->RefreshTalentUI();
  // Added after the refresh, so only the refresh caused by the event can bring it into the list.
  Player().playerTalents.push_back(Talent(9, "新生", "进化所得。"));
  game::running::OnPlayerEvolved().Invoke();
  Frames(1);
  EXPECT_EQ(Find("Talent_9_新生"), nullptr) << "the refresh waits 0.1 s";
  // Nine frames in all carry the clock past the wait; the count below shows that the old entry was
  // not doubled.
  Frames(8);
  EXPECT_NE(Find("Talent_9_新生"), nullptr);
  EXPECT_EQ(LiveChildren("TalentContent"), 2u);
}

TEST_F(TalentScreenTest, StaticRefreshWithoutAScreenIsReported) {
  // Replaces the scene that held the panel, so the static call finds no screen and has to report
  // it instead of using a null pointer.
  engine::SceneManager::LoadScene("SampleScene");
  engine::LogCapture log;
  TalentUIManager::UpdateTalentUI();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "场景中未找到TalentUIManager实例！"));
}

}  // namespace
