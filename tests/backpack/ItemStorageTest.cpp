/*
 * Checks the item catalogue and the backpack built on it, using a small table in place of the real
 * one. Adding and removing return the number of items actually moved, so most checks compare that
 * number with the request and then look at the counts or the entry order. The fixture installs the
 * table before it asks for the store, and Order exposes which place an entry occupies.
 */
#include <gtest/gtest.h>

#include "support/StateFixture.h"

namespace {

using game::ItemStorage;

// The table holds deliberate irregularities: ID 1 appears twice, two IDs share the name 木材, and
// the last row spells its name key in lower case.
constexpr const char* kItems = R"([
  {"ID": 1, "ItemName": "野莓", "ItemCategories": "食物", "FoodRes": 8, "FoodHp": 0.5},
  {"ID": 2, "ItemName": "木材", "ItemCategories": "杂物"},
  {"ID": 1, "ItemName": "重复", "ItemCategories": "食物"},
  {"ID": 3, "ItemName": "木材"},
  {"ID": 4, "itemname": "小写键"}
])";

class ItemStorageTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    engine::Resources::SetOverride("Item", kItems);
    store = ItemStorage::Instance();
  }
  // Dereferences the lookup unchecked, so it suits only IDs in the catalogue. It returns a copy,
  // which a test may alter freely.
  ItemStorage::ItemData Data(int id) { return *store->GetItemDataById(id); }
  std::vector<int> Order() {
    std::vector<int> ids;
    for (const auto& [id, info] : store->GetAllItems()) ids.push_back(id);
    return ids;
  }
  ItemStorage* store = nullptr;
};

TEST_F(ItemStorageTest, CatalogueReadsExactKeysAndFirstRowWins) {
  EXPECT_EQ(Data(1).ItemName, "野莓");
  EXPECT_EQ(Data(1).FoodRes, 8);
  EXPECT_FLOAT_EQ(Data(1).FoodHp, 0.5f);
  EXPECT_EQ(Data(4).ItemName, "");  // keys must match the field names exactly
  EXPECT_FALSE(store->GetItemDataById(99));
  EXPECT_EQ(store->GetItemIdByName("木材"), 2);
  // The second row with ID 1 was dropped whole, so its name cannot be found either.
  EXPECT_EQ(store->GetItemIdByName("重复"), -1);
  EXPECT_EQ(store->GetItemIdByName("没有"), -1);
}

TEST_F(ItemStorageTest, AddReportsHowManyFitted) {
  EXPECT_EQ(store->AddItem(Data(1), 95), 95);
  // CanAddItem is all or nothing: 95 + 10 exceeds 99, so it refuses, although AddItem would still
  // take 4.
  EXPECT_FALSE(store->CanAddItem(2, 10));
  EXPECT_TRUE(store->CanAddItem(2, 4));
  EXPECT_EQ(store->AddItem(Data(2), 10), 4);  // cut to the room left
  EXPECT_EQ(store->GetTotalItemCount(), 99);
  engine::LogCapture log;
  EXPECT_EQ(store->AddItem(Data(2), 1), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "添加物品失败：背包已达最大容量(99)"));
  EXPECT_EQ(store->AddItem(std::nullopt, 1), 0);
  EXPECT_EQ(store->AddItem(Data(2), 0), 0);
  EXPECT_FALSE(store->CanAddItem(2, 0));
  ItemStorage::ItemData zero = Data(2);
  zero.ID = 0;
  // Frees one place, so the zero ID and not a full backpack is what refuses the next add.
  store->RemoveItem(1, 1);
  EXPECT_EQ(store->AddItem(zero, 1), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "物品ID为0！物品名称: 木材，请检查Item.json文件"));
}

TEST_F(ItemStorageTest, AStackBeyondTheBackpackTakesNoMore) {
  // 999 of one id cannot fit in 99 places: a stack raised by hand blocks every further add.
  store->AddItem(Data(1), 1);
  store->GetAllItems()[0].second->quantity = 998;
  EXPECT_FALSE(store->CanAddItem(1, 1));
  EXPECT_EQ(store->AddItem(Data(1), 5), 0);
  EXPECT_EQ(store->GetItemCount(1), 998);
  // The remaining capacity is not clamped at zero; here it is -899.
  EXPECT_EQ(store->GetRemainingCapacity(), 99 - 998);
}

TEST_F(ItemStorageTest, RemoveReportsHowManyWentAndFreesThePlace) {
  store->AddItem(Data(1), 3);
  store->AddItem(Data(2), 2);
  store->AddItem(Data(3), 1);
  EXPECT_EQ(store->RemoveItem(1, 10), 3);  // more than owned takes the whole stack
  EXPECT_FALSE(store->HasItem(1));
  EXPECT_EQ(store->RemoveItem(1, 1), 0);
  EXPECT_EQ(store->RemoveItem(2, 0), 0);
  EXPECT_EQ(store->RemoveItem(2, 1), 1);
  EXPECT_EQ(store->GetItemCount(2), 1);
  store->AddItem(Data(4), 1);  // takes the place of the removed entry
  // The entries stood as 1, 2, 3; removing 1 left the first place open, and 4 moved into it.
  EXPECT_EQ(Order(), (std::vector<int>{4, 2, 3}));
  store->RemoveItem(2, 1);
  store->RemoveItem(3, 1);
  store->AddItem(Data(1), 1);  // the place freed last is reused first
  EXPECT_EQ(Order(), (std::vector<int>{4, 1}));
  EXPECT_EQ(store->GetItemTypesCount(), 2);
  store->ClearObtainedItems();
  EXPECT_TRUE(store->IsEmpty());
  store->AddItem(Data(2), 1);
  EXPECT_EQ(Order(), std::vector<int>{2});
}

TEST_F(ItemStorageTest, OwnedEntriesKeepTheirRecordAcrossReload) {
  store->AddItem(Data(1), 2);
  engine::Resources::SetOverride("Item", R"([{"ID": 1, "ItemName": "新野莓"}])");
  EXPECT_EQ(store->GetItemIdByName("新野莓"), 1);  // the first name lookup reloads the catalogue
  // An owned entry holds the record it was added with, so a reload changes later lookups but not
  // items already in the backpack.
  EXPECT_EQ(store->GetAllItems()[0].second->data.ItemName, "野莓");
  EXPECT_EQ(Data(1).ItemName, "新野莓");
}

}  // namespace
