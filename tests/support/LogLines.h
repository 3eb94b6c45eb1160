#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Reading a battle log the way a player reads it: by its lines, for lines that claim a change of
// nothing or show Latin letters.

namespace testsupport {

inline std::vector<std::string> Lines(const std::string& log) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= log.size()) {
    const size_t end = std::min(log.find('\n', start), log.size());
    lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The lines of a log that claim a change of nothing: a number 0 standing on its own ("恢复了 0 点生命！",
// "伤害减少了0点", "回复0生命").
inline std::vector<std::string> ZeroClaims(const std::string& log) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(log)) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '0') continue;
      const bool before = i > 0 && (IsDigit(line[i - 1]) || line[i - 1] == '.');
      const bool after = i + 1 < line.size() && (IsDigit(line[i + 1]) || line[i + 1] == '.');
      // What is left ("剩余耐久 0") is a state, not a change.
      const std::string head = line.substr(0, i);
      const bool remaining = head.ends_with("剩余耐久 ") || head.ends_with("剩余") || head.ends_with("剩余 ") ||
                             head.ends_with("剩余回合：");
      if (!before && !after && !remaining) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

// The lines of a log with a Latin letter in them. The level mark "Lv.3" and the stack mark "x3"
// are the game's own signs and pass.
inline std::vector<std::string> LatinLines(const std::string& log) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(log)) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (!std::isalpha(static_cast<unsigned char>(line[i]))) continue;
      if (line.compare(i, 3, "Lv.") == 0 && i + 3 < line.size() && IsDigit(line[i + 3])) {
        i += 2;
        continue;
      }
      if (line[i] == 'x' && i + 1 < line.size() && IsDigit(line[i + 1])) continue;
      found.push_back(line);
      break;
    }
  }
  return found;
}

}  // namespace testsupport
