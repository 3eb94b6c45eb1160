/*
 * Checks how the title manager loads its table, hands out the default title, and unlocks, wears
 * and restores titles. What it starts with depends on the scene that is active when Instance() is
 * first called, so each test loads a scene before that call. The worn title is also written to the
 * run's title label, provided that the label was bound beforehand.
 */
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "support/StateFixture.h"

namespace {

using game::TitleManager;

// The second row writes its keys in lower case and leaves out two texts, yet it still counts as
// one of the three loaded titles. The gaps between the ids keep an id from being mistaken for a
// position in the list.
constexpr const char* kTitles = R"([
  {"ID": 1, "TitleName": "异界旅者", "TitleIntroduction": "旅者", "TitleAttributes": "无"},
  {"id": 3, "titlename": "猎手"},
  {"ID": 7, "TitleName": "贤者"}
])";

class TitleManagerTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    engine::Resources::SetOverride("TitleCollection", kTitles);
    // Both scenes hold the same label, so their names are the only difference the manager can
    // react to.
    engine::SceneManager::Register("SampleScene", [] { engine::ui::Label(nullptr, "title", {0, 0, 10, 10}, ""); });
    engine::SceneManager::Register("Elsewhere", [] { engine::ui::Label(nullptr, "title", {0, 0, 10, 10}, ""); });
  }
  // The stat display binds its labels together with name and race.
  static void BindTitleLabel() {
    // Needs a loaded scene to find the label in, and has to run before the title is put on, or the
    // text has nowhere to go.
    auto* run = game::running::Instance();
    run->titleText = engine::SceneManager::Find("title")->GetComponent<engine::Text>();
  }
};

TEST_F(TitleManagerTest, HomeSceneUnlocksAndWearsTheDefaultTitle) {
  engine::SceneManager::LoadScene("SampleScene");
  BindTitleLabel();
  engine::LogCapture log;
  TitleManager* titles = TitleManager::Instance();
  EXPECT_EQ(titles->GetUnlockedTitleIDs(), std::vector<int>{1});
  ASSERT_NE(titles->GetEquippedTitle(), nullptr);
  EXPECT_EQ(titles->GetEquippedTitle()->TitleName, "异界旅者");
  EXPECT_EQ(TextOf("title"), "称号：异界旅者");
  EXPECT_TRUE(log.Contains("成功加载3个称号配置"));
  EXPECT_TRUE(log.Contains("初始称号「异界旅者」已解锁并佩戴"));
}

TEST_F(TitleManagerTest, ElsewhereStartsWithNothing) {
  engine::SceneManager::LoadScene("Elsewhere");
  TitleManager* titles = TitleManager::Instance();
  EXPECT_TRUE(titles->GetUnlockedTitleIDs().empty());
  EXPECT_EQ(titles->GetEquippedTitle(), nullptr);
}

TEST_F(TitleManagerTest, TableWithoutDefaultTitle) {
  // Replaces the table from SetUp and still takes effect, because no manager has been created yet.
  engine::Resources::SetOverride("TitleCollection", R"([{"ID": 3, "TitleName": "猎手"}])");
  engine::SceneManager::LoadScene("SampleScene");
  engine::LogCapture log;
  TitleManager* titles = TitleManager::Instance();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到初始称号「异界旅者」配置！"));
  EXPECT_TRUE(titles->GetUnlockedTitleIDs().empty());
}

TEST_F(TitleManagerTest, UnlockOnceEquipOnlyUnlocked) {
  engine::SceneManager::LoadScene("Elsewhere");
  TitleManager* titles = TitleManager::Instance();
  int rebuilds = 0;
  auto token = TitleManager::OnTitleListChanged().Subscribe([&] { ++rebuilds; });
  engine::LogCapture log;
  titles->UnlockTitle(3);
  titles->UnlockTitle(3);
  // Neither the repeated id 3 nor the unknown 99 logs an Info line or notifies, so both counts
  // below stay at 1.
  titles->UnlockTitle(99);
  EXPECT_EQ(titles->GetUnlockedTitleIDs(), std::vector<int>{3});
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1u);
  EXPECT_EQ(rebuilds, 1);
  // Id 7 is in the table but was never unlocked, and being listed is not enough to wear it.
  titles->EquipTitle(7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "称号ID7未解锁或不存在，无法佩戴"));
  EXPECT_EQ(titles->GetEquippedTitle(), nullptr);
  titles->EquipTitle(3);
  EXPECT_EQ(titles->GetEquippedTitle()->TitleName, "猎手");
  EXPECT_EQ(titles->GetUnlockedTitles().size(), 1u);
  // The listener refers to a local variable, so it has to be removed before this test returns.
  TitleManager::OnTitleListChanged().Unsubscribe(token);
}

TEST_F(TitleManagerTest, RestoreWearsSavedOrFirstUnlocked) {
  engine::SceneManager::LoadScene("Elsewhere");
  BindTitleLabel();
  TitleManager* titles = TitleManager::Instance();
  // A saved id of 0 means that nothing was recorded as worn, so the first unlocked title, 7, is
  // taken; it is the order of the list that decides, not the smallest id.
  titles->SetTitleData({7, 3}, 0);
  EXPECT_EQ(titles->GetEquippedTitle()->ID, 7);
  EXPECT_EQ(TextOf("title"), "称号：贤者");
  titles->SetTitleData({7, 3}, 3);
  EXPECT_EQ(titles->GetEquippedTitle()->ID, 3);
  titles->SetTitleData({42, 3}, 0);  // the first id has no record: nothing is worn
  EXPECT_EQ(titles->GetEquippedTitle(), nullptr);
  // Id 42 stays in the list of ids although it has no record, while the list of titles leaves it
  // out and holds one entry.
  EXPECT_EQ(titles->GetUnlockedTitleIDs(), (std::vector<int>{42, 3}));
  EXPECT_EQ(titles->GetUnlockedTitles().size(), 1u);
}

}  // namespace
