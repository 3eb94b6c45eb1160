/*
 * Answers which items can turn up for an environment, a season and a way of acquiring them, and
 * draws random picks from that list. The first query loads two tables: the exploration rows, which
 * name items as text, and a map from item name to item record. GetObtainableItems joins the two,
 * and both random methods draw from its result, so its removal of duplicates and its skipping of
 * unknown names hold for them as well.
 */
#include "game/home/ExplorationTableLoader.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/TextScan.h"
#include "game/home/RarityWeightCalculator.h"
#include "game/json/JsonHelper.h"

namespace game {

const TableShape<ExplorationTableLoader::ExplorationEntry>& ExplorationTableShape() {
  static const TableShape<ExplorationTableLoader::ExplorationEntry> shape{
      "ExplorationTable.json",
      false,
      {
          {"Environment", &ExplorationTableLoader::ExplorationEntry::Environment},
          {"Season", &ExplorationTableLoader::ExplorationEntry::Season},
          {"AcquisitionMethod", &ExplorationTableLoader::ExplorationEntry::AcquisitionMethod},
          {"ObtainableItems", &ExplorationTableLoader::ExplorationEntry::ObtainableItems},
      },
      {},
  };
  return shape;
}

// Returns true whatever the row holds, so a row is not refused here for a missing column.
bool ReadSimple(const engine::json::Json& json, ExplorationTableLoader::ExplorationEntry& out) {
  using engine::json::Get;
  ExplorationTableShape().Read(json, out);
  return true;
}

// isLoaded is set only past the resource check, so a missing file is looked for again on the next
// call. Rows that fail to parse still count as loaded: the table stays empty and later queries
// find no match.
void ExplorationTableLoader::LoadExplorationTable() {
  if (isLoaded) return;
  auto text = engine::Resources::LoadText("ExplorationTable");
  if (!text) {
    engine::Log::Error("找不到 Resources/ExplorationTable.json 文件！");
    return;
  }
  engine::json::TableScope scope("ExplorationTable.json");
  if (auto rows = JsonHelper::FromJson<ExplorationEntry>(*text)) {
    explorationTable = std::move(*rows);
    engine::Log::Info("探索表加载完成，共 " + std::to_string(explorationTable.size()) + " 条记录");
  }
  LoadItemNameMapping();
  isLoaded = true;
}

void ExplorationTableLoader::LoadItemNameMapping() {
  auto text = engine::Resources::LoadText("Item");
  if (!text) {
    engine::Log::Error("找不到 Resources/Item.json 文件！");
    return;
  }
  engine::json::TableScope scope("Item.json");
  auto rows = JsonHelper::FromJson<ItemData>(*text);
  if (!rows) {
    engine::Log::Error("解析Item.json失败！");
    return;
  }
  // Cleared only once the parse has succeeded, so a failed read leaves an earlier mapping in
  // place.
  itemNameToData.clear();
  for (auto& row : *rows) {
    // The first row of a name wins; later ones are logged and skipped.
    if (itemNameToData.count(row.ItemName)) {
      engine::Log::Warning("重复物品名称: " + row.ItemName + ", ID:" + std::to_string(row.ID));
      continue;
    }
    engine::Log::Info("物品映射加载: " + row.ItemName + " -> ID:" + std::to_string(row.ID) +
                      ", 稀有度:" + std::to_string(row.Rarity));
    itemNameToData.emplace(row.ItemName, row);
  }
  engine::Log::Info("物品名称映射加载完成，共 " + std::to_string(itemNameToData.size()) + " 个物品");
}

// Splits at ASCII commas: "[野莓, 骨头,]" loses its outer brackets and gives "野莓" and "骨头"; the empty
// piece after the last comma is dropped. Repeated names are kept.
std::vector<std::string> ExplorationTableLoader::ParseItemList(const std::string& itemListString) {
  std::string list = text::Trim(itemListString);
  // The size test comes first because front and back need a non-empty string.
  if (list.size() >= 2 && list.front() == '[' && list.back() == ']') list = list.substr(1, list.size() - 2);
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    std::string piece = text::Trim(
        std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!piece.empty() && piece != "无") names.push_back(std::move(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

std::vector<ExplorationTableLoader::ItemData> ExplorationTableLoader::GetObtainableItems(
    const std::string& environment, const std::string& season, const std::string& acquisitionMethod) {
  LoadExplorationTable();
  std::vector<std::string> names;  // distinct, in order of first appearance
  bool matched = false;
  for (const auto& row : explorationTable) {
    if (row.Environment != environment || row.Season != season || row.AcquisitionMethod != acquisitionMethod) continue;
    matched = true;
    for (auto& name : ParseItemList(row.ObtainableItems)) {
      if (name == "无" || name.empty() || name == "null") continue;
      engine::Log::Info("探索表物品: " + name + " (来自环境:" + environment + ", 季节:" + season + ")");
      // A name listed in two matching rows enters once, so it gets no second chance in a draw.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  std::vector<ItemData> items;
  // Tells a combination without a row, which is warned about, from a matching row that lists
  // nothing; both give an empty result.
  if (!matched) {
    engine::Log::Warning("未找到匹配的探索表条目：环境=" + environment + ", 季节=" + season +
                         ", 方式=" + acquisitionMethod);
    return items;
  }
  for (const auto& name : names) {
    auto found = itemNameToData.find(name);
    if (found == itemNameToData.end()) {
      engine::Log::Error("未找到物品数据：" + name + "！请检查Item.json中是否有该物品");
      continue;
    }
    items.push_back(found->second);
    engine::Log::Info("找到物品数据: " + name + " (ID:" + std::to_string(found->second.ID) + ")");
  }
  return items;
}

std::vector<ExplorationTableLoader::ItemData> ExplorationTableLoader::GetRandomItemsByWeight(
    const std::string& environment, const std::string& season, const std::string& acquisitionMethod, int maxCount) {
  auto candidates = GetObtainableItems(environment, season, acquisitionMethod);
  if (candidates.empty()) return {};
  // With maxCount 5 and 3 candidates, 3 are asked for.
  int count = std::min(maxCount, static_cast<int>(candidates.size()));
  auto picks = RarityWeightCalculator::SelectMultipleByWeightedRandom(candidates, count);
  for (const auto& item : picks)
    engine::Log::Info("随机选中物品: " + item.ItemName + " (ID:" + std::to_string(item.ID) +
                      ", 稀有度:" + std::to_string(item.Rarity) + ")");
  return picks;
}

// Draws without replacement and without looking at rarity. A maxCount of zero or less gives an
// empty result.
std::vector<ExplorationTableLoader::ItemData> ExplorationTableLoader::GetRandomItems(
    const std::string& environment, const std::string& season, const std::string& acquisitionMethod, int maxCount) {
  auto remaining = GetObtainableItems(environment, season, acquisitionMethod);
  std::vector<ItemData> picks;
  if (remaining.empty()) return picks;
  int count = std::min(maxCount, static_cast<int>(remaining.size()));
  for (int n = 0; n < count; ++n) {
    int index = engine::Random::Range(0, static_cast<int>(remaining.size()) - 1);
    picks.push_back(remaining[static_cast<size_t>(index)]);
    // Removing the pick keeps it from being drawn twice. count is at most the starting size, so at
    // least one entry is left at each draw: 3 candidates are drawn from as 3, 2, then 1.
    remaining.erase(remaining.begin() + index);
  }
  return picks;
}

}  // namespace game
