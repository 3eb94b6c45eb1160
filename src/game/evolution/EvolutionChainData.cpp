/*
 * Turns one JSON object into an evolution row. Values are first copied key by key into the
 * caller's row, then the twelve increases are held to their range, so the range step works on what
 * was read as well as on defaults.
 */
#include "game/evolution/EvolutionChainData.h"

namespace game {

bool ReadGeneral(const engine::json::Json& json, EvolutionChainData& out) {
  // Anything but an object is refused before the row is touched, so the caller's values stay as
  // they were.
  if (!json.is_object()) return false;
  using engine::json::GetCI;
  // The results of the reads are not checked: a row that gives just a race and a first branch
  // still counts, and in a fresh row its increases stay 0. The suffix 1 or 2 ties an increase to
  // its branch.
  GetCI(json, "Race", out.Race);
  GetCI(json, "EvolutionBranch1", out.EvolutionBranch1);
  GetCI(json, "Increaselife1", out.Increaselife1);
  GetCI(json, "IncreaseAttack1", out.IncreaseAttack1);
  GetCI(json, "IncreaseDefense1", out.IncreaseDefense1);
  GetCI(json, "IncreaseSpeed1", out.IncreaseSpeed1);
  GetCI(json, "IncreaseStamina1", out.IncreaseStamina1);
  GetCI(json, "IncreaseMentalStrength1", out.IncreaseMentalStrength1);
  GetCI(json, "EvolutionBranch2", out.EvolutionBranch2);
  GetCI(json, "Increaselife2", out.Increaselife2);
  GetCI(json, "IncreaseAttack2", out.IncreaseAttack2);
  GetCI(json, "IncreaseDefense2", out.IncreaseDefense2);
  GetCI(json, "IncreaseSpeed2", out.IncreaseSpeed2);
  GetCI(json, "IncreaseStamina2", out.IncreaseStamina2);
  GetCI(json, "IncreaseMentalStrength2", out.IncreaseMentalStrength2);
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
  // True means that the input was an object, not that every key was present.
  return true;
}

}  // namespace game
