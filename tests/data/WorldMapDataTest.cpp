#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "game/home/ExpeditionModule.h"
#include "game/core/sceneont.h"
#include "game/map/Switchposition.h"
#include "game/map/WorldMap.h"

namespace {

using game::Switchposition;
using game::WorldMap;

std::vector<WorldMap::Region> LoadWorld() {
  auto regions = WorldMap::Load();
  EXPECT_TRUE(regions) << "WorldMap does not read";
  return regions ? *regions : std::vector<WorldMap::Region>{};
}

std::set<std::string> AsSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

// The map page lays out and checks its moves from the world table, and travel between regions
// follows the links written into the code: both must name the same regions and the same links.
TEST(WorldMapData, TheTableAgreesWithTheTravelLinks) {
  std::map<std::string, std::set<std::string>> table;
  for (const auto& region : LoadWorld()) {
    EXPECT_TRUE(table.emplace(region.Region, AsSet(region.Neighbours)).second) << "duplicate " << region.Region;
    EXPECT_EQ(region.Neighbours.size(), AsSet(region.Neighbours).size()) << region.Region;
  }
  std::map<std::string, std::set<std::string>> links;
  for (const auto& [region, neighbours] : Switchposition::RegionLinks()) links[region] = AsSet(neighbours);
  EXPECT_EQ(table, links);
}

TEST(WorldMapData, EveryRegionHasTwoToFourSubAreasWithNamesOfTheirOwn) {
  std::map<std::string, std::string> regionOf;
  for (const auto& region : LoadWorld()) {
    SCOPED_TRACE(region.Region);
    EXPECT_GE(region.SubAreas.size(), 2u);
    EXPECT_LE(region.SubAreas.size(), 4u);
    for (const std::string& area : region.SubAreas) {
      EXPECT_FALSE(area.empty());
      EXPECT_TRUE(regionOf.emplace(area, region.Region).second) << "sub-area named twice: " << area;
    }
  }
  // A new run starts in a place of the table, and the two special places exist.
  const game::sceneont* fresh = game::sceneont::Instance();
  EXPECT_EQ(regionOf[fresh->Environment], fresh->Location);
  game::sceneont::DestroyInstance();
  EXPECT_EQ(regionOf["溪谷密林"], "维瑟瑞亚中部");
  for (const char* special : {"岛中心冻湖", "岛中心火山"}) {
    EXPECT_TRUE(regionOf.count(special)) << special;
    EXPECT_TRUE(game::ExpeditionModule::IsSpecialPlace(special));
  }
  engine::Engine::Shutdown();
}

TEST(WorldMapData, RowsWithoutARegionAreSkippedAndBrokenTextGivesNothing) {
  auto regions = WorldMap::Parse(R"([{"region":"甲","subareas":["一","二"]},{"SubAreas":["三"]},5])");
  ASSERT_TRUE(regions);
  ASSERT_EQ(regions->size(), 1u);
  EXPECT_EQ((*regions)[0].Region, "甲");
  EXPECT_EQ((*regions)[0].SubAreas, (std::vector<std::string>{"一", "二"}));
  EXPECT_FALSE(WorldMap::Parse("{"));
  EXPECT_FALSE(WorldMap::Parse("{}"));
}

}  // namespace
