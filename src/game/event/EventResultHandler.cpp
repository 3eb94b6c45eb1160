/*
 * Reads item names and battle words out of an event's result text, grants the items and reports
 * the outcome. FindBrackets feeds the item parsing, the enemy lookup and the rewritten message
 * alike, so a change to it moves all three. ProcessEventResult runs the sequence: build the
 * message, parse the gains, look for a fight, then add each gain to the given store and keep those
 * that went in. Item records by name come from a separate cache filled on first use.
 */
#include "game/event/EventResultHandler.h"

#include <climits>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/TextScan.h"
#include "game/json/JsonHelper2.h"

namespace game {

namespace {

constexpr std::string_view kTimes = "\xC3\x97";  // "×"
constexpr std::string_view kPounce = "扑来";
constexpr std::string_view kWideComma = "，";

// One innermost bracket pair "[...]" with a non-empty inside and no bracket in it.
struct Bracket {
  size_t open;   // position of '['
  size_t close;  // position of ']'
  std::string_view inner;
};

// The views point into text, so text must outlive the result. An inner '[' restarts the search:
// "[a[b]c]" yields just "b". Neither bracket can occur inside a multi-byte UTF-8 character, so a
// search by bytes is enough.
std::vector<Bracket> FindBrackets(std::string_view text) {
  std::vector<Bracket> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '[') continue;
    size_t j = text.find_first_of("[]", i + 1);
    if (j == std::string_view::npos) break;
    if (text[j] == ']' && j > i + 1) out.push_back({i, j, text.substr(i + 1, j - i - 1)});
    i = j - 1;  // the next '[' can be at j at the earliest
  }
  return out;
}

// The quantity form inside brackets: a name, then "×", "x" or "X", then ASCII digits to the end.
struct QuantityForm {
  std::string_view name;
  std::string_view digits;
};
// Reads from the end back: for "野莓×12" the digits are "12", the marker is the two bytes of "×" and
// the name is "野莓". "野莓" has no digits, "12" has no marker and "x3" has no name, so each of these
// yields nothing.
std::optional<QuantityForm> SplitQuantity(std::string_view inner) {
  size_t digitsStart = inner.size();
  while (digitsStart > 0 && inner[digitsStart - 1] >= '0' && inner[digitsStart - 1] <= '9') --digitsStart;
  if (digitsStart == inner.size()) return std::nullopt;
  size_t markerStart;
  if (digitsStart >= 1 && (inner[digitsStart - 1] == 'x' || inner[digitsStart - 1] == 'X'))
    markerStart = digitsStart - 1;
  else if (digitsStart >= kTimes.size() && inner.substr(digitsStart - kTimes.size(), kTimes.size()) == kTimes)
    markerStart = digitsStart - kTimes.size();
  else
    return std::nullopt;
  if (markerStart == 0) return std::nullopt;  // the name needs at least one character
  return QuantityForm{inner.substr(0, markerStart), inner.substr(digitsStart)};
}

std::optional<int> ParseInt32(std::string_view digits) {
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Tested after each digit, so value is at most INT_MAX before the next step and the long long
    // cannot overflow, however many digits follow: "2147483648" is refused at its last digit.
    if (value > INT_MAX) return std::nullopt;
  }
  return static_cast<int>(value);
}

bool FollowedByTimesOrX(std::string_view text, size_t after) {
  if (after >= text.size()) return false;
  if (text[after] == 'x') return true;
  return text.substr(after, kTimes.size()) == kTimes;
}

// pos must lie inside the text; ExtractEnemyName tests that before each call.
bool IsComma(std::string_view text, size_t pos) {
  return text[pos] == ',' || text.substr(pos, kWideComma.size()) == kWideComma;
}

bool HasGain(const std::vector<EventResultHandler::ItemGain>& gains, const std::string& name) {
  for (const auto& gain : gains)
    if (gain.itemName == name) return true;
  return false;
}

}  // namespace

void EventResultHandler::Start() { itemStorage = single<ItemStorage>::Instance(); }

EventResultHandler::EventResult EventResultHandler::ProcessEventResult(const std::string& resultText,
                                                                       ItemStorage* store) {
  EventResult result;
  result.message = ShownText(resultText);
  if (resultText.empty()) return result;

  ParseItemGains(resultText, result);
  // The words alone ask for the fight: with "进入战斗" and no name to find, shouldEnterBattle is true
  // and enemyToFight stays empty.
  if (resultText.find("进入战斗") != std::string::npos || resultText.find(kPounce) != std::string::npos) {
    result.shouldEnterBattle = true;
    result.enemyToFight = ExtractEnemyName(resultText).value_or("");
  }

  std::vector<ItemGain> granted;
  std::string noRoomNote;
  // A bracketed enemy name is parsed as a gain too; it drops out here when the store has no item
  // ID for it. Lack of room is the one failure that reaches the message.
  for (const auto& gain : result.itemsGained) {
    bool noRoom = false;
    if (AddItemToInventory(gain, store, &noRoom)) {
      granted.push_back(gain);
    } else if (noRoom) {
      if (!noRoomNote.empty()) noRoomNote += "、";
      noRoomNote += gain.itemName + " (背包已满，无法获取)";
    }
  }
  result.itemsGained = std::move(granted);
  if (!noRoomNote.empty()) result.message += "\n" + noRoomNote;
  return result;
}

