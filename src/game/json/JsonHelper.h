#pragma once

#include "game/json/JsonArray.h"

namespace game {

// Reads a resource text that is a bare JSON array; a leading byte-order mark is dropped first.
class JsonHelper {
 public:
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    if (engine::json::HasBom(json)) json = engine::json::StripBom(json);
    return detail::ReadWrappedArray<T>(json);
  }
};

}  // namespace game
