#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/sceneont.h"
#include "game/event/EventResultHandler.h"
#include "game/event/EventTableLoader.h"
#include "game/home/ExpeditionModule.h"
#include "game/home/ExplorationModule.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/home/GatherModule.h"
#include "game/home/RarityWeightCalculator.h"
#include "game/map/WorldMap.h"
#include "support/WorldRings.h"

namespace {

using game::EnemyData;
using game::EnemyDataManager;

double Mid(int low, int high) { return (low + high) / 2.0; }
double Health(const EnemyData& row) { return Mid(row.minEnemymaxhp, row.maxEnemymaxhp); }
double Attack(const EnemyData& row) { return Mid(row.minEnemyatk, row.maxEnemyatk); }
double Defence(const EnemyData& row) { return Mid(row.minEnemydef, row.maxEnemydef); }
// How much a fight with a creature asks of the player: how long it stands times how hard it hits.
double Threat(const EnemyData& row) { return Health(row) * Attack(row); }

using testing_world::LoadWorld;
using testing_world::World;

// The creatures a player meets by exploring and gathering: neither the unique ones nor those of
// the special places, where nothing is ever rolled.
bool IsCommon(const EnemyData& row) {
  return !row.IsUnique() && !game::ExpeditionModule::IsSpecialPlace(row.Refreshlocation);
}

class EnemyRingDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    EnemyDataManager::LoadAllEnemies();
    ASSERT_FALSE(EnemyDataManager::GetAllEnemies().empty()) << "EnemyAttributeTable does not read";
    world = LoadWorld();
    for (const EnemyData& row : EnemyDataManager::GetAllEnemies())
      if (IsCommon(row)) {
        ASSERT_TRUE(world.regionOf.count(row.Refreshlocation)) << row.EnemyName << " lives nowhere";
        byRegion[world.regionOf[row.Refreshlocation]].push_back(&row);
      }
  }
  void TearDown() override {
    game::ExplorationTableLoader::DestroyInstance();
    game::EventTableLoader::DestroyInstance();
    EnemyDataManager::Reset();
    engine::Engine::Shutdown();
  }

  World world;
  std::map<std::string, std::vector<const EnemyData*>> byRegion;  // the common creatures of each region
};

// Each step away from the start is a step up, and a step a veteran can take: a ring's common
// creatures stand longer, hit harder and guard better on average than those of the ring before,
// even its weakest one asks more of the player than the average one of the ring before, and on
// average they ask at most twice as much.
TEST_F(EnemyRingDataTest, EachRingOfRegionsIsAStepUpFromTheRingBeforeButNoWall) {
  std::map<int, std::vector<const EnemyData*>> byRing;
  for (const auto& [region, rows] : byRegion)
    for (const EnemyData* row : rows) byRing[world.ring[region]].push_back(row);
  ASSERT_GE(byRing.size(), 3u) << "the world has rings beyond the next region";
  ASSERT_EQ(byRing.begin()->first, 0) << "the start region has creatures";
  ASSERT_EQ(byRing.rbegin()->first + 1, static_cast<int>(byRing.size())) << "a ring without creatures";

  auto mean = [](const std::vector<const EnemyData*>& rows, double (*value)(const EnemyData&)) {
    double sum = 0;
    for (const EnemyData* row : rows) sum += value(*row);
    return sum / rows.size();
  };
  for (auto ring = std::next(byRing.begin()); ring != byRing.end(); ++ring) {
    const auto& inner = std::prev(ring)->second;
    const auto& outer = ring->second;
    SCOPED_TRACE("ring " + std::to_string(ring->first));
    EXPECT_GT(mean(outer, Health), mean(inner, Health)) << "health";
    EXPECT_GT(mean(outer, Attack), mean(inner, Attack)) << "attack";
    EXPECT_GT(mean(outer, Defence), mean(inner, Defence)) << "defence";
    const double innerThreat = mean(inner, Threat);
    EXPECT_LE(mean(outer, Threat), 2 * innerThreat) << "health x attack, against " << innerThreat << " the ring before";
    for (const EnemyData* row : outer)
      EXPECT_GT(Threat(*row), innerThreat)
          << row->EnemyName << " of " << row->Refreshlocation << " is no match for the ring before";
  }
}

// A unique creature is met through the events of its lair: it is harder than every common
// creature of the lair's region.
TEST_F(EnemyRingDataTest, UniqueCreaturesAreTheHardestOfTheirRegion) {
  std::map<std::string, const EnemyData*> uniques;
  for (const EnemyData& row : EnemyDataManager::GetAllEnemies())
    if (row.IsUnique()) uniques[row.EnemyName] = &row;
  ASSERT_FALSE(uniques.empty());

  game::EventTableLoader* events = game::EventTableLoader::Instance();
  events->LoadEventTable();
  ASSERT_FALSE(events->AllEvents().empty()) << "EventTable does not read";
  std::map<std::string, std::set<std::string>> lairs;  // unique creature -> regions whose events call it
  for (const auto& event : events->AllEvents()) {
    std::vector<std::string> results = event->GetOption1Results();
    for (const auto& text : event->GetOption2Results()) results.push_back(text);
    for (const auto& text : results) {
      if (text.find("进入战斗") == std::string::npos && text.find("扑来") == std::string::npos) continue;
      auto name = game::EventResultHandler::ExtractEnemyName(text);
      if (name && uniques.count(*name)) lairs[*name].insert(world.regionOf[event->Environment]);
    }
  }
  for (const auto& [name, unique] : uniques) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(lairs.count(name)) << "no event calls it";
    for (const std::string& region : lairs[name])
      for (const EnemyData* row : byRegion[region])
        EXPECT_GT(Threat(*unique), Threat(*row)) << row->EnemyName << " of " << region << " is harder";
  }
}

