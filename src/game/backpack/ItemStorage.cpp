/*
 * Loads the item catalogue from JSON and keeps the player's stacks. Catalogue text goes through
 * ReadItemTable, which turns each row into a record with ReadSimple, and LoadAllItemDataToCache
 * files the records by id; the getters load it on first use if Awake has not. The backpack rests
 * on three members that must change together: slots_ holds the stacks by place, index_ maps an
 * owned id to its place, and freeSlots_ lists the emptied places. The counting methods go through
 * index_, so they never meet an empty place.
 */
#include "game/backpack/ItemStorage.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

// Built once, on the first call, and shared from then on. Each line ties a JSON key to the member
// it fills, so a new ItemData field needs a line here to be read from the table.
const TableShape<ItemStorage::ItemData>& ItemTableShape() {
  static const TableShape<ItemStorage::ItemData> shape{
      "Item.json",
      false,
      {
          {"ID", &ItemStorage::ItemData::ID},
          {"ItemName", &ItemStorage::ItemData::ItemName},
          {"ItemCategories", &ItemStorage::ItemData::ItemCategories},
          {"Rarity", &ItemStorage::ItemData::Rarity},
          {"ItemDescription", &ItemStorage::ItemData::ItemDescription},
          {"ItemEffect", &ItemStorage::ItemData::ItemEffect},
          {"FoodVit", &ItemStorage::ItemData::FoodVit},
          {"FoodRes", &ItemStorage::ItemData::FoodRes},
          {"FoodMny", &ItemStorage::ItemData::FoodMny},
          {"FoodSan", &ItemStorage::ItemData::FoodSan},
          {"FoodHp", &ItemStorage::ItemData::FoodHp},
          {"FoodAtk", &ItemStorage::ItemData::FoodAtk},
          {"FoodDef", &ItemStorage::ItemData::FoodDef},
          {"FoodSpd", &ItemStorage::ItemData::FoodSpd},
          {"FoodProbability", &ItemStorage::ItemData::FoodProbability},
          {"FoodDuration", &ItemStorage::ItemData::FoodDuration},
          {"FoodInterval", &ItemStorage::ItemData::FoodInterval},
          {"FoodReplyVit", &ItemStorage::ItemData::FoodReplyVit},
          {"FoodReplyMny", &ItemStorage::ItemData::FoodReplyMny},
          {"FoodReplySan", &ItemStorage::ItemData::FoodReplySan},
          {"OtherValues", &ItemStorage::ItemData::OtherValues},
      },
      {.unique = {"ID", "ItemName"}, .oneOf = {{"ItemCategories", {"食物", "药物", "杂物"}}}},
  };
  return shape;
}

// Returns false and leaves out untouched when the row is not an object. The range checks work on
// the values Read has just stored, so they have to follow it.
bool ReadSimple(const engine::json::Json& json, ItemStorage::ItemData& out) {
  if (!json.is_object()) return false;
  using engine::json::Get;
  ItemTableShape().Read(json, out);
  // A food effect lasts at most 10000 hours with its interval in minutes; amounts within a
  // million either way, fractions within 100 either way.
  using engine::json::TableScope;
  TableScope::Hold(out.FoodDuration, 0, 10000, "FoodDuration");
  TableScope::Hold(out.FoodInterval, 0, 10000, "FoodInterval");
  // The first element sets the pair type for the whole list, so all pointers in one list must have
  // the same type: int fields here, float fields in the next loop.
  for (auto [value, key] : {std::pair{&out.FoodVit, "FoodVit"},
                            {&out.FoodRes, "FoodRes"},
                            {&out.FoodMny, "FoodMny"},
                            {&out.FoodSan, "FoodSan"},
                            {&out.FoodReplyVit, "FoodReplyVit"},
                            {&out.FoodReplyMny, "FoodReplyMny"},
                            {&out.FoodReplySan, "FoodReplySan"}})
    TableScope::Hold(*value, -1000000, 1000000, key);
  for (auto [value, key] : {std::pair{&out.FoodHp, "FoodHp"},
                            {&out.FoodAtk, "FoodAtk"},
                            {&out.FoodDef, "FoodDef"},
                            {&out.FoodSpd, "FoodSpd"},
                            {&out.FoodProbability, "FoodProbability"},
                            {&out.OtherValues, "OtherValues"}})
    TableScope::Hold(*value, -100.0f, 100.0f, key);
  return true;
}

