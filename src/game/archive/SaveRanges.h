#pragma once

#include <string>

#include "game/archive/SaveNotes.h"

namespace game {

// Holds the numbers of a save to the ranges the game can use: each value outside its range is
// set to the nearest end of it (a float that is not finite to the member's start value), and a
// note naming the member is kept for the warning that the load logs (a save that only looks at
// the previous file logs nothing).
class SaveRanges {
 public:
  explicit SaveRanges(SaveNotes& notes) : notes_(notes) {}

  void Int(int& value, int lo, int hi, const std::string& member);
  void Float(float& value, float lo, float hi, float fallback, const std::string& member);
  // Levels of a table row: 1 up to the row's highest level (1 when the row gives none).
  void Level(int& value, int levelMax, const std::string& member);

 private:
  SaveNotes& notes_;
};

}  // namespace game
