#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "game/core/single.h"
#include "game/json/TableShape.h"

namespace game {

// The player's backpack and the item catalogue in one. The catalogue comes from "Item"; the
// backpack holds at most 99 items in all and 999 of one id, and lists its entries in the order
// they came in, a new id taking the place of the entry removed last. Lives across scene loads
// until the save game's teardown; the next use starts an empty backpack.
class ItemStorage : public single<ItemStorage> {
 public:
  // One row of the item table.
  struct ItemData {
    int ID = 0;
    std::string ItemName;
    std::string ItemCategories;
    int Rarity = 0;
    std::string ItemDescription;
    std::string ItemEffect;
    int FoodVit = 0;
    int FoodRes = 0;
    int FoodMny = 0;
    int FoodSan = 0;
    float FoodHp = 0;
    float FoodAtk = 0;
    float FoodDef = 0;
    float FoodSpd = 0;
    float FoodProbability = 0;
    int FoodDuration = 0;
    int FoodInterval = 0;
    int FoodReplyVit = 0;
    int FoodReplyMny = 0;
    int FoodReplySan = 0;
    float OtherValues = 0;
  };

  // An owned stack: the catalogue record it was added with and how many.
  struct ItemInfo {
    ItemInfo(ItemData itemData, int count) : data(std::move(itemData)), quantity(count) {}
    ItemData data;
    int quantity = 0;
  };

  // The wrapper through which the table is read.
  struct ItemDataArray {
    std::vector<ItemData> items;
  };

  // Owned entries in backpack order; the entries are the backpack's own.
  using ItemList = std::vector<std::pair<int, std::shared_ptr<ItemInfo>>>;

  static constexpr int MAX_BACKPACK_CAPACITY = 99;
  static constexpr int MAX_SINGLE_ITEM_QUANTITY = 999;

  // Adds as many as fit (up to `quantity`) and returns how many were added: 0 when nothing was,
  // less than asked when the backpack or the stack filled up. Ask CanAddItem for all or nothing.
  int AddItem(const std::optional<ItemData>& itemData, int quantity);
  // Removes up to `quantity` and returns how many were removed (0 when nothing was); asking for
  // more than is owned removes the whole stack.
  int RemoveItem(int itemId, int quantity);
  // Room for all of them, without looking at the catalogue.
  bool CanAddItem(int itemId, int quantity) const;
  bool HasItem(int itemId) const;
  int GetItemCount(int itemId) const;
  int GetTotalItemCount() const;
  int GetItemTypesCount() const;
  ItemList GetAllItems() const;
  void ClearObtainedItems();
  // A stack's quantity as the item lists show it: "x3".
  static std::string QuantityText(int quantity);
  // The catalogue record of an id (the catalogue is loaded first if needed).
  std::optional<ItemData> GetItemDataById(int itemId);
  void LoadAllItemDataToCache();
  // The id of an item name, -1 when there is none.
  int GetItemIdByName(const std::string& itemName);
  int GetRemainingCapacity() const { return MAX_BACKPACK_CAPACITY - GetTotalItemCount(); }
  bool IsEmpty() const { return index_.empty(); }
  std::pair<int, int> GetCapacityConfig() const { return {MAX_BACKPACK_CAPACITY, MAX_SINGLE_ITEM_QUANTITY}; }
  const std::unordered_map<int, ItemData>& GetAllItemDataCache();

  // Reads the "Item" text through its wrapper; nothing when it is not an array.
  static std::optional<ItemDataArray> ReadItemTable(const std::string& text);

 protected:
  void Awake() override;

 private:
  bool catalogueLoaded_ = false;
  std::optional<std::unordered_map<std::string, int>> itemNameToIdCache;
  std::unordered_map<int, ItemData> itemDataCache;
  std::vector<int> catalogueOrder_;  // ids in file order

  // The backpack: places in order, freed places reused last-freed first.
  std::vector<std::pair<int, std::shared_ptr<ItemInfo>>> slots_;
  std::vector<size_t> freeSlots_;
  std::unordered_map<int, size_t> index_;
};

bool ReadSimple(const engine::json::Json& json, ItemStorage::ItemData& out);
// The item table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<ItemStorage::ItemData>& ItemTableShape();

}  // namespace game