std::optional<ItemStorage::ItemDataArray> ItemStorage::ReadItemTable(const std::string& text) {
  // Wrapping gives the parser an object at the root: [] becomes {"items":[]}. Empty text becomes
  // {"items":}, which does not parse and ends in the error branch.
  std::string wrapped = "{\"items\":" + text + "}";
  std::string error;
  auto root = engine::json::Parse(wrapped, &error);
  if (!root) {
    engine::json::ReportUnreadable("Item.json", "不是有效的JSON（" + error + "）");
    return std::nullopt;
  }
  const engine::json::Json* items = engine::json::Field(*root, "items");
  if (!items || !items->is_array()) {
    engine::json::ReportUnreadable("Item.json", "不是JSON数组");
    return std::nullopt;
  }
  ItemDataArray out;
  out.items.reserve(items->size());
  engine::json::ForEachRow("Item.json", *items, [&](const engine::json::Json& row) {
    ItemData record;
    ReadSimple(row, record);
    out.items.push_back(std::move(record));
  });
  return out;
}

void ItemStorage::Awake() {
  single::Awake();
  // A copy that is not the registered instance stops here and does not read the table.
  if (!IsRegistered()) return;
  LoadAllItemDataToCache();
}

void ItemStorage::LoadAllItemDataToCache() {
  itemDataCache.clear();
  catalogueOrder_.clear();
  // Set before the file is read, so a missing or unreadable table leaves an empty catalogue that
  // GetItemDataById and GetAllItemDataCache do not try to load again.
  catalogueLoaded_ = true;
  auto text = engine::Resources::LoadText("Item");
  if (!text) {
    engine::Log::Error("找不到 Resources/Item.json 文件！");
    return;
  }
  auto table = ReadItemTable(*text);
  if (!table) return;
  for (ItemData& record : table->items) {
    int id = record.ID;
    // The first row with an id wins and later ones are dropped, so catalogueOrder_ names each id
    // once: rows 5, 3, 5 give the order 5, 3.
    if (itemDataCache.emplace(id, std::move(record)).second) catalogueOrder_.push_back(id);
  }
  engine::Log::Info("物品数据缓存加载完成，共 " + std::to_string(itemDataCache.size()) + " 个物品");
}

std::string ItemStorage::QuantityText(int quantity) {
  std::string text = "x";
  text += std::to_string(quantity);
  return text;
}

// Hands out a copy, so changing the result does not touch the catalogue.
std::optional<ItemStorage::ItemData> ItemStorage::GetItemDataById(int itemId) {
  if (!catalogueLoaded_) LoadAllItemDataToCache();
  auto it = itemDataCache.find(itemId);
  if (it == itemDataCache.end()) return std::nullopt;
  return it->second;
}

const std::unordered_map<int, ItemStorage::ItemData>& ItemStorage::GetAllItemDataCache() {
  if (!catalogueLoaded_) LoadAllItemDataToCache();
  return itemDataCache;
}

int ItemStorage::GetItemIdByName(const std::string& itemName) {
  if (!itemNameToIdCache) {
    // This clears and refills itemDataCache even if it was loaded before, so references to its
    // records do not survive the first name lookup.
    LoadAllItemDataToCache();
    itemNameToIdCache.emplace();
    // Walks the ids in file order because the map has no fixed order; with emplace, the first row
    // in the file wins a shared name. at() finds every id, as catalogueOrder_ holds only ids that
    // went into the cache.
    for (int id : catalogueOrder_) itemNameToIdCache->emplace(itemDataCache.at(id).ItemName, id);
  }
  auto it = itemNameToIdCache->find(itemName);
  return it == itemNameToIdCache->end() ? -1 : it->second;
}

bool ItemStorage::CanAddItem(int itemId, int quantity) const {
  if (quantity <= 0) return false;
  // Widened to long long so that a huge quantity cannot overflow the sum. With 90 items held, 9
  // more fit (99) and 10 do not.
  if (static_cast<long long>(GetTotalItemCount()) + quantity > MAX_BACKPACK_CAPACITY) return false;
  if (HasItem(itemId) && static_cast<long long>(GetItemCount(itemId)) + quantity > MAX_SINGLE_ITEM_QUANTITY)
    return false;
  return true;
}

bool ItemStorage::HasItem(int itemId) const { return index_.count(itemId) > 0; }

int ItemStorage::GetItemCount(int itemId) const {
  auto it = index_.find(itemId);
  return it == index_.end() ? 0 : slots_[it->second].second->quantity;
}

int ItemStorage::GetTotalItemCount() const {
  int total = 0;
  for (const auto& [id, slot] : index_) total += slots_[slot].second->quantity;
  return total;
}

int ItemStorage::GetItemTypesCount() const { return static_cast<int>(index_.size()); }

ItemStorage::ItemList ItemStorage::GetAllItems() const {
  ItemList out;
  out.reserve(index_.size());
  // Skips emptied places and keeps the order of the rest. The pointers are shared with the
  // backpack: a quantity changed through the list changes the stack, and an entry removed later
  // stays alive as long as the list holds it.
  for (const auto& entry : slots_)
    if (entry.second) out.push_back(entry);
  return out;
}

