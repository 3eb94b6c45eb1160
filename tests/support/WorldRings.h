#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/core/sceneont.h"
#include "game/map/WorldMap.h"

namespace testing_world {

// The world as the tables give it: the region of every sub-area, and every region's ring, the
// number of journeys from the region a new run starts in.
struct World {
  std::map<std::string, std::string> regionOf;
  std::map<std::string, int> ring;
};

inline World LoadWorld() {
  World world;
  auto regions = game::WorldMap::Load();
  EXPECT_TRUE(regions) << "WorldMap does not read";
  if (!regions) return world;
  std::map<std::string, std::vector<std::string>> neighbours;
  for (const auto& region : *regions) {
    neighbours[region.Region] = region.Neighbours;
    for (const auto& area : region.SubAreas) world.regionOf[area] = region.Region;
  }
  const std::string start = game::sceneont::Instance()->Location;
  game::sceneont::DestroyInstance();
  world.ring[start] = 0;
  for (std::deque<std::string> next{start}; !next.empty(); next.pop_front())
    for (const auto& other : neighbours[next.front()])
      if (world.ring.emplace(other, world.ring[next.front()] + 1).second) next.push_back(other);
  for (const auto& region : *regions)
    EXPECT_TRUE(world.ring.count(region.Region)) << region.Region << " is out of reach";
  return world;
}

}  // namespace testing_world
