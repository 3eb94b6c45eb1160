#pragma once

#include <string>
#include <vector>

#include "game/evolution/EvolutionChainData.h"

namespace game {

// The evolution table ("EvolutionChain", read once per program run) and the rules of when a
// character may evolve: at levels 10, 20 and 30, at most three times, and only from a race that
// has a row. Static; Reset forgets the table (tests, or a program that re-reads its data).
class EvolutionManager {
 public:
  EvolutionManager() = delete;

  // Loads the table unless it is loaded; a missing table is tried again on the next call.
  static void LoadEvolutionData();
  // The first row for this race, or null.
  static const EvolutionChainData* GetEvolutionByRace(const std::string& race);
  static bool CanEvolve(const std::string& race, int evolveCount);
  // 10, 20 and 30 for the first three evolutions; 999 (never) otherwise.
  static int GetRequiredLevelForNextEvolve(int evolveCount);

  static const std::vector<EvolutionChainData>& AllEvolutions() { return allEvolutions; }
  static bool IsLoaded() { return isLoaded; }
  static void Reset();

 private:
  static inline std::vector<EvolutionChainData> allEvolutions;
  static inline bool isLoaded = false;
};

}  // namespace game
