#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/headless/Runner.h"
#include "support/StateFixture.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"
#include "game/core/sceneont.h"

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
    runner.reset();
    game::CraftingManager::DestroyInstance();
    game::BattlePreparationManager::ClearPendingEffects();
    StateTest::TearDown();
  }
  void Do(const std::string& line) {
    app::CommandResult result = runner->Execute(line);
    ASSERT_TRUE(result.ok) << line << "\n" << result.output;
  }
  void OpenBackpack() {
    Do("scene Backpack Page");
    Do("frames 3");
  }
  static void Give(const std::string& name, int count) {
    ItemStorage* store = ItemStorage::Instance();
    ASSERT_EQ(store->AddItem(store->GetItemDataById(store->GetItemIdByName(name)), count), count) << name;
  }
  static int Count(const std::string& name) {
    ItemStorage* store = ItemStorage::Instance();
    return store->GetItemCount(store->GetItemIdByName(name));
  }
  // An active object of that name is on screen.
  static bool Shown(const std::string& name) {
    for (engine::GameObject* object : app::HeadlessRunner::FindAll(name))
      if (object->activeInHierarchy()) return true;
    return false;
  }
  static std::string TextOf(const std::string& name) {
    for (engine::GameObject* object : app::HeadlessRunner::FindAll(name))
      if (auto* text = object->GetComponent<engine::Text>()) return text->text();
    return "<no " + name + ">";
  }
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
  Do("expect-text ItemEffectText 体力+5 饥饿值+20 2小时内每30分钟体力+2");
  Do("click UseButton");
  EXPECT_EQ(player->playerres, 30);
  EXPECT_EQ(player->playervit, 15);
  EXPECT_TRUE(game::running::Instance()->IsFoodEffectRunning());
  EXPECT_FALSE(Shown("ItemButton_90020_野菜汤"));
  EXPECT_FALSE(Shown("BackpackInformation"));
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

namespace {

// 全部丢弃 asks first, naming the item and the count: Escape and 取消 keep the stack, the answer
// throws it away and the log names what went.
TEST_F(BackpackFlowTest, DiscardingAWholeStackAsksFirstAndTellsWhatWent) {
  Give("木材", 12);
  OpenBackpack();
  Do("click ItemButton_" + std::to_string(ItemStorage::Instance()->GetItemIdByName("木材")) + "_木材");
  Do("click DiscardAllButton");
  EXPECT_TRUE(Shown("DiscardAllPanel"));
  EXPECT_EQ(TextOf("DiscardAllText"), "丢弃全部 木材 x12？\n丢弃的物品无法找回。");
  EXPECT_EQ(Count("木材"), 12);

  Do("key Escape");  // the question closes, the page stays
  EXPECT_FALSE(Shown("DiscardAllPanel"));
  Do("expect-scene Backpack Page");
  Do("click DiscardAllButton");
  Do("click CancelDiscardAllButton");
  EXPECT_FALSE(Shown("DiscardAllPanel"));
  EXPECT_EQ(Count("木材"), 12);
  EXPECT_FALSE(Said("丢弃了"));

  Do("click DiscardAllButton");
  Do("click ConfirmDiscardAllButton");
  EXPECT_EQ(Count("木材"), 0);
  EXPECT_FALSE(Shown("DiscardAllPanel"));
  EXPECT_FALSE(Shown("BackpackInformation"));
  EXPECT_TRUE(Said("丢弃了 木材 x12。"));
  Do("key Escape");  // with no question open the back key leaves the page
  Do("frames 1");
  Do("expect-scene SampleScene");
}

// With nothing to list, the crafting panel says why: the unlit campfire for cooking and the
// recipes nearest to being made with what each still lacks; a listed recipe clears it.
TEST_F(BackpackFlowTest, AnEmptyCraftingListSaysWhyNothingCanBeMade) {
  ItemStorage::Instance()->ClearObtainedItems();
  Give("木材", 2);
  Give("树枝", 3);  // the campfire lacks only its flint
  OpenBackpack();
  Do("click OpenCraftingButton");
  const std::string text = TextOf("NoRecipeText");
  EXPECT_EQ(text.rfind("现在没有可以制作的物品。\n烹饪需要点燃的营火：先在背包里使用营火。\n最接近的配方还缺：\n营火：燧石 x1",
                       0),
            0u)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;  // the three nearest recipes

  game::CraftingManager::Instance()->EnableCooking();
  Give("燧石", 1);
  Do("click CloseCraftingButton");
  Do("click OpenCraftingButton");
  EXPECT_EQ(TextOf("NoRecipeText"), "");
  EXPECT_TRUE(Shown("RecipeButton_营火"));
}

// The clock runs while the page is open: it shows the time, the date and the two meters the clock
// drains, as the home page does.
TEST_F(BackpackFlowTest, ThePageShowsTheRunningClockAndTheMetersItDrains) {
  player->playerres = player->playermaxres = 100;
  player->playersan = player->playermaxsan = 100;
  game::sceneont::Instance();  // the run's clock, made by the home page
  OpenBackpack();
  Do("expect-text daytime 09:00");
  Do("expect-text ymd 生命纪元730年 夏 第10天");
  Do("expect-text res 饥饿值：100/100");
  Do("expect-text san 精神值：100/100");
  Do("wait 30.5");  // 30 game minutes: one drain
  Do("expect-text daytime 09:30");
  EXPECT_LT(player->playerres, 100);
  Do("expect-text res 饥饿值：" + std::to_string(player->playerres) + "/100");
  Do("expect-text san 精神值：" + std::to_string(player->playersan) + "/100");
}

// A food that gives stamina or hunger leads with those two and names every other change after
// them, in the order eating applies them.
TEST_F(BackpackFlowTest, AFoodsEffectNamesEveryChangeAfterStaminaAndHunger) {
  struct Case {
    const char* food;
    const char* effect;
  };
  const Case cases[] = {
      {"毒蘑菇", "饥饿值+4 体力-5 精神值-8"},
      {"蘑菇", "饥饿值+8 精神力+3"},
      {"烤鱼", "体力+8 饥饿值+25 生命+5%"},
      {"肉汤", "体力+10 饥饿值+35 生命+10% 3小时内每60分钟体力+3、精神值+1"},
      {"飘零蒲公英面包", "体力+10 饥饿值+30 采集和探索所需体力、饥饿值减少70%，持续4小时"},
      {"刹那永恒茶", "精神值+10；12小时内饥饿值不再消耗"},  // neither: the table's own text
  };
  for (const Case& c : cases) Give(c.food, 1);
  OpenBackpack();
  ItemStorage* store = ItemStorage::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.food);
    Do("click ItemButton_" + std::to_string(store->GetItemIdByName(c.food)) + "_" + c.food);
    Do(std::string("expect-text ItemEffectText ") + c.effect);
  }
}

}  // namespace
