#pragma once

#include <string>
#include <string_view>

namespace game {

// The simple (unqualified) name of a class, as the compiler spells it: "running", "ItemStorage".
template <class T>
std::string TypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  size_t start = pretty.find("T = ");
  if (start == std::string_view::npos) return "object";
  start += 4;
  size_t end = pretty.find_first_of(";]", start);
  std::string_view full = pretty.substr(start, end - start);
  size_t colon = full.rfind("::");
  if (colon != std::string_view::npos) full.remove_prefix(colon + 2);
  return std::string(full);
}

}  // namespace game
