/*
 * Maps the columns of an evolution row to its fields and turns a JSON row into a record.
 * ReadGeneral fills the record through the shape first and then bounds the twelve increases, so
 * the bounds apply to what was read.
 */
#include "game/evolution/EvolutionChainData.h"

namespace game {

// Built on the first call and shared by reference from then on. A new increase column needs an
// entry here and one in ReadGeneral's list; with just the first it would be read but not bounded.
const TableShape<EvolutionChainData>& EvolutionTableShape() {
  static const TableShape<EvolutionChainData> shape{
      "EvolutionChain.json",
      true,
      {
          {"Race", &EvolutionChainData::Race},
          {"EvolutionBranch1", &EvolutionChainData::EvolutionBranch1},
          {"Increaselife1", &EvolutionChainData::Increaselife1},
          {"IncreaseAttack1", &EvolutionChainData::IncreaseAttack1},
          {"IncreaseDefense1", &EvolutionChainData::IncreaseDefense1},
          {"IncreaseSpeed1", &EvolutionChainData::IncreaseSpeed1},
          {"IncreaseStamina1", &EvolutionChainData::IncreaseStamina1},
          {"IncreaseMentalStrength1", &EvolutionChainData::IncreaseMentalStrength1},
          {"EvolutionBranch2", &EvolutionChainData::EvolutionBranch2},
          {"Increaselife2", &EvolutionChainData::Increaselife2},
          {"IncreaseAttack2", &EvolutionChainData::IncreaseAttack2},
          {"IncreaseDefense2", &EvolutionChainData::IncreaseDefense2},
          {"IncreaseSpeed2", &EvolutionChainData::IncreaseSpeed2},
          {"IncreaseStamina2", &EvolutionChainData::IncreaseStamina2},
          {"IncreaseMentalStrength2", &EvolutionChainData::IncreaseMentalStrength2},
      },
      {},
  };
  return shape;
}

// Refuses anything but a JSON object, leaving out untouched. An object is accepted whatever its
// columns hold, so true does not mean that Race is filled.
bool ReadGeneral(const engine::json::Json& json, EvolutionChainData& out) {
  if (!json.is_object()) return false;
  using engine::json::GetCI;
  // Must come before the bounds below, which work on the values it writes. With 0.2 meaning +20%,
  // the upper bound of 100 means +10000%.
  EvolutionTableShape().Read(json, out);
  // The increases as fractions within 0 and 100.
  for (auto [value, key] : {std::pair{&out.Increaselife1, "Increaselife1"},
                            {&out.IncreaseAttack1, "IncreaseAttack1"},
                            {&out.IncreaseDefense1, "IncreaseDefense1"},
                            {&out.IncreaseSpeed1, "IncreaseSpeed1"},
                            {&out.IncreaseStamina1, "IncreaseStamina1"},
                            {&out.IncreaseMentalStrength1, "IncreaseMentalStrength1"},
                            {&out.Increaselife2, "Increaselife2"},
                            {&out.IncreaseAttack2, "IncreaseAttack2"},
                            {&out.IncreaseDefense2, "IncreaseDefense2"},
                            {&out.IncreaseSpeed2, "IncreaseSpeed2"},
                            {&out.IncreaseStamina2, "IncreaseStamina2"},
                            {&out.IncreaseMentalStrength2, "IncreaseMentalStrength2"}})
    engine::json::TableScope::Hold(*value, 0.0f, 100.0f, key);
  return true;
}

}  // namespace game
