#pragma once

#include <string>

#include "engine/Json.h"
#include "game/json/TableShape.h"

namespace game {

// One row of the talent table. Its name is also the key of its battle behaviour. Rows live in
// the talent catalogue for the whole program; owners of talents hold the catalogue's own rows.
struct TalentData {
  int id = 0;
  std::string Race;
  std::string TalentName;
  std::string Talenteffect;
  std::string TalentLevel;
};

// Reads a row with the general reader: keys in any letter case, missing keys keep the default.
bool ReadGeneral(const engine::json::Json& json, TalentData& out);
// The talent table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<TalentData>& TalentTableShape();

}  // namespace game
