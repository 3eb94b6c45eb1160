/*
 * Drives the backpack page through text commands and checks the result in the game's own state.
 * Commands go through Do to the runner, while Give and Count go straight to the ItemStorage
 * singleton, and Shown and Said read the scene and the message log. That state is shared by the
 * whole process, so each test begins and ends by clearing it. The tests stock the storage first
 * and open the page afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/headless/Runner.h"
#include "support/StateFixture.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"

namespace {

using game::ItemStorage;

// The backpack page driven through the headless runner with a fixed seed, the way a player taps.
class BackpackFlowTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    game::BattlePreparationManager::ClearPendingEffects();
    runner = std::make_unique<app::HeadlessRunner>(app::HeadlessRunner::Options{.seed = 7});
    player = game::running::Instance()->player.get();
  }
  void TearDown() override {
    // The runner goes first, so that nothing it runs outlives the singletons destroyed below.
    runner.reset();
    game::CraftingManager::DestroyInstance();
    game::BattlePreparationManager::ClearPendingEffects();
    StateTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the calling test, whose next lines still run.
  void Do(const std::string& line) {
    app::CommandResult result = runner->Execute(line);
    ASSERT_TRUE(result.ok) << line << "\n" << result.output;
  }
  void OpenBackpack() {
    Do("scene Backpack Page");
    // A few frames let the page come up before anything on it is tapped.
    Do("frames 3");
  }
  static void Give(const std::string& name, int count) {
    ItemStorage* store = ItemStorage::Instance();
    // A partly accepted amount fails here, so a test never starts with fewer items than it names.
    ASSERT_EQ(store->AddItem(store->GetItemDataById(store->GetItemIdByName(name)), count), count) << name;
  }
  static int Count(const std::string& name) {
    ItemStorage* store = ItemStorage::Instance();
    return store->GetItemCount(store->GetItemIdByName(name));
  }
  // An active object of that name is on screen.
  static bool Shown(const std::string& name) {
    // An object that exists but is inactive counts as not shown; one active match is enough.
    for (engine::GameObject* object : app::HeadlessRunner::FindAll(name))
      if (object->activeInHierarchy()) return true;
    return false;
  }
  // Searches the whole log, so a message from earlier in the test matches too.
  static bool Said(const std::string& part) {
    return game::Information::Instance()->GetAllMessages().find(part) != std::string::npos;
  }

  std::unique_ptr<app::HeadlessRunner> runner;
  // Borrowed from the running instance, which keeps ownership; valid only as long as that player
  // object lives.
  game::playerattributes* player = nullptr;
};

TEST_F(BackpackFlowTest, EatingASoupFeedsAtOnceAndThenOverTime) {
  Give("野菜汤", 1);  // hunger +20, stamina +5, then 2 stamina every 30 minutes for 2 hours
  player->playerres = 10;
  player->playervit = 10;
  OpenBackpack();
  Do("expect-text ItemButton_90020_野菜汤 野菜汤");
  Do("click ItemButton_90020_野菜汤");
  Do("expect-text ItemNameText 野菜汤");
  Do("expect-text ItemEffectText 体力+5 饥饿值+20");
  Do("click UseButton");
  EXPECT_EQ(player->playerres, 30);
  EXPECT_EQ(player->playervit, 15);
  EXPECT_TRUE(game::running::Instance()->IsFoodEffectRunning());
  EXPECT_FALSE(Shown("ItemButton_90020_野菜汤"));
  EXPECT_FALSE(Shown("BackpackInformation"));
  // Passes the first 30-minute tick but not the second: stamina goes from 10 + 5 = 15 to 17.
  Do("wait 31");
  EXPECT_EQ(player->playervit, 17);
  EXPECT_TRUE(Said("【野菜汤】持续效果"));
}

TEST_F(BackpackFlowTest, CookingWaitsForTheCampfireAndTheFireStaysOnThePage) {
  Give("生肉", 2);
  Give("藤蔓", 3);
  Give("营火", 1);
  OpenBackpack();
  Do("click OpenCraftingButton");
  // The materials for both recipes are in the backpack, so only the missing fire keeps the roast
  // meat out.
  EXPECT_TRUE(Shown("RecipeButton_麻绳"));
  EXPECT_FALSE(Shown("RecipeButton_烤肉"));

  Do("click ItemButton_90125_营火");
  Do("click UseButton");
  Do("frames 2");
  Do("expect-scene Backpack Page");
  EXPECT_TRUE(Said("点燃了营火，现在可以进行烹饪制作了！"));
  EXPECT_TRUE(Shown("CraftingPanel"));
  EXPECT_TRUE(Shown("RecipeButton_烤肉"));

  Do("click RecipeButton_烤肉");
  EXPECT_EQ(TextOf("RecipeMaterialsText"), "生肉 x1 (拥有:2)\n");
  Do("click CraftButton");
  EXPECT_EQ(Count("烤肉"), 1);
  EXPECT_EQ(Count("生肉"), 1);
  Do("frames 2");
  EXPECT_TRUE(Shown("ItemButton_90016_烤肉"));
  // Enough raw meat is left: the recipe stays chosen.
  EXPECT_TRUE(Shown("CraftingDetail"));
  Do("expect-text RecipeNameText 烤肉");

  // The fire goes out after 60 seconds and the cooking recipe leaves the open panel.
  Do("wait 61");
  EXPECT_FALSE(game::CraftingManager::Instance()->IsCookingEnabled());
  EXPECT_FALSE(Shown("RecipeButton_烤肉"));
  // The rope needs no fire and its vines are unspent, so the list was filtered rather than
  // emptied.
  EXPECT_TRUE(Shown("RecipeButton_麻绳"));
}

TEST_F(BackpackFlowTest, AFullBackpackRefusesToCraftAndKeepsTheMaterials) {
  Give("藤蔓", 3);
  // Fills the backpack exactly: 3 vines plus MAX - 3 stones. Crafting would end at MAX - 2, since
  // 3 vines become 1 rope, yet it is refused: the room must exist before the materials are taken.
  Give("石块", ItemStorage::MAX_BACKPACK_CAPACITY - 3);
  OpenBackpack();
  Do("click OpenCraftingButton");
  Do("click RecipeButton_麻绳");
  Do("click CraftButton");
  EXPECT_TRUE(Said("背包空间不足，无法制作"));
  EXPECT_EQ(Count("藤蔓"), 3);
  EXPECT_EQ(Count("麻绳"), 0);
  EXPECT_EQ(ItemStorage::Instance()->GetTotalItemCount(), ItemStorage::MAX_BACKPACK_CAPACITY);

  // Discarding one stone makes room.
  Do("click ItemButton_90032_石块");
  Do("click DiscardButton");
  Do("click OpenCraftingButton");
  Do("click RecipeButton_麻绳");
  Do("click CraftButton");
  EXPECT_EQ(Count("麻绳"), 1);
  EXPECT_EQ(Count("藤蔓"), 0);
  // The vines are used up: the recipe leaves the list and its details close.
  Do("frames 1");
  EXPECT_FALSE(Shown("RecipeButton_麻绳"));
  EXPECT_FALSE(Shown("CraftingDetail"));
}

TEST_F(BackpackFlowTest, BackButtonReturnsHome) {
  OpenBackpack();
  Do("click BackButton");
  // The scene name is checked only after the switch has had frames to finish.
  Do("frames 2");
  Do("expect-scene SampleScene");
}

}  // namespace
