#pragma once

#include <string>

namespace game {

// The battlefield in force: a skill field (its skill's name, level, upkeep and strength) or the
// slot entry of a talent field. One per placed field, held by the battle controller; never shared.
class FieldInfo {
 public:
  std::string FieldName;
  int Level = 1;
  int MnyCostPerTurn = 0;
  float Value = 0;
  std::string FieldType = "None";  // "Damage", "Slow" or "None"

  bool IsActive() const { return true; }
};

}  // namespace game
