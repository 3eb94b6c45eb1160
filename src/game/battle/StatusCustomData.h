#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Readers for the payload a status carries in CustomData. Whoever made the status chose the type;
// these accept the usual spellings of each kind and give nothing for anything else.
struct StatusCustomData {
  StatusCustomData() = delete;

  // A text payload (std::string, string_view or a C string).
  static std::optional<std::string> Text(const std::any& data) {
    if (const auto* s = std::any_cast<std::string>(&data)) return *s;
    if (const auto* v = std::any_cast<std::string_view>(&data)) return std::string(*v);
    if (const auto* c = std::any_cast<const char*>(&data)) return *c ? std::optional<std::string>(*c) : std::nullopt;
    return std::nullopt;
  }
  static bool TextIs(const std::any& data, std::string_view expected) {
    auto text = Text(data);
    return text && *text == expected;
  }
  // A whole-number payload.
  static std::optional<int> Int(const std::any& data) {
    if (const auto* i = std::any_cast<int>(&data)) return *i;
    if (const auto* l = std::any_cast<long>(&data)) return static_cast<int>(*l);
    return std::nullopt;
  }
  // A pair of numbers (first, second).
  static std::optional<std::pair<float, float>> FloatPair(const std::any& data) {
    if (const auto* p = std::any_cast<std::pair<float, float>>(&data)) return *p;
    if (const auto* d = std::any_cast<std::pair<double, double>>(&data))
      return std::pair<float, float>(static_cast<float>(d->first), static_cast<float>(d->second));
    return std::nullopt;
  }
};

}  // namespace game
