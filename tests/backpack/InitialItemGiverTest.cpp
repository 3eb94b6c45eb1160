#include <gtest/gtest.h>

#include "support/StateFixture.h"
#include "game/backpack/InitialItemGiver.h"
#include "scenes/Scenes.h"

namespace {

using game::InitialItemGiver;
using game::ItemStorage;

class InitialItemGiverTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    InitialItemGiver::hasGiven = false;
  }
  void TearDown() override {
    InitialItemGiver::hasGiven = false;
    StateTest::TearDown();
  }
  static InitialItemGiver* MakeGiver(std::vector<InitialItemGiver::ItemEntry> items) {
    auto* giver = engine::GameObject::Create("InitialItemGiver")->AddComponent<InitialItemGiver>();
    giver->startingItems = std::move(items);
    return giver;
  }
  static ItemStorage* Store() { return ItemStorage::Instance(); }
};

TEST_F(InitialItemGiverTest, GivesOnceAndSkipsWhatDoesNotFit) {
  ASSERT_EQ(Store()->AddItem(Store()->GetItemDataById(90002), 90), 90);
  engine::LogCapture log;
  MakeGiver({{90002, 10}, {90125, 1}, {90126, 0}, {12345, 1}});
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(Store()->GetItemCount(90002), 90);  // all ten or none: the backpack has room for nine
  EXPECT_TRUE(log.Contains("[InitialItemGiver] 添加物品失败：野苹果 x10，请检查背包容量或单物品上限。"));
  EXPECT_EQ(Store()->GetItemCount(90125), 1);
  EXPECT_TRUE(log.Contains("[InitialItemGiver] 物品ID 90126 数量为0，跳过。"));
  EXPECT_TRUE(log.Contains("[InitialItemGiver] 未找到ID为 12345 的物品！请检查Item.json配置。"));
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("获得 营火 x1"), std::string::npos);
  EXPECT_TRUE(InitialItemGiver::hasGiven);

  MakeGiver({{90125, 1}});
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(Store()->GetItemCount(90125), 1);
  EXPECT_TRUE(log.Contains("[InitialItemGiver] 初始物品已发放过，跳过本次给予。"));
}

TEST_F(InitialItemGiverTest, GiveOnStartOffGivesNothing) {
  MakeGiver({{90125, 1}})->giveOnStart = false;
  engine::Engine::Frame(0.01f);
  EXPECT_FALSE(Store()->HasItem(90125));
  EXPECT_FALSE(InitialItemGiver::hasGiven);
}

// The items come with the naming screen, which only a new game passes: the home scene, where a
// loaded run arrives, gives nothing; the teardown of the next new game lets it give again.
TEST_F(InitialItemGiverTest, OnlyANewRunGetsTheStartingItems) {
  scenes::RegisterAll();
  engine::SceneManager::LoadScene("SampleScene");
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(Store()->GetTotalItemCount(), 0);

  engine::SceneManager::LoadScene("Character formation");
  engine::Engine::Frame(0.01f);
  EXPECT_TRUE(Store()->HasItem(90125));
  EXPECT_TRUE(Store()->HasItem(90126));
  const int given = Store()->GetTotalItemCount();
  EXPECT_GT(given, 2);

  engine::SceneManager::LoadScene("Character formation");
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(Store()->GetTotalItemCount(), given);

  // A new game's teardown: a fresh backpack, and the flag cleared.
  ItemStorage::DestroyInstance();
  InitialItemGiver::ResetGiveFlag();
  engine::Engine::Frame(0.01f);
  engine::SceneManager::LoadScene("Character formation");
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(Store()->GetTotalItemCount(), given);
}

}  // namespace
