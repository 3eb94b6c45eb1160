/*
 * Runs backpack use and discard against the real item store, player record and message log, then
 * checks all three for what changed. Most tests stock the store, select an item id and use it as
 * the page would; tests that need exact effect values hand a built item straight to the effect
 * method, which leaves the stock alone. Items meant for the next battle pass into a static queue
 * that outlives a single test, so it is emptied before and after each one. Chance effects are
 * pinned by scripting the next random draw just before the use.
 */
#include <gtest/gtest.h>

#include "game/backpack/BackpackButton.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"
#include "support/StateFixture.h"

namespace {

using game::BackpackButton;
using game::ItemStorage;

class BackpackUseTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    game::BattlePreparationManager::ClearPendingEffects();
    // Borrowed pointer: the running instance owns the player, so it is good only until the base
    // teardown.
    player = game::running::Instance()->player.get();
    player->playermaxhp = 200;
    player->playerhp = 100;
    // 45 makes a tenth come to exactly 4.5, which puts the rounding rule to the test.
    player->playeratk = 45;
    player->playerdef = 10;
    player->playerspd = 30;
    buttons = engine::GameObject::Create("BackpackManager")->AddComponent<BackpackButton>();
  }
  void TearDown() override {
    game::BattlePreparationManager::ClearPendingEffects();
    game::CraftingManager::DestroyInstance();
    StateTest::TearDown();
  }
  static ItemStorage* Store() { return ItemStorage::Instance(); }
  // The count must fit in full, or later stock checks would start from a wrong number. A failed
  // ASSERT here leaves only this helper, not the calling test.
  static void Give(int id, int count) { ASSERT_EQ(Store()->AddItem(Store()->GetItemDataById(id), count), count); }
  static std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
  // Searches everything logged so far in the test, so a check that something was not said must
  // come before the step that says it.
  static bool Said(const std::string& part) { return Messages().find(part) != std::string::npos; }
  // Goes through the selection, so the stock is checked and reduced too, unlike a direct call to
  // UseFoodEffect.
  void Use(int id) {
    buttons->SetSelectedItemId(id);
    buttons->UseItem();
  }
  static ItemStorage::ItemData Food(const std::string& name) {
    ItemStorage::ItemData food;
    food.ID = 99001;
    food.ItemName = name;
    food.ItemCategories = "食物";
    return food;
  }

  game::playerattributes* player = nullptr;
  BackpackButton* buttons = nullptr;
};

TEST_F(BackpackUseTest, FoodMessagesNameTheRealGains) {
  auto food = Food("测试餐");
  // A value below 1 is a share of the maximum: 0.25 of 200 heals 50, taking 100 to 150. The 30
  // further down is a flat amount.
  food.FoodHp = 0.25f;
  food.FoodAtk = 0.1f;
  food.FoodRes = 5;
  // Leaves room for 10, so the gain of 5 is not cut short.
  player->playerres = player->playermaxres - 10;
  buttons->UseFoodEffect(food);
  EXPECT_EQ(player->playerhp, 150);
  EXPECT_EQ(player->playeratk, 49);  // round(4.5) = 4, for good
  EXPECT_TRUE(Said("使用了测试餐，生命+50（25%），饥饿值+5，攻击+4")) << Messages();
  // The raw fraction must not leak into the text; the player sees the points gained.
  EXPECT_FALSE(Said("0.1"));

  // Near full health the message says what was really healed.
  player->playerhp = 190;
  auto whole = Food("大餐");
  whole.FoodHp = 30;
  whole.FoodDef = 3;
  buttons->UseFoodEffect(whole);
  EXPECT_EQ(player->playerhp, 200);
  EXPECT_EQ(player->playerdef, 13);
  EXPECT_TRUE(Said("使用了大餐，生命+10，防御+3")) << Messages();

  buttons->UseFoodEffect(Food("白水"));
  EXPECT_TRUE(Said("使用了白水没有任何属性变化。")) << Messages();
}

// A meter that is already full gains nothing, and the message does not claim it did.
TEST_F(BackpackUseTest, FoodAtFullMetersClaimsNoGain) {
  struct Case {
    int vitBelowMax;
    const char* message;
  };
  for (Case c : {Case{0, "使用了饱餐没有任何属性变化。"}, Case{2, "使用了饱餐，体力+2"}}) {
    // The check below compares the whole log, so the first case's message has to go.
    game::Information::Instance()->ClearMessages();
    player->playerhp = player->playermaxhp;
    // With 2 missing, a meal worth 5 gives and reports 2; with 0 missing, stamina drops out of the
    // message.
    player->playervit = player->playermaxvit - c.vitBelowMax;
    player->playersan = player->playermaxsan;
    auto meal = Food("饱餐");
    meal.FoodHp = 0.25f;
    meal.FoodVit = 5;
    meal.FoodSan = 3;
    buttons->UseFoodEffect(meal);
    EXPECT_EQ(player->playervit, player->playermaxvit);
    EXPECT_EQ(Messages(), c.message);
  }
}