// Cuts the request twice, first to the room in the stack and then to the room in the backpack.
// With 95 items in all, 20 of them this one, a request for 10 passes the stack limit (979 left)
// but is cut to 4 by the total, and 4 is returned.
int ItemStorage::AddItem(const std::optional<ItemData>& itemData, int quantity) {
  if (!itemData || quantity <= 0) {
    engine::Log::Warning("添加物品失败：物品数据为空或数量无效");
    return 0;
  }
  const std::string& name = itemData->ItemName;
  const int id = itemData->ID;
  engine::Log::Info("添加物品调用: " + name + ", ID:" + std::to_string(id) + ", 数量:" + std::to_string(quantity));
  // 0 is also the default of ItemData::ID, so a record whose ID was never filled in ends up here.
  if (id == 0) {
    engine::Log::Error("物品ID为0！物品名称: " + name + "，请检查Item.json文件");
    return 0;
  }
  int freeRoom = MAX_BACKPACK_CAPACITY - GetTotalItemCount();
  if (freeRoom <= 0) {
    engine::Log::Warning("添加物品失败：背包已达最大容量(" + std::to_string(MAX_BACKPACK_CAPACITY) + ")");
    return 0;
  }
  auto owned = index_.find(id);
  if (owned != index_.end()) {
    int have = slots_[owned->second].second->quantity;
    int room = MAX_SINGLE_ITEM_QUANTITY - have;
    if (room <= 0) {
      engine::Log::Warning("添加物品失败：" + name + "已达单个物品上限(" + std::to_string(MAX_SINGLE_ITEM_QUANTITY) +
                           ")");
      return 0;
    }
    quantity = std::min(quantity, room);
    engine::Log::Info("物品" + name + "已存在，当前数量:" + std::to_string(have) +
                      "，可添加:" + std::to_string(quantity));
  }
  int n = std::min(quantity, freeRoom);
  if (owned != index_.end()) {
    // Only the quantity grows; the stack keeps the record it was first added with.
    ItemInfo& info = *slots_[owned->second].second;
    info.quantity += n;
    engine::Log::Info("添加" + std::to_string(n) + "个" + name + " (ID:" + std::to_string(id) + ")，现总数量：" +
                      std::to_string(info.quantity));
  } else {
    auto entry = std::make_pair(id, std::make_shared<ItemInfo>(*itemData, n));
    size_t slot;
    // Takes the place emptied last. After removing A and then C from A, B, C, a new D goes to C's
    // place and the next new id to A's.
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
      slots_[slot] = std::move(entry);
    } else {
      slot = slots_.size();
      slots_.push_back(std::move(entry));
    }
    index_[id] = slot;
    engine::Log::Info("新增物品: " + name + " (ID:" + std::to_string(id) + ")，数量：" + std::to_string(n));
  }
  return n;
}

int ItemStorage::RemoveItem(int itemId, int quantity) {
  auto owned = index_.find(itemId);
  if (owned == index_.end()) {
    engine::Log::Warning("移除物品失败：物品不存在");
    return 0;
  }
  if (quantity <= 0) {
    engine::Log::Warning("移除物品失败：数量无效");
    return 0;
  }
  size_t slot = owned->second;
  ItemInfo& info = *slots_[slot].second;
  // Copied, because clearing the place below can destroy the ItemInfo while the log line still
  // needs the name.
  const std::string name = info.data.ItemName;
  // Strictly less, so a request for exactly the owned amount empties the place and no stack of 0
  // is left behind.
  if (quantity < info.quantity) {
    info.quantity -= quantity;
    engine::Log::Info("成功移除" + std::to_string(quantity) + "个" + name + "，剩余：" + std::to_string(info.quantity));
    return quantity;
  }
  int had = info.quantity;
  // The place is emptied and not erased from the vector: erasing would shift the later stacks and
  // make their positions in index_ wrong.
  slots_[slot] = {0, nullptr};
  freeSlots_.push_back(slot);
  index_.erase(owned);
  engine::Log::Info("成功移除" + name + "所有数量(" + std::to_string(had) + ")");
  return had;
}

// Empties the backpack and leaves the catalogue loaded. All three members go together: a place
// left in freeSlots_ would make the next AddItem write past the end of the cleared slots_.
void ItemStorage::ClearObtainedItems() {
  engine::Log::Info("[ItemStorage] ClearObtainedItems 被调用，调用堆栈：\n(当前平台不提供调用堆栈)");
  slots_.clear();
  freeSlots_.clear();
  index_.clear();
}

}  // namespace game