// Appends to result.itemsGained without clearing it. Gains of the quantity form come first
// wherever they stand: "[野莓][骨头×2]" gives 骨头 2, then 野莓 1.
void EventResultHandler::ParseItemGains(const std::string& text, EventResult& result) {
  std::vector<Bracket> brackets = FindBrackets(text);
  for (const auto& bracket : brackets) {
    auto form = SplitQuantity(bracket.inner);
    if (!form) continue;
    std::string name = text::Trim(form->name);
    auto quantity = ParseInt32(form->digits);
    if (!quantity) {
      engine::Log::Warning("物品数量超出范围，已跳过: " + std::string(bracket.inner));
      continue;
    }
    result.itemsGained.push_back({name, *quantity});
    engine::Log::Info("解析到物品: " + name + " x" + std::to_string(*quantity));
  }
  for (const auto& bracket : brackets) {
    // A quantity form was read (or, too large, refused) by the first pass: its whole inside is no
    // item name.
    if (SplitQuantity(bracket.inner) || FollowedByTimesOrX(text, bracket.close + 1)) continue;
    std::string name = text::Trim(bracket.inner);
    // HasGain keeps a plain bracket from adding to a name already listed: "[野莓×2][野莓]" stays at 2,
    // whereas "[野莓×2][野莓×1]" gives two entries.
    if (name.empty() || name == "无" || name == "null" || HasGain(result.itemsGained, name)) continue;
    result.itemsGained.push_back({name, 1});
    engine::Log::Info("解析到物品(默认数量1): " + name);
  }
}

std::vector<std::string> EventResultHandler::GrantedItemNames(const std::string& text) {
  EventResult result;
  ParseItemGains(text, result);
  std::vector<std::string> names;
  for (const auto& gain : result.itemsGained) names.push_back(gain.itemName);
  return names;
}

// Copies the text in stretches around each rewritten bracket: "得到[骨头×2]。" becomes "得到骨头 x2。",
// without the brackets. Plain names, blank names and counts too large for ParseInt32 stay as
// written, since copied does not move past them.
std::string EventResultHandler::ShownText(const std::string& text) {
  std::string shown;
  size_t copied = 0;
  for (const auto& bracket : FindBrackets(text)) {
    auto form = SplitQuantity(bracket.inner);
    if (!form || !ParseInt32(form->digits)) continue;
    std::string name = text::Trim(form->name);
    if (name.empty()) continue;
    shown.append(text, copied, bracket.open - copied);
    shown += name + " x" + std::string(form->digits);
    copied = bracket.close + 1;
  }
  shown.append(text, copied, std::string::npos);
  return shown;
}

std::optional<std::string> EventResultHandler::ExtractEnemyName(const std::string& text) {
  std::vector<Bracket> brackets = FindBrackets(text);
  if (!brackets.empty()) {
    std::string name(brackets.front().inner);
    engine::Log::Info("解析到敌人: " + name);
    return name;
  }
  // The words before "扑来": from the leftmost start that reaches "扑来" without crossing a comma.
  std::string_view view = text;
  // For "草丛里，野狼扑来" each start before the comma runs into it and gives up; the start at 野 reaches
  // "扑来" and returns "野狼". The steps are whole characters, so no name begins or ends inside one.
  for (size_t start = 0; start < view.size(); start += text::DecodeAt(view, start).length) {
    if (IsComma(view, start)) continue;
    size_t pos = start + text::DecodeAt(view, start).length;  // at least one character
    while (pos < view.size()) {
      if (view.substr(pos, kPounce.size()) == kPounce) return std::string(view.substr(start, pos - start));
      if (IsComma(view, pos)) break;
      pos += text::DecodeAt(view, pos).length;
    }
  }
  return std::nullopt;
}

bool EventResultHandler::AddItemToInventory(const ItemGain& gain, ItemStorage* store, bool* noRoom) {
  if (noRoom) *noRoom = false;
  if (!store) {
    engine::Log::Error("ItemStorage未找到！");
    return false;
  }
  int id = store->GetItemIdByName(gain.itemName);
  if (id == -1) {
    engine::Log::Error("未找到物品名称对应的ID: " + gain.itemName);
    return false;
  }
  std::optional<ItemStorage::ItemData> record = store->GetItemDataById(id);
  if (!record) {
    engine::Log::Error("未找到物品数据: " + gain.itemName + " (ID:" + std::to_string(id) + ")");
    return false;
  }
  // All or nothing, so the result never claims items the backpack had no room for.
  if (!store->CanAddItem(id, gain.quantity)) {
    // A refused quantity of zero leaves no note for the player, since nothing was missing.
    if (noRoom) *noRoom = gain.quantity > 0;
    engine::Log::Warning("背包已满，无法添加 " + gain.itemName + " x" + std::to_string(gain.quantity));
    return false;
  }
  return store->AddItem(record, gain.quantity) == gain.quantity;
}

// The pointer leads into the cache: further lookups leave it valid, a new call of
// LoadItemNameCache does not.
const ItemStorage::ItemData* EventResultHandler::GetItemDataByName(const std::string& itemName) {
  if (!itemNameCache) LoadItemNameCache();
  auto found = itemNameCache->find(itemName);
  return found == itemNameCache->end() ? nullptr : &found->second;
}

void EventResultHandler::LoadItemNameCache() {
  // Engages the cache before the read, dropping an earlier one. If the file is missing, the empty
  // cache remains and GetItemDataByName returns null without reading again.
  itemNameCache.emplace();
  auto text = engine::Resources::LoadText("Item");
  if (!text) {
    engine::Log::Error("找不到 Resources/Item.json 文件！");
    return;
  }
  engine::json::TableScope scope("Item.json");
  // try_emplace keeps the first row of a repeated name.
  if (auto rows = JsonHelper2::FromJson<ItemStorage::ItemData>(*text))
    for (auto& row : *rows) itemNameCache->try_emplace(row.ItemName, row);
  engine::Log::Info("物品名称缓存加载完成，共 " + std::to_string(itemNameCache->size()) + " 个物品");
}

}  // namespace game
