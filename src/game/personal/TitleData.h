#pragma once

#include <string>

#include "engine/Json.h"
#include "game/json/TableShape.h"

namespace game {

// One row of the title table. Its texts are for display only.
struct TitleData {
  int ID = 0;
  std::string TitleName;
  std::string TitleIntroduction;
  std::string TitleAttributes;
};

// Reads a row with the general reader (keys in any letter case; missing keys keep the default).
bool ReadGeneral(const engine::json::Json& json, TitleData& out);
// The title table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<TitleData>& TitleTableShape();

}  // namespace game
