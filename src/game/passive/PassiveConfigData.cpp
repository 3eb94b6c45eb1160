/*
 * Reads the passive table into rows and answers lookups in their per-level lists. ParseTable hands
 * each array element to ReadGeneral, which fills a row through the shared column shape and then
 * limits its numbers. For a lookup, LevelIndex turns a level into a list index and ColumnEntry
 * picks the list by name and returns the entry as a float. Nothing here ties a list's length to
 * LevelMax, so an index from LevelIndex can still lie past the end of a list.
 */
#include "game/passive/PassiveConfigData.h"

#include <algorithm>

namespace game {

namespace {

using engine::json::GetCI;
using engine::json::Json;

// Gives int and float lists one result type. Counts up to the 1000000 that ReadGeneral allows
// convert exactly, since a float holds every whole number up to 16777216.
template <class T>
std::optional<float> EntryAsFloat(const std::vector<T>& list, int index) {
  // The sign is tested before the cast, because a negative int would become a huge size_t. With
  // three entries, index 2 is the last that gives a value and index 3 gives nullopt.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
  return static_cast<float>(list[static_cast<size_t>(index)]);
}

}  // namespace

int PassiveConfigData::LevelIndex(int level) const {
  // Without this exit a LevelMax of 0 would call clamp with an upper bound of -1 below the lower
  // bound of 0, which is undefined behaviour.
  if (LevelMax <= 0) return 0;
  // With LevelMax 5, level 3 gives index 2, level 0 is raised to index 0 and level 9 is lowered to
  // index 4.
  return std::clamp(level - 1, 0, LevelMax - 1);
}

bool PassiveConfigData::IsListColumn(std::string_view column) {
  // These names must match the ones ColumnEntry compares against; a name added only here would
  // pass as a list column yet never yield an entry.
  static constexpr std::string_view kColumns[] = {
      "ProficiencyMax",        "PassivelyReduceDamage",    "PassiveDefenseReduction",
      "PassivelyReduceSpeed",  "NumberPassiveEffects",     "ProbabilityPassiveEffect",
      "PassiveEffectIncrease", "PassiveAttributeRecovery", "PassiveEffectLimitation"};
  return std::find(std::begin(kColumns), std::end(kColumns), column) != std::end(kColumns);
}

// Names are compared exactly, letter case included, unlike the keys of the JSON rows. A nullopt
// does not tell an unknown column from an index outside the list.
std::optional<float> PassiveConfigData::ColumnEntry(std::string_view column, int index) const {
  if (column == "ProficiencyMax") return EntryAsFloat(ProficiencyMax, index);
  if (column == "PassivelyReduceDamage") return EntryAsFloat(PassivelyReduceDamage, index);
  if (column == "PassiveDefenseReduction") return EntryAsFloat(PassiveDefenseReduction, index);
  if (column == "PassivelyReduceSpeed") return EntryAsFloat(PassivelyReduceSpeed, index);
  if (column == "NumberPassiveEffects") return EntryAsFloat(NumberPassiveEffects, index);
  if (column == "ProbabilityPassiveEffect") return EntryAsFloat(ProbabilityPassiveEffect, index);
  if (column == "PassiveEffectIncrease") return EntryAsFloat(PassiveEffectIncrease, index);
  if (column == "PassiveAttributeRecovery") return EntryAsFloat(PassiveAttributeRecovery, index);
  if (column == "PassiveEffectLimitation") return EntryAsFloat(PassiveEffectLimitation, index);
  return std::nullopt;
}

const TableShape<PassiveConfigData>& PassiveTableShape() {
  static const TableShape<PassiveConfigData> shape{
      "Passivetable.json",
      true,
      {
          {"ID", &PassiveConfigData::ID},
          {"PassiveName", &PassiveConfigData::PassiveName},
          {"Level", &PassiveConfigData::Level},
          {"LevelMax", &PassiveConfigData::LevelMax},
          {"ProficiencyMax", &PassiveConfigData::ProficiencyMax},
          {"PassivelyReduceDamage", &PassiveConfigData::PassivelyReduceDamage},
          {"PassiveDefenseReduction", &PassiveConfigData::PassiveDefenseReduction},
          {"PassivelyReduceSpeed", &PassiveConfigData::PassivelyReduceSpeed},
          {"NumberPassiveEffects", &PassiveConfigData::NumberPassiveEffects},
          {"ProbabilityPassiveEffect", &PassiveConfigData::ProbabilityPassiveEffect},
          {"PassiveEffectIncrease", &PassiveConfigData::PassiveEffectIncrease},
          {"PassiveAttributeRecovery", &PassiveConfigData::PassiveAttributeRecovery},
          {"PassiveEffectLimitation", &PassiveConfigData::PassiveEffectLimitation},
          {"Passiveeffect", &PassiveConfigData::Passiveeffect},
          {"PassiveAcquisitionMethod", &PassiveConfigData::PassiveAcquisitionMethod},
      },
      // The per-level lists are held to the levels through the Passiveeffect text check.
      {.unique = {"ID", "PassiveName"}},
  };
  return shape;
}

bool PassiveConfigData::ReadGeneral(const Json& object, PassiveConfigData& out) {
  if (!object.is_object()) return false;
  PassiveTableShape().Read(object, out);
  // Levels up to at most 100 (0 where the row gives none), counts not negative, fractions within
  // 0 and 100.
  using engine::json::TableScope;
  // LevelMax is limited first because the bound for Level is taken from it. The max with 1 keeps
  // that range from shrinking to nothing but 0: a LevelMax of 0 still allows a Level of 0 or 1.
  TableScope::Hold(out.LevelMax, 0, 100, "LevelMax");
  TableScope::Hold(out.Level, 0, std::max(out.LevelMax, 1), "Level");
  TableScope::Hold(out.ProficiencyMax, 0, 1000000, "ProficiencyMax");
  TableScope::Hold(out.NumberPassiveEffects, 0, 100, "NumberPassiveEffects");
  // The pairs hold pointers to the lists, so the limits act on the row itself and not on copies.
  for (auto [values, key] : {std::pair{&out.PassivelyReduceDamage, "PassivelyReduceDamage"},
                             {&out.PassiveDefenseReduction, "PassiveDefenseReduction"},
                             {&out.PassivelyReduceSpeed, "PassivelyReduceSpeed"},
                             {&out.ProbabilityPassiveEffect, "ProbabilityPassiveEffect"},
                             {&out.PassiveEffectIncrease, "PassiveEffectIncrease"},
                             {&out.PassiveAttributeRecovery, "PassiveAttributeRecovery"},
                             {&out.PassiveEffectLimitation, "PassiveEffectLimitation"}})
    TableScope::Hold(*values, 0.0f, 100.0f, key);
  return true;
}

std::optional<std::vector<PassiveConfigData>> PassiveConfigData::ParseTable(std::string_view text) {
  auto root = engine::json::Parse(engine::json::StripBom(text));
  if (!root || !root->is_array()) return std::nullopt;
  std::vector<PassiveConfigData> rows;
  rows.reserve(root->size());
  engine::json::ForEachRow("Passivetable.json", *root, [&](const engine::json::Json& element) {
    PassiveConfigData row;
    // An element that is not an object is left out of the result without ending the read, so a
    // row's position can differ from its position in the array.
    if (ReadGeneral(element, row)) rows.push_back(std::move(row));
  });
  return rows;
}

}  // namespace game
