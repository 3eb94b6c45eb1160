/*
 * Clamps loaded numbers in place and adds a note with the old and new value when one changes.
 */
#include "game/archive/SaveRanges.h"

#include <algorithm>
#include <cmath>

#include "engine/Format.h"

namespace game {

void SaveRanges::Int(int& value, int lo, int hi, const std::string& member) {
  // std::clamp needs lo <= hi, so a maximum below lo counts as lo: Level with levelMax 0 gives 1.
  const int held = std::clamp(value, lo, std::max(lo, hi));
  if (held == value) return;
  notes_.Add(member + ": " + std::to_string(value) + " → " + std::to_string(held));
  value = held;
}

void SaveRanges::Float(float& value, float lo, float hi, float fallback, const std::string& member) {
  const float held = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
  // NaN compares unequal to everything, so its replacement is noted too.
  if (held == value) return;
  notes_.Add(member + ": " + engine::FloatToString(value) + " → " + engine::FloatToString(held));
  value = held;
}

void SaveRanges::Level(int& value, int levelMax, const std::string& member) { Int(value, 1, levelMax, member); }

}  // namespace game
