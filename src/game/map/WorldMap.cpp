/*
 * Turns the world map table's text into region records: Load fetches the text and hands it to
 * Parse, which reads each row through one shared column shape. A missing text, broken JSON or a
 * root that is not an array gives nullopt, while an array with no usable row gives an empty list,
 * so the two can be told apart.
 */
#include "game/map/WorldMap.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

std::optional<std::vector<WorldMap::Region>> WorldMap::Load() {
  std::optional<std::string> text = engine::Resources::LoadText("WorldMap");
  if (!text) {
    engine::Log::Error("WorldMap.json 不存在！");
    return std::nullopt;
  }
  return Parse(*text);
}

const TableShape<WorldMap::Region>& WorldMapTableShape() {
  static const TableShape<WorldMap::Region> shape{
      "WorldMap.json",
      true,
      {
          {"Region", &WorldMap::Region::Region},
          {"Neighbours", &WorldMap::Region::Neighbours},
          {"SubAreas", &WorldMap::Region::SubAreas},
      },
      {.unique = {"Region"}},
  };
  return shape;
}

std::optional<std::vector<WorldMap::Region>> WorldMap::Parse(const std::string& text) {
  std::optional<engine::json::Json> root = engine::json::Parse(engine::json::StripBom(text));
  if (!root || !root->is_array()) {
    engine::Log::Error("WorldMap.json 解析失败！");
    return std::nullopt;
  }
  std::vector<Region> regions;
  engine::json::ForEachRow("WorldMap.json", *root, [&](const engine::json::Json& row) {
    Region region;
    WorldMapTableShape().Read(row, region);
    if (region.Region.empty()) {
      // This return leaves only the row's callback, so the regions already collected stay.
      engine::json::TableScope::ReportRow("没有区域名（Region），跳过");
      return;
    }
    regions.push_back(std::move(region));
  });
  return regions;
}

}  // namespace game
