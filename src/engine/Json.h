#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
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

// Tells at error level that a data table's text is refused as a whole ("Item.json 无法读取：
// 不是JSON数组").
void ReportUnreadable(std::string_view file, std::string_view reason);

// The data table a loader is reading and the row it is at, for the log. While one is open, the
// member reads below report a member that is there but of the wrong type (the field keeps its
// start value), and Hold reports a number outside the range the game can use, each naming the
// file, the row and the field. Scopes nest; the innermost one names the reports.
class TableScope {
 public:
  // A loader that tells a refused text in words of its own passes false for `tellUnreadable`.
  explicit TableScope(std::string file, bool tellUnreadable = true);
  ~TableScope();
  TableScope(const TableScope&) = delete;
  TableScope& operator=(const TableScope&) = delete;

  // The row now read, counted from 0 (reports count from 1).
  static void AtRow(size_t index);
  // The file of the innermost scope, or empty outside every scope.
  static std::string_view File();
  static void ReportWrongType(std::string_view key);
  // The start-up checks have told already that this field (row counted from 0) is of the wrong
  // type: a loader reading it later keeps quiet about it, so one slip is one warning.
  static void MarkWrongTypeTold(std::string_view file, size_t row, std::string_view key);
  // Forgets those marks (a new round of start-up checks).
  static void ForgetToldWrongTypes() { toldWrongType_.clear(); }
  // The row now read is not an object and is left out.
  static void ReportSkippedRow();
  // A warning about the row now read: "<file> 第<row>行" followed by the text.
  static void ReportRow(std::string_view text);
  // The whole text of the innermost scope's file is refused (see ReportUnreadable).
  static void ReportUnreadable(std::string_view reason);
  // Puts the value (each value of a list) into [lo, hi]; a float that is not finite takes the
  // nearer end (NaN the lower one).
  static void Hold(int& value, int lo, int hi, std::string_view key);
  static void Hold(float& value, float lo, float hi, std::string_view key);
  static void Hold(std::vector<int>& values, int lo, int hi, std::string_view key);
  static void Hold(std::vector<float>& values, float lo, float hi, std::string_view key);

 private:
  static std::string Where(std::string_view key);
  static std::string Where(std::string_view file, size_t row, std::string_view key);
  static inline std::set<std::string> toldWrongType_;
  std::string file_;
  bool tellUnreadable_;
  size_t row_ = 0;
  TableScope* outer_;
  static inline TableScope* current_ = nullptr;
};

// Reads every row of a data table with read(row), inside a scope that names the file and the
// row in the log. A row that is not an object is left out with a warning naming its file and row.
template <class Read>
void ForEachRow(std::string file, const Json& rows, Read&& read) {
  TableScope scope(std::move(file));
  for (size_t i = 0; i < rows.size(); ++i) {
    TableScope::AtRow(i);
    if (!rows[i].is_object()) {
      TableScope::ReportSkippedRow();
      continue;
    }
    read(rows[i]);
  }
}

// Member reads by exact key and by case-insensitive key.
template <class T>
bool Get(const Json& object, std::string_view key, T& out) {
  const Json* member = Field(object, key);
  if (Read(member, out)) return true;
  if (member) TableScope::ReportWrongType(key);
  return false;
}
template <class T>
bool GetCI(const Json& object, std::string_view key, T& out) {
  const Json* member = FieldCI(object, key);
  if (Read(member, out)) return true;
  if (member) TableScope::ReportWrongType(key);
  return false;
}

}  // namespace engine::json
