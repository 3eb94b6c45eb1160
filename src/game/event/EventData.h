#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/json/TableShape.h"

namespace game {

// One random event of the event table: a text for a sub-area and two choices, each with a few
// possible result texts. Rows are read once per run and shared; the default event is a fresh
// record on every request.
class EventData {
 public:
  std::string Environment;
  int EventNumber = 0;
  std::string Event;
  std::string Option1;
  std::string Option1Result1;
  std::string Option1Result2;
  std::string Option2;
  std::string Option2Result1;
  std::string Option2Result2;
  std::string Option2Result3;

  // The non-empty results of the first choice, in order.
  std::vector<std::string> GetOption1Results() const;
  // The non-empty results of the second choice, in order.
  std::vector<std::string> GetOption2Results() const;
};

// Table reader: exact keys; a missing or mistyped key leaves the field empty.
bool ReadSimple(const engine::json::Json& json, EventData& out);
// The event table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<EventData>& EventTableShape();

}  // namespace game
