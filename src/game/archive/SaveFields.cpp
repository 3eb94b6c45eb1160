/*
 * Gives each float a double that prints short and spells the member paths that a Reader reports.
 */
#include "game/archive/SaveFields.h"

#include <cmath>
#include <cstdlib>

#include "engine/Format.h"

namespace game {

double SaveFields::FloatValue(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);  // written as null
  // The float nearest 0.05 becomes the text "0.05", then the double 0.05.
  return std::strtod(engine::FloatToString(value).c_str(), nullptr);
}

std::string SaveFields::Reader::PathOf(std::string_view key) const {
  std::string path(record_);
  if (index_ >= 0) {
    path += '[';
    path += std::to_string(index_);
    path += ']';
  }
  path += ".";
  path += key;
  return path;
}

}  // namespace game
