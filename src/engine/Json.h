#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

using Json = nlohmann::json;

// Parses without throwing; on failure returns nothing and, when asked, the parser's reason.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// Drops one leading byte-order mark (U+FEFF in UTF-8).
std::string_view StripBom(std::string_view text);
bool HasBom(std::string_view text);

// A member by exact key, or null.
const Json* Field(const Json& object, std::string_view key);
// A member by key ignoring ASCII letter case (an exact match wins), or null.
const Json* FieldCI(const Json& object, std::string_view key);

// Typed reads: true when the value is present and of the type; otherwise out is left as it was.
// Integers accept whole-valued numbers within range; floats accept any number.
bool Read(const Json* value, int& out);
bool Read(const Json* value, long long& out);
bool Read(const Json* value, float& out);
bool Read(const Json* value, double& out);
bool Read(const Json* value, bool& out);
bool Read(const Json* value, std::string& out);
template <class T>
bool Read(const Json* value, std::vector<T>& out) {
  if (!value || !value->is_array()) return false;
  std::vector<T> items;
  items.reserve(value->size());
  for (const Json& element : *value) {
    T item{};
    if (!Read(&element, item)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

// Member reads by exact key and by case-insensitive key.
template <class T>
bool Get(const Json& object, std::string_view key, T& out) {
  return Read(Field(object, key), out);
}
template <class T>
bool GetCI(const Json& object, std::string_view key, T& out) {
  return Read(FieldCI(object, key), out);
}

}  // namespace engine::json
