#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "game/skill/SkillData.h"
#include "game/skill/SkillManager.h"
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
    game::SkillManager::DestroyInstance();
    engine::Engine::Shutdown();
  }

  World world;
  std::map<std::string, std::vector<const EnemyData*>> byRegion;  // the common creatures of each region
};

// The rings of the world, each with its common creatures, from the start region (ring 0) out.
std::map<int, std::vector<const EnemyData*>> ByRing(const World& world,
                                                    const std::map<std::string, std::vector<const EnemyData*>>& byRegion) {
  std::map<int, std::vector<const EnemyData*>> byRing;
  for (const auto& [region, rows] : byRegion)
    for (const EnemyData* row : rows) byRing[world.ring.at(region)].push_back(row);
  return byRing;
}

template <class Value>
double Mean(const std::vector<const EnemyData*>& rows, Value value) {
  double sum = 0;
  for (const EnemyData* row : rows) sum += value(*row);
  return rows.empty() ? 0 : sum / rows.size();
}

// Each step away from the start is a step up, and a step a veteran can take: a ring's common
// creatures stand longer, hit harder and guard better on average than those of the ring before,
// and on average they ask at most twice as much. Each creature keeps its place: it asks more
// than the average one of the ring before (in the start region, more than half its own ring's
// average) and at most twice its own ring's average, and what it can roll stays close together.
TEST_F(EnemyRingDataTest, EachRingOfRegionsIsAStepUpFromTheRingBeforeButNoWall) {
  const auto byRing = ByRing(world, byRegion);
  ASSERT_GE(byRing.size(), 3u) << "the world has rings beyond the next region";
  ASSERT_EQ(byRing.begin()->first, 0) << "the start region has creatures";
  ASSERT_EQ(byRing.rbegin()->first + 1, static_cast<int>(byRing.size())) << "a ring without creatures";

  for (auto ring = std::next(byRing.begin()); ring != byRing.end(); ++ring) {
    const auto& inner = std::prev(ring)->second;
    const auto& outer = ring->second;
    SCOPED_TRACE("ring " + std::to_string(ring->first));
    EXPECT_GT(Mean(outer, Health), Mean(inner, Health)) << "health";
    EXPECT_GT(Mean(outer, Attack), Mean(inner, Attack)) << "attack";
    EXPECT_GT(Mean(outer, Defence), Mean(inner, Defence)) << "defence";
    const double innerThreat = Mean(inner, Threat);
    EXPECT_LE(Mean(outer, Threat), 2 * innerThreat) << "health x attack, against " << innerThreat << " the ring before";
  }
  for (const auto& [ring, rows] : byRing) {
    const double least = ring == 0 ? Mean(rows, Threat) / 2 : Mean(byRing.at(ring - 1), Threat);
    const double most = 2 * Mean(rows, Threat);
    for (const EnemyData* row : rows) {
      SCOPED_TRACE(row->EnemyName + " of " + row->Refreshlocation + ", ring " + std::to_string(ring));
      EXPECT_GT(Threat(*row), least) << "health x attack is no match for the ring before";
      EXPECT_LE(Threat(*row), most) << "health x attack is a wall of its own";
      EXPECT_LE(row->maxEnemymaxhp, 2 * row->minEnemymaxhp) << "health rolls";
      EXPECT_LE(row->maxEnemyatk, 2 * row->minEnemyatk) << "attack rolls";
    }
  }
}

// The veteran the slope is measured against: a character that lived thirty days in the start
// region. A level adds 3 % to attack, defence and health, rounded, so the first two stay where the
// roll put them: this is what a player brings to every ring. It hits with 撞击 at its highest
// level; a creature hits it with a normal attack or with a skill of one and a half times.
struct Veteran {
  double attack = 11, defence = 10, health = 130;
  double ratio = 0;  // 撞击's at its highest level
};

// What one blow takes off: the attack times the ratio, rounded half to even, less the defence,
// and never under 1.
double Landing(double ratio, double attack, double defence) {
  return std::max(1.0, std::nearbyint(ratio * attack) - defence);
}

// The blows of a fight with a creature: the veteran's to fell it, and the creature's to fell the
// veteran with normal attacks and with skills of one and a half times.
struct Blows {
  const char* what;
  double (*count)(const Veteran&, const EnemyData&);
  bool rises;  // outward, the veteran needs more blows; the creature fewer
};
const Blows kBlows[] = {
    {"the veteran's blows to fell it",
     [](const Veteran& v, const EnemyData& row) { return Health(row) / Landing(v.ratio, v.attack, Defence(row)); }, true},
    {"its normal blows to fell the veteran",
     [](const Veteran& v, const EnemyData& row) { return v.health / Landing(1, Attack(row), v.defence); }, false},
    {"its skill blows to fell the veteran",
     [](const Veteran& v, const EnemyData& row) { return v.health / Landing(1.5, Attack(row), v.defence); }, false},
};

// A ring is a step in the blows that land as well: against the veteran, a fight with an average
// creature of a ring takes the veteran at most twice the blows it took in the ring before, and the
// creature needs at least half the blows to fell it. The start region's creatures barely scratch
// this veteran, so the slope is measured from the next ring on.
TEST_F(EnemyRingDataTest, TheBlowsThatLandChangeAtMostTwofoldFromRingToRing) {
  Veteran veteran;
  const game::SkillData* bump = nullptr;
  for (const game::SkillData& skill : game::SkillManager::Instance()->GetAllSkillConfigs())
    if (skill.SkillName == "撞击") bump = &skill;
  ASSERT_TRUE(bump && !bump->SkillDamage.empty()) << "SkillTable has no 撞击";
  veteran.ratio = bump->SkillDamage.back();

  const auto byRing = ByRing(world, byRegion);
  ASSERT_GE(byRing.size(), 3u);
  for (auto ring = std::next(byRing.begin(), 2); ring != byRing.end(); ++ring)
    for (const Blows& blows : kBlows) {
      auto count = [&](const EnemyData& row) { return blows.count(veteran, row); };
      const double inner = Mean(std::prev(ring)->second, count);
      const double outer = Mean(ring->second, count);
      SCOPED_TRACE("ring " + std::to_string(ring->first) + ", " + blows.what + ": " + std::to_string(outer) +
                   " against " + std::to_string(inner) + " the ring before");
      if (blows.rises) {
        EXPECT_GE(outer, inner);
        EXPECT_LE(outer, 2 * inner);
      } else {
        EXPECT_LE(outer, inner);
        EXPECT_GE(outer, inner / 2);
      }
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