TEST_F(BackpackUseTest, FailedFoodChanceStillUsesTheFood) {
  Give(90001, 2);  // 野莓
  auto berry = Store()->GetItemDataById(90001);
  ASSERT_TRUE(berry);
  // The chance holds up to and including the drawn value.
  auto chancy = *berry;
  chancy.FoodProbability = 0.3f;
  int hunger = player->playerres = 10;
  // 0.31 lies just above the chance of 0.3, so the food does nothing.
  engine::Random::Script({0.31});
  buttons->UseFoodEffect(chancy);
  EXPECT_EQ(player->playerres, hunger);
  EXPECT_TRUE(Said("使用了野莓，但似乎没有效果..."));
  engine::Random::Script({0.3});
  buttons->UseFoodEffect(chancy);
  EXPECT_EQ(player->playerres, hunger + berry->FoodRes);

  Use(90001);
  // Two were given and one is left: the direct calls above took nothing from the stock, only this
  // use did.
  EXPECT_EQ(Store()->GetItemCount(90001), 1);
}

TEST_F(BackpackUseTest, FoodOverTimeAndSpecialFoods) {
  Give(90020, 1);  // 野菜汤: 2 hours of stamina
  Give(90173, 1);  // 刹那永恒茶
  Use(90020);
  EXPECT_TRUE(game::running::Instance()->IsFoodEffectRunning());
  EXPECT_TRUE(Said("开始持续效果"));
  Use(90173);
  EXPECT_TRUE(player->isHungerLocked);
  // 12 hours counted in minutes: 12 × 60 = 720.
  EXPECT_EQ(player->hungerLockRemainingMinutes, 720);
  EXPECT_TRUE(Said(" 12小时内饥饿值不再消耗。"));
  EXPECT_EQ(Store()->GetTotalItemCount(), 0);
}

TEST_F(BackpackUseTest, PotionsWaitForBattleMiscItemsForTheNextOne) {
  Give(90126, 1);  // 生命药剂
  Use(90126);
  EXPECT_TRUE(Said("生命药剂 只能在战斗中使用！"));
  EXPECT_EQ(Store()->GetItemCount(90126), 1);

  Give(90151, 2);  // 青叶焚香: special
  Use(90151);
  Use(90151);
  EXPECT_EQ(Store()->GetItemCount(90151), 0);
  EXPECT_TRUE(Said("使用了 青叶焚香，效果将在下一次战斗开始时生效。"));
  // Taking the queue also empties it, so the pending checks below see only what the charm adds.
  auto queue = game::BattlePreparationManager::ConsumeAllPendingEffects();
  EXPECT_EQ(queue.size(), 2u);

  // Not special: only a health fraction or a stat bonus makes it usable.
  auto fraction = Food("护符");
  fraction.ItemCategories = "杂物";
  fraction.FoodHp = 0.2f;
  auto flat = fraction;
  // Same item with 20 as a flat heal instead of a share, which is not enough to make it usable.
  flat.FoodHp = 20;
  Store()->AddItem(fraction, 1);
  buttons->UseMiscItem(flat);
  EXPECT_TRUE(Said("护符 无法使用。"));
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
  buttons->UseMiscItem(fraction);
  EXPECT_TRUE(game::BattlePreparationManager::HasPendingEffect());
  Give(90030, 1);  // 木材: a material
  Use(90030);
  EXPECT_TRUE(Said("木材 无法使用。"));
  EXPECT_EQ(Store()->GetItemCount(90030), 1);
}

TEST_F(BackpackUseTest, OysterSaysWhatItReallyGave) {
  Give(90069, 2);
  engine::Random::Script({0.5});
  Use(90069);
  EXPECT_EQ(Store()->GetItemCount(90070), 1);
  EXPECT_EQ(Store()->GetItemCount(90118), 0);
  EXPECT_TRUE(Said("打开牡蛎，获得牡蛎肉"));
  EXPECT_FALSE(Said("珍珠"));

  // A pearl found with no room for it is not announced as gained.
  Give(90030, ItemStorage::MAX_BACKPACK_CAPACITY - Store()->GetTotalItemCount());
  engine::Random::Script({0.05});
  // The opened oyster frees one place in the full backpack and its meat takes it, leaving none for
  // the pearl.
  Use(90069);
  EXPECT_EQ(Store()->GetItemCount(90069), 0);
  EXPECT_EQ(Store()->GetItemCount(90070), 2);
  EXPECT_EQ(Store()->GetItemCount(90118), 0);
  EXPECT_FALSE(Said("意外获得了珍珠")) << Messages();
  EXPECT_TRUE(Said("没能带走")) << Messages();

  // With room, the pearl is kept.
  Store()->RemoveItem(90030, 5);
  Give(90069, 1);
  engine::Random::Script({0.05});
  Use(90069);
  EXPECT_EQ(Store()->GetItemCount(90118), 1);
  EXPECT_TRUE(Said("打开牡蛎，意外获得了珍珠！"));
}

TEST_F(BackpackUseTest, DiscardOneAndAll) {
  Give(90002, 3);
  buttons->DiscardItem();  // nothing selected: nothing happens
  EXPECT_EQ(Store()->GetItemCount(90002), 3);
  buttons->SetSelectedItemId(90002);
  buttons->DiscardItem();
  EXPECT_EQ(Store()->GetItemCount(90002), 2);
  // Two are left, so the selection stays; discarding the whole stack resets it to -1.
  EXPECT_EQ(buttons->currentSelectedItemId, 90002);
  buttons->DiscardAllItem();
  EXPECT_FALSE(Store()->HasItem(90002));
  EXPECT_EQ(buttons->currentSelectedItemId, -1);
}

}  // namespace
