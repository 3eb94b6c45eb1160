#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "game/json/TableShape.h"

namespace game {

// One row of the passive table: a passive's name, its highest level and one value per level in each
// list (index 0 for level 1). The player's passives and the enemies' passives read the same rows;
// what each list means for a passive is up to the battle code that applies it.
class PassiveConfigData {
 public:
  PassiveConfigData() = default;

  int ID = 0;
  std::string PassiveName;
  int Level = 0;
  int LevelMax = 0;
  std::vector<int> ProficiencyMax;  // entry k: proficiency to rise from level k + 1 to level k + 2
  std::vector<float> PassivelyReduceDamage;
  std::vector<float> PassiveDefenseReduction;
  std::vector<float> PassivelyReduceSpeed;
  std::vector<int> NumberPassiveEffects;
  std::vector<float> ProbabilityPassiveEffect;
  std::vector<float> PassiveEffectIncrease;
  std::vector<float> PassiveAttributeRecovery;
  std::vector<float> PassiveEffectLimitation;
  std::string Passiveeffect;  // effect template with {Column[lv]*scale:format} placeholders
  std::string PassiveAcquisitionMethod;

  // The index of a level into the per-level lists: clamp(level - 1, 0, LevelMax - 1), and 0 when
  // LevelMax is 0 or less.
  int LevelIndex(int level) const;

  // An entry of a per-level list, or the fallback when the index is outside the list.
  template <class T>
  static T EntryAt(const std::vector<T>& list, int index, T fallback = T{}) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return fallback;
    return list[static_cast<size_t>(index)];
  }

  // True when the name is one of the per-level list columns (the names a template may use).
  static bool IsListColumn(std::string_view column);
  // The entry of a per-level list column by its name, as a float; nothing when the column is not a
  // list or has no entry at the index.
  std::optional<float> ColumnEntry(std::string_view column, int index) const;

  // Reads the table text (a bare JSON array; keys are matched without regard to letter case and a
  // missing key leaves the field at its default). Nothing when the text is not a JSON array.
  static std::optional<std::vector<PassiveConfigData>> ParseTable(std::string_view text);
  static bool ReadGeneral(const engine::json::Json& object, PassiveConfigData& out);
};

// The passive table's columns and the rules its rows keep: its reader, the start-up checks and
// the tests all use this one description.
const TableShape<PassiveConfigData>& PassiveTableShape();

}  // namespace game
