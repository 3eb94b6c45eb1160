/*
 * Parses JSON text, reads typed values out of it and reports bad table data with its file, row and
 * field. The Read overloads return false and leave the output untouched when a value is absent or
 * does not fit, so a default set beforehand survives. TableScope objects form a stack through
 * current_: the innermost one supplies the file and row for the messages, and AtRow must be called
 * as rows advance to keep them right.
 */
#include "engine/Json.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"

namespace engine::json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
  // Parses without exceptions first. Only a failure whose caller wants the reason costs a second,
  // throwing parse, which supplies the message.
  Json result = Json::parse(text.begin(), text.end(), nullptr, false);
  if (result.is_discarded()) {
    if (error) {
      try {
        Json probe = Json::parse(text.begin(), text.end());
        (void)probe;
      } catch (const std::exception& e) {
        *error = e.what();
      }
    }
    return std::nullopt;
  }
  return result;
}

bool HasBom(std::string_view text) { return text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF"; }
std::string_view StripBom(std::string_view text) { return HasBom(text) ? text.substr(3) : text; }

const Json* Field(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An exact match wins over one that differs in case; failing that, the first match in the object's
// iteration order is returned.
const Json* FieldCI(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  if (const Json* exact = Field(object, key)) return exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& k = it.key();
    if (k.size() != key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    if (same) return &*it;
  }
  return nullptr;
}

bool Read(const Json* v, long long& out) {
  if (!v) return false;
  if (v->is_number_integer()) {
    // A larger unsigned value would not survive the conversion to a signed one, so it is refused.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
      return false;
    out = v->get<long long>();
    return true;
  }
  if (v->is_number_float()) {
    double d = v->get<double>();
    // Whole floats are accepted: 3.0 reads as 3, while 3.5 is refused. The bounds lie just inside
    // the 64-bit range, which keeps the cast below defined.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

bool Read(const Json* v, int& out) {
  long long wide;
  // The range is checked before narrowing, so 3000000000 is refused instead of wrapping.
  if (!Read(v, wide) || wide < INT_MIN || wide > INT_MAX) return false;
  out = static_cast<int>(wide);
  return true;
}

bool Read(const Json* v, double& out) {
  // Integers are accepted here too, so 2 reads as 2.0.
  if (!v || !v->is_number()) return false;
  out = v->get<double>();
  return true;
}

bool Read(const Json* v, float& out) {
  double d;
  if (!Read(v, d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool Read(const Json* v, bool& out) {
  if (!v || !v->is_boolean()) return false;
  out = v->get<bool>();
  return true;
}

bool Read(const Json* v, std::string& out) {
  if (!v || !v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

// The enclosing scope is saved before current_ is replaced, so scopes can nest; they must end in
// reverse order of creation.
TableScope::TableScope(std::string file, bool tellUnreadable)
    : file_(std::move(file)), tellUnreadable_(tellUnreadable), outer_(current_) {
  current_ = this;
}

TableScope::~TableScope() { current_ = outer_; }

void TableScope::AtRow(size_t index) {
  if (current_) current_->row_ = index;
}

// Needs an open scope; the callers here check current_ first.
std::string TableScope::Where(std::string_view key) { return Where(current_->file_, current_->row_, key); }

std::string TableScope::Where(std::string_view file, size_t row, std::string_view key) {
  // Row indexes count from zero and are shown from one: row 0 gives 第1行.
  return std::string(file) + " 第" + std::to_string(row + 1) + "行的字段 " + std::string(key);
}

// Stores the full location text, so ReportWrongType later stays silent for exactly this file, row
// and field.
void TableScope::MarkWrongTypeTold(std::string_view file, size_t row, std::string_view key) {
  toldWrongType_.insert(Where(file, row, key));
}

// The view points into the scope's own string and must not outlive that scope.
std::string_view TableScope::File() { return current_ ? std::string_view(current_->file_) : std::string_view(); }

void TableScope::ReportSkippedRow() { ReportRow("不是对象，已跳过"); }

void TableScope::ReportRow(std::string_view text) {
  if (current_) Log::Warning(current_->file_ + " 第" + std::to_string(current_->row_ + 1) + "行" + std::string(text));
}

void ReportUnreadable(std::string_view file, std::string_view reason) {
  Log::Error(std::string(file) + " 无法读取：" + std::string(reason));
}

void TableScope::ReportUnreadable(std::string_view reason) {
  // Silent unless the scope was opened with tellUnreadable. The qualified name is needed because
  // the member function hides the free one.
  if (current_ && current_->tellUnreadable_) engine::json::ReportUnreadable(current_->file_, reason);
}

void TableScope::ReportWrongType(std::string_view key) {
  if (current_ && !toldWrongType_.contains(Where(key))) Log::Warning(Where(key) + " 的类型不对，按缺省值读取");
}

void TableScope::Hold(int& value, int lo, int hi, std::string_view key) {
  // std::clamp requires its bounds in order, so an upper bound below lo is raised to lo: with lo 0
  // and hi -1 the result is 0. The value is corrected even without a scope; only the warning needs
  // one.
  const int held = std::clamp(value, lo, std::max(lo, hi));
  if (held == value) return;
  if (current_)
    Log::Warning(Where(key) + " 的数值 " + std::to_string(value) + " 超出范围，按 " + std::to_string(held) + " 读取");
  value = held;
}

void TableScope::Hold(float& value, float lo, float hi, std::string_view key) {
  // NaN would pass through std::clamp, as its comparisons are all false, so it is replaced by lo
  // first. NaN also never equals held, so the replacement is reported.
  const float held = std::isnan(value) ? lo : std::clamp(value, lo, std::max(lo, hi));
  if (held == value) return;
  if (current_)
    Log::Warning(Where(key) + " 的数值 " + FloatToString(value) + " 超出范围，按 " + FloatToString(held) + " 读取");
  value = held;
}

void TableScope::Hold(std::vector<int>& values, int lo, int hi, std::string_view key) {
  // Elements are held one by one, so each one out of range gets its own warning under the same
  // key.
  for (int& value : values) Hold(value, lo, hi, key);
}

void TableScope::Hold(std::vector<float>& values, float lo, float hi, std::string_view key) {
  for (float& value : values) Hold(value, lo, hi, key);
}

}  // namespace engine::json
