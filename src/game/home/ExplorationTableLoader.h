#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/single.h"
#include "game/json/TableShape.h"

namespace game {

// Holds "ExplorationTable": which items can be found in each sub-area, season and way of searching
// ("探索" exploring, "采集" gathering), and a map from item name to its record of "Item". Created
// on first use, read once and kept across scene loads until the save game's teardown.
class ExplorationTableLoader : public single<ExplorationTableLoader> {
 public:
  using ItemData = ItemStorage::ItemData;

  // One row of the table.
  struct ExplorationEntry {
    std::string Environment;
    std::string Season;
    std::string AcquisitionMethod;
    std::string ObtainableItems;  // item names in list form: "[野莓, 蘑菇]"
  };

  // Reads the table and the item-name map once; a missing table is tried again on the next call.
  void LoadExplorationTable();
  // The distinct items of every matching row, in order of first appearance.
  std::vector<ItemData> GetObtainableItems(const std::string& environment, const std::string& season,
                                           const std::string& acquisitionMethod);
  // Up to maxCount distinct candidates picked by rarity weight.
  std::vector<ItemData> GetRandomItemsByWeight(const std::string& environment, const std::string& season,
                                               const std::string& acquisitionMethod, int maxCount);
  // Up to maxCount distinct candidates picked uniformly.
  std::vector<ItemData> GetRandomItems(const std::string& environment, const std::string& season,
                                       const std::string& acquisitionMethod, int maxCount);
  // The names of a list-form text: brackets dropped, split at ASCII commas, trimmed, without "无".
  static std::vector<std::string> ParseItemList(const std::string& itemListString);
  void LoadItemNameMapping();

  bool IsLoaded() const { return isLoaded; }
  const std::vector<ExplorationEntry>& Table() const { return explorationTable; }
  const std::map<std::string, ItemData>& ItemNameToData() const { return itemNameToData; }

 private:
  std::vector<ExplorationEntry> explorationTable;
  std::map<std::string, ItemData> itemNameToData;
  bool isLoaded = false;
};

bool ReadSimple(const engine::json::Json& json, ExplorationTableLoader::ExplorationEntry& out);
// The exploration table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<ExplorationTableLoader::ExplorationEntry>& ExplorationTableShape();

}  // namespace game
