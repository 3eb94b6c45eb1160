#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// A parameterised case's name as gtest allows it: the label's ASCII letters and digits, every other
// run of characters one '_' (Chinese text has no letters gtest takes, so cases carry ASCII labels).
inline std::string CaseName(std::string_view label) {
  std::string name;
  for (char ch : label) {
    bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    if (keep)
      name += ch;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Unnamed" : name;
}

// The name generator of suites whose cases carry an ASCII `label`.
struct ByLabel {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.label);
  }
};

}  // namespace testsupport
