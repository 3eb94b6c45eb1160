#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"

namespace game::detail {

// Reads a bare JSON array by wrapping it as { "array": ... } and reading the member with the
// simple reader: keys must equal the field names exactly (each record type provides
// `bool ReadSimple(const engine::json::Json&, T&)`). Nothing when the text is not an array; a
// row that is not an object is left out. The caller's TableScope, when there is one, names the
// file and the rows in the log.
template <class T>
std::optional<std::vector<T>> ReadWrappedArray(std::string_view text) {
  std::string wrapped = "{ \"array\": ";
  wrapped += text;
  wrapped += "}";
  std::string error;
  auto root = engine::json::Parse(wrapped, &error);
  if (!root) {
    if (engine::json::TableScope::File().empty())
      engine::Log::Warning("JSON array could not be read: " + error);
    else
      engine::json::TableScope::ReportUnreadable("不是有效的JSON（" + error + "）");
    return std::nullopt;
  }
  const engine::json::Json* array = engine::json::Field(*root, "array");
  if (!array || !array->is_array()) {
    engine::json::TableScope::ReportUnreadable("不是JSON数组");
    return std::nullopt;
  }
  std::vector<T> out;
  out.reserve(array->size());
  for (size_t i = 0; i < array->size(); ++i) {
    const engine::json::Json& element = (*array)[i];
    engine::json::TableScope::AtRow(i);
    if (!element.is_object()) {
      engine::json::TableScope::ReportSkippedRow();
      continue;
    }
    T record{};
    ReadSimple(element, record);
    out.push_back(std::move(record));
  }
  return out;
}

}  // namespace game::detail
