/*
 * Holds the talent table's map of columns to fields in one shape, built on first use, and reads
 * rows through it.
 */
#include "game/talent/TalentData.h"

namespace game {

const TableShape<TalentData>& TalentTableShape() {
  static const TableShape<TalentData> shape{
      "TalentTree.json",
      true,
      {
          {"id", &TalentData::id},
          {"Race", &TalentData::Race},
          {"TalentName", &TalentData::TalentName},
          {"Talenteffect", &TalentData::Talenteffect},
          {"TalentLevel", &TalentData::TalentLevel},
      },
      {.unique = {"id", "TalentName"}},
  };
  return shape;
}

bool ReadGeneral(const engine::json::Json& json, TalentData& out) {
  // Anything but an object is refused before `out` is touched, so it keeps its values.
  if (!json.is_object()) return false;
  TalentTableShape().Read(json, out);
  return true;
}

}  // namespace game
