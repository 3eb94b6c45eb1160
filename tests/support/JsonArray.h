#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A table's text from its rows' texts: "[row,row,...]".
inline std::string JsonArray(const std::vector<std::string>& rows) {
  std::string text = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += ',';
    text += rows[i];
  }
  text += ']';
  return text;
}

}  // namespace testsupport
