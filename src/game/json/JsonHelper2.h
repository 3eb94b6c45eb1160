#pragma once

#include "game/json/JsonArray.h"

namespace game {

// Like JsonHelper but leaves a byte-order mark in place: a text that starts with one does not
// read, so callers strip it themselves.
class JsonHelper2 {
 public:
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json) {
    return detail::ReadWrappedArray<T>(json);
  }
};

}  // namespace game
