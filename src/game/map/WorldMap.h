#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/json/TableShape.h"

namespace game {

// The world's regions as the data table "WorldMap" lists them: each region with its neighbours and
// its sub-areas. The map page lays out its buttons from it; exploring, gathering, events and the
// enemies look up their rows by these sub-area names. Read on demand, nothing is kept.
class WorldMap {
 public:
  struct Region {
    std::string Region;
    std::vector<std::string> Neighbours;
    std::vector<std::string> SubAreas;
  };

  // The regions in table order; nothing (and an error log) when the table is missing or broken.
  // Rows without a region name are skipped with a warning.
  static std::optional<std::vector<Region>> Load();
  static std::optional<std::vector<Region>> Parse(const std::string& text);
};

// The world map table's columns and the rules its rows keep: its reader, the start-up checks and
// the tests all use this one description.
const TableShape<WorldMap::Region>& WorldMapTableShape();

}  // namespace game
