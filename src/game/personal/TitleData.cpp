/*
 * Fills title records from JSON objects through one shared column shape; anything but an object is
 * turned down before the record is touched.
 */
#include "game/personal/TitleData.h"

namespace game {

const TableShape<TitleData>& TitleTableShape() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const TableShape<TitleData> shape{
      "TitleCollection.json",
      true,
      {
          {"ID", &TitleData::ID},
          {"TitleName", &TitleData::TitleName},
          {"TitleIntroduction", &TitleData::TitleIntroduction},
          {"TitleAttributes", &TitleData::TitleAttributes},
      },
      {.unique = {"ID", "TitleName"}},
  };
  return shape;
}

bool ReadGeneral(const engine::json::Json& json, TitleData& out) {
  if (!json.is_object()) return false;
  TitleTableShape().Read(json, out);
  return true;
}

}  // namespace game
