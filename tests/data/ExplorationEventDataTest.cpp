/*
 * Checks the shipped world, item, exploration, event, enemy and recipe tables against each other,
 * so that a name used in one exists in the others and a new player can find what the early game
 * needs. Helpers flatten the world map into sub-area names, item names and the start region; each
 * test then loads the tables it needs and walks their rows. The loaders are shared instances: a
 * test loads the events and enemies before it reads them, and the fixture drops everything
 * afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/BackpackButton.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/sceneont.h"
#include "game/event/EventResultHandler.h"
#include "game/event/EventTableLoader.h"
#include "game/home/ExpeditionModule.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/json/JsonHelper.h"
#include "game/map/WorldMap.h"

namespace {

using game::ExplorationTableLoader;

// Flattens the regions into one list in table order and keeps duplicates, so that a caller can
// detect them. An unreadable table records a failure and gives an empty list; EXPECT is used
// because a gtest ASSERT cannot leave a function that returns a value.
std::vector<std::string> SubAreas() {
  std::vector<std::string> out;
  auto text = engine::Resources::LoadText("WorldMap");
  auto root = text ? engine::json::Parse(*text) : std::nullopt;
  EXPECT_TRUE(root && root->is_array()) << "WorldMap does not read";
  if (!root || !root->is_array()) return out;
  for (const auto& region : *root) {
    std::vector<std::string> names;
    engine::json::Get(region, "SubAreas", names);
    out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

// The item table's names, read the way the exploration table reads them.
std::set<std::string> ItemNames() {
  // Stays empty when the table does not read, so each later lookup of an item name fails as well.
  std::set<std::string> names;
  auto text = engine::Resources::LoadText("Item");
  auto rows = text ? game::JsonHelper::FromJson<game::ItemStorage::ItemData>(*text) : std::nullopt;
  EXPECT_TRUE(rows) << "Item does not read";
  if (rows)
    for (const auto& row : *rows) names.insert(row.ItemName);
  return names;
}

class ExplorationEventDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetQuiet(true); }
  // Tables, items and the clock live in shared instances; dropping them here keeps one test's data
  // from reaching the next. The engine is shut down last, after its users are gone.
  void TearDown() override {
    ExplorationTableLoader::DestroyInstance();
    game::EventTableLoader::DestroyInstance();
    game::EnemyDataManager::Reset();
    game::CraftingManager::DestroyInstance();
    game::ItemStorage::DestroyInstance();
    game::sceneont::DestroyInstance();
    engine::Engine::Shutdown();
  }
};

TEST_F(ExplorationEventDataTest, EverySubAreaHasRowsForBothMethodsAndAllSeasons) {
  auto subAreas = SubAreas();
  ASSERT_FALSE(subAreas.empty());
  std::set<std::string> known(subAreas.begin(), subAreas.end());
  // The set drops repeats, so a name listed under two regions makes it smaller than the list.
  EXPECT_EQ(known.size(), subAreas.size()) << "sub-area names are unique";
  EXPECT_TRUE(known.count("溪谷密林"));
  EXPECT_TRUE(known.count("岛中心冻湖"));
  EXPECT_TRUE(known.count("岛中心火山"));

  auto items = ItemNames();
  ExplorationTableLoader* loader = ExplorationTableLoader::Instance();
  loader->LoadExplorationTable();
  ASSERT_FALSE(loader->Table().empty()) << "ExplorationTable does not read";
  // Counts rows by area, season and method, such as 溪谷密林/春/探索. The first loop checks that each row
  // uses known names; the second goes the other way and checks that no combination lacks a row,
  // eight for each sub-area.
  std::map<std::string, int> rows;
  for (const auto& row : loader->Table()) {
    EXPECT_TRUE(known.count(row.Environment)) << "unknown sub-area " << row.Environment;
    EXPECT_TRUE(row.AcquisitionMethod == "探索" || row.AcquisitionMethod == "采集") << row.AcquisitionMethod;
    EXPECT_TRUE(row.Season == "春" || row.Season == "夏" || row.Season == "秋" || row.Season == "冬") << row.Season;
    for (const auto& name : ExplorationTableLoader::ParseItemList(row.ObtainableItems))
      EXPECT_TRUE(items.count(name)) << row.Environment << " " << row.Season << " " << row.AcquisitionMethod
                                     << ": no item " << name;
    rows[row.Environment + "/" + row.Season + "/" + row.AcquisitionMethod]++;
  }
  for (const auto& area : subAreas)
    for (const char* season : {"春", "夏", "秋", "冬"})
      for (const char* method : {"探索", "采集"}) {
        // The parts must stand in the same order as in the key built from the rows, or no lookup
        // would match.
        std::string key = area + "/" + season + "/" + method;
        EXPECT_TRUE(rows.count(key)) << "no row for " << key;
        // Special places must have their rows too, but those may yield nothing.
        if (!game::ExpeditionModule::IsSpecialPlace(area)) {
          EXPECT_FALSE(loader->GetObtainableItems(area, season, method).empty()) << "nothing to find in " << key;
        }
      }
}

TEST_F(ExplorationEventDataTest, EventsNameRealItemsAndEnemiesThatLiveThere) {
  auto subAreas = SubAreas();
  std::set<std::string> known(subAreas.begin(), subAreas.end());
  auto items = ItemNames();
  game::EnemyDataManager::LoadAllEnemies();
  // Enemies grouped by the place they refresh in. Unique ones carry 唯一 instead of a sub-area, so
  // they form a group of their own under that key. Looking up an area without enemies adds an
  // empty set, which the checks below read as nobody living there.
  std::map<std::string, std::set<std::string>> enemiesByArea;
  for (const auto& enemy : game::EnemyDataManager::GetAllEnemies())
    enemiesByArea[enemy.Refreshlocation].insert(enemy.EnemyName);

  game::EventTableLoader* loader = game::EventTableLoader::Instance();
  loader->LoadEventTable();
  ASSERT_FALSE(loader->AllEvents().empty()) << "EventTable does not read";
  for (const auto& area : subAreas) {
    if (game::ExpeditionModule::IsSpecialPlace(area)) continue;  // nothing is rolled there
    EXPECT_TRUE(loader->EventsByEnvironment().count(area)) << "no events in " << area;
    EXPECT_FALSE(enemiesByArea[area].empty()) << "no enemies in " << area;
  }
  // An event is identified by its area and number together: number 1 may occur in two areas, but
  // not twice in one.
  std::set<std::pair<std::string, int>> numbers;
  for (const auto& event : loader->AllEvents()) {
    std::string where = event->Environment + " #" + std::to_string(event->EventNumber);
    EXPECT_TRUE(known.count(event->Environment)) << "unknown sub-area in " << where;
    EXPECT_TRUE(numbers.insert({event->Environment, event->EventNumber}).second) << "duplicate " << where;
    EXPECT_FALSE(event->Event.empty()) << where;
    // One choice with results is enough. The next two checks only ask that a choice with results
    // has a label, so a label without results passes if the other choice has some.
    EXPECT_FALSE(event->GetOption1Results().empty() && event->GetOption2Results().empty())
        << where << " has no valid choice";
    EXPECT_FALSE(event->Option1.empty() && !event->GetOption1Results().empty()) << where << " choice 1 has no label";
    EXPECT_FALSE(event->Option2.empty() && !event->GetOption2Results().empty()) << where << " choice 2 has no label";
    std::vector<std::string> results = event->GetOption1Results();
    for (const auto& r : event->GetOption2Results()) results.push_back(r);
    for (const auto& text : results) {
      // A result grants items or starts a fight, nothing else: no text may claim to soothe.
      for (const char* claim :
           {"心情", "平静了", "安定", "精神焕发", "宁静", "释然", "温暖", "舒畅", "心有余悸", "口干舌燥"})
        EXPECT_EQ(text.find(claim), std::string::npos) << where << " claims what it does not do: " << text;
      // Either phrase marks a fight. The text then has to name an enemy; otherwise it is read as a
      // grant, and the items it names are looked up.
      bool fight = text.find("进入战斗") != std::string::npos || text.find("扑来") != std::string::npos;
      if (fight) {
        auto name = game::EventResultHandler::ExtractEnemyName(text);
        // Ends the test at once, because the lines below dereference the name.
        ASSERT_TRUE(name) << where << ": a fight without an enemy name: " << text;
        // Unique enemies are met only by name, through the events of their lair.
        EXPECT_TRUE(enemiesByArea[event->Environment].count(*name) || enemiesByArea["唯一"].count(*name))
            << where << ": " << *name << " does not live in " << event->Environment << " (" << text << ")";
      } else {
        for (const auto& item : game::EventResultHandler::GrantedItemNames(text))
          EXPECT_TRUE(items.count(item)) << where << ": no item " << item << " (" << text << ")";
      }
    }
  }
}

// The start region and its sub-areas, as a new run's clock and the world table give them.
game::WorldMap::Region StartRegion() {
  // A newly created clock holds the place where a run begins, and that name is matched against the
  // region names of the world table.
  const std::string start = game::sceneont::Instance()->Location;
  auto world = game::WorldMap::Load();
  EXPECT_TRUE(world) << "WorldMap does not read";
  if (world)
    for (const auto& region : *world)
      if (region.Region == start) return region;
  ADD_FAILURE() << "no start region " << start;
  // The empty region lets the caller go on to its own check; the campfire test stops on its empty
  // sub-area list.
  return {};
}

// Cooking needs a lit campfire: the start region must yield one, whatever the season.
TEST_F(ExplorationEventDataTest, TheStartRegionYieldsWhatACampfireNeedsInEverySeason) {
  std::vector<std::pair<int, int>> materials;
  // Picks the recipe by what it produces. Should several make a campfire, the last one counts.
  for (const auto& recipe : game::CraftingManager::Instance()->GetAllRecipes())
    if (recipe.finishedItemId == game::BackpackButton::CAMPFIRE_ID) materials = recipe.requiredMaterials;
  ASSERT_FALSE(materials.empty()) << "no recipe for the campfire";

  game::WorldMap::Region region = StartRegion();
  ASSERT_FALSE(region.SubAreas.empty());
  ExplorationTableLoader* loader = ExplorationTableLoader::Instance();
  game::ItemStorage* items = game::ItemStorage::Instance();
  for (const char* season : game::sceneont::Seasons) {
    // Starts afresh for each season, so a material found only in summer does not cover winter.
    // Within a season it pools both methods over all sub-areas of the region: the materials may
    // come from different places.
    std::set<int> found;
    for (const auto& area : region.SubAreas)
      for (const char* method : {"探索", "采集"})
        for (const auto& item : loader->GetObtainableItems(area, season, method)) found.insert(item.ID);
    // Only whether a material can be found matters here, not the amount the recipe asks for.
    for (const auto& [id, amount] : materials) {
      // Used only to put a name in the message; an id without an item record is shown as its
      // number.
      auto record = items->GetItemDataById(id);
      EXPECT_TRUE(found.count(id)) << (record ? record->ItemName : std::to_string(id)) << " is not found in "
                                   << region.Region << " in " << season;
    }
  }
}

// Where a new character spends its first days: the start region and 北境松林 next to it.
std::set<std::string> StartSubAreas() {
  // If no start region is found, the set holds just the forest added below; the caller's check for
  // 溪谷密林 catches that.
  game::WorldMap::Region region = StartRegion();
  std::set<std::string> out(region.SubAreas.begin(), region.SubAreas.end());
  out.insert("北境松林");
  return out;
}

TEST_F(ExplorationEventDataTest, EverySubAreaHasSixEventsAndNoUniqueEnemyWaitsNearTheStart) {
  game::EventTableLoader* loader = game::EventTableLoader::Instance();
  loader->LoadEventTable();
  const auto& byArea = loader->EventsByEnvironment();
  for (const auto& area : SubAreas()) {
    auto found = byArea.find(area);
    // An area missing from the map counts as zero events. Special places are not skipped here, so
    // they need six as well.
    EXPECT_GE(found == byArea.end() ? 0u : found->second.size(), 6u) << "too few events in " << area;
  }

  game::EnemyDataManager::LoadAllEnemies();
  std::set<std::string> unique;
  for (const auto& enemy : game::EnemyDataManager::GetAllEnemies())
    if (enemy.Refreshlocation == "唯一") unique.insert(enemy.EnemyName);
  // Guards the comparison at the end: with no unique enemies loaded, two empty sets would match
  // and prove nothing.
  ASSERT_TRUE(unique.count("溪谷熊王") && unique.count("灰鬃狼王"));
  std::set<std::string> met;  // every unique enemy is still met somewhere
  auto start = StartSubAreas();
  ASSERT_TRUE(start.count("溪谷密林"));
  for (const auto& event : loader->AllEvents()) {
    std::vector<std::string> results = event->GetOption1Results();
    for (const auto& r : event->GetOption2Results()) results.push_back(r);
    for (const auto& text : results) {
      // Only fight texts can bring out an enemy, and of those only the ones naming a unique enemy
      // matter below.
      if (text.find("扑来") == std::string::npos && text.find("进入战斗") == std::string::npos) continue;
      auto name = game::EventResultHandler::ExtractEnemyName(text).value_or("");
      if (!unique.count(name)) continue;
      // Recorded before the area is checked, so an enemy placed too near the start fails for its
      // place alone and is not also reported as never met.
      met.insert(name);
      EXPECT_FALSE(start.count(event->Environment))
          << name << " comes out of event " << event->EventNumber << " in " << event->Environment;
    }
  }
  // Only names from the unique set were added, so any difference is a unique enemy that no event
  // calls.
  EXPECT_EQ(met, unique) << "a unique enemy no event leads to";
}

}  // namespace
