#include "engine/Json.h"

#include <cctype>
#include <climits>
#include <cmath>

namespace engine::json {

std::optional<Json> Parse(std::string_view text, std::string* error) {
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
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
      return false;
    out = v->get<long long>();
    return true;
  }
  if (v->is_number_float()) {
    double d = v->get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.2e18 || d > 9.2e18) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

bool Read(const Json* v, int& out) {
  long long wide;
  if (!Read(v, wide) || wide < INT_MIN || wide > INT_MAX) return false;
  out = static_cast<int>(wide);
  return true;
}

bool Read(const Json* v, double& out) {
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

}  // namespace engine::json
