#pragma once

#include <string>

#include "engine/Json.h"
#include "game/json/TableShape.h"

namespace game {

// One row of the evolution table: the race it evolves from and its two branches, each with the
// new race and the relative increases (0.2 = +20%) of six values.
struct EvolutionChainData {
  std::string Race;
  std::string EvolutionBranch1;
  float Increaselife1 = 0;
  float IncreaseAttack1 = 0;
  float IncreaseDefense1 = 0;
  float IncreaseSpeed1 = 0;
  float IncreaseStamina1 = 0;
  float IncreaseMentalStrength1 = 0;
  std::string EvolutionBranch2;
  float Increaselife2 = 0;
  float IncreaseAttack2 = 0;
  float IncreaseDefense2 = 0;
  float IncreaseSpeed2 = 0;
  float IncreaseStamina2 = 0;
  float IncreaseMentalStrength2 = 0;
};

// Reads a row with the general reader (keys in any letter case; missing keys keep the default).
bool ReadGeneral(const engine::json::Json& json, EvolutionChainData& out);
// The evolution table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<EvolutionChainData>& EvolutionTableShape();

}  // namespace game