// One way of searching as a careful forager weighs it: what a press finds and what it costs.
struct Search {
  const char* method;
  float findRate;
  int minTypes, maxTypes, minQuantity, maxQuantity;
  int minVit, maxVit, minRes, maxRes;
  int minMinutes, maxMinutes;  // the clock the press takes
};

// The hunger a press costs all told: its own, the clock's drain while it lasts (2 to 3 every 30
// minutes) and the share of an hour's rest that wins its stamina back (7 to 11 stamina for 3 hunger
// of a 100-hunger player and the hour's drain).
double HungerPerPress(const Search& search) {
  auto mid = [](int low, int high) { return (low + high) / 2.0; };
  const double drain = 2.5 / 30;
  const double restHunger = 3 + 60 * drain;
  return mid(search.minRes, search.maxRes) + drain * mid(search.minMinutes, search.maxMinutes) +
         mid(search.minVit, search.maxVit) / 9.0 * restHunger;
}

// The hunger a food is worth to a careful forager: none for what costs stamina to eat.
double FoodValue(const game::ItemStorage::ItemData& item) {
  if (item.ItemCategories != "食物" || item.FoodRes <= 0 || item.FoodVit < 0) return 0;
  return item.FoodRes;
}

// The food that `picks` distinct draws by rarity weight from `pool` find on average, one of each.
double ExpectedFood(const std::vector<game::ItemStorage::ItemData>& pool, int picks) {
  if (picks <= 0 || pool.empty()) return 0;
  double total = 0;
  for (const auto& item : pool) total += game::RarityWeightCalculator::GetWeightByRarity(item.Rarity);
  double food = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    auto rest = pool;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    food += game::RarityWeightCalculator::GetWeightByRarity(pool[i].Rarity) / total *
            (FoodValue(pool[i]) + ExpectedFood(rest, picks - 1));
  }
  return food;
}

// The hunger a press finds on average in a sub-area and season.
double FoodPerPress(const Search& search, const std::vector<game::ItemStorage::ItemData>& candidates) {
  double food = 0;
  for (int kinds = search.minTypes; kinds <= search.maxTypes; ++kinds)
    food += ExpectedFood(candidates, std::min<int>(kinds, static_cast<int>(candidates.size())));
  food /= search.maxTypes - search.minTypes + 1;
  return search.findRate * food * (search.minQuantity + search.maxQuantity) / 2.0;
}

// Food grows everywhere a player can search, in every season, and enough of it: a careful forager
// who searches the better way of each sub-area and season finds at least the hunger it spends.
TEST_F(EnemyRingDataTest, ACarefulForagerBreaksEvenInEverySubAreaAndSeason) {
  const game::ExplorationModule explore;
  const game::GatherModule gather;
  const Search searches[] = {
      {"探索", explore.findItemRate, explore.minItemTypes, explore.maxItemTypes, explore.minItemQuantity,
       explore.maxItemQuantity, explore.minExploreVitCost, explore.maxExploreVitCost, explore.minExploreResCost,
       explore.maxExploreResCost, 20, 30},
      {"采集", gather.findItemRate, gather.minItemTypes, gather.maxItemTypes, gather.minItemQuantity,
       gather.maxItemQuantity, gather.minGatherVitCost, gather.maxGatherVitCost, gather.minGatherResCost,
       gather.maxGatherResCost, 10, 20},
  };
  game::ExplorationTableLoader* table = game::ExplorationTableLoader::Instance();
  table->LoadExplorationTable();
  ASSERT_TRUE(table->IsLoaded()) << "ExplorationTable does not read";
  ASSERT_FALSE(table->ItemNameToData().empty()) << "Item does not read";
  int cells = 0;
  for (const auto& [area, region] : world.regionOf) {
    if (game::ExpeditionModule::IsSpecialPlace(area)) continue;
    for (const char* season : {"春", "夏", "秋", "冬"}) {
      SCOPED_TRACE(area + " " + season);
      ++cells;
      bool food = false;
      double best = -1e9;
      std::string how;
      for (const Search& search : searches) {
        auto candidates = table->GetObtainableItems(area, season, search.method);
        for (const auto& item : candidates) food = food || FoodValue(item) > 0;
        const double found = FoodPerPress(search, candidates), spent = HungerPerPress(search);
        how += std::string(search.method) + " finds " + std::to_string(found) + " for " + std::to_string(spent) + "; ";
        best = std::max(best, found - spent);
      }
      EXPECT_TRUE(food) << "nothing to eat";
      EXPECT_GE(best, 0) << how;
    }
  }
  EXPECT_GE(cells, 4 * 20) << "the world map's sub-areas";
}

}  // namespace
