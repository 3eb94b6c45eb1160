#pragma once

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

// Reading a battle line with the state it was written in: a heal or a reflection a line tells must
// have been dealt, and a guard is spent only on a blow it lessens.

namespace testsupport {

// The guarding statuses whose stacks are followed.
inline const std::vector<std::string>& GuardNames() {
  static const std::vector<std::string> names = {"石甲", "花盾", "冰甲", "坚韧", "冰盾", "水盾"};
  return names;
}

// How far back a heal's gain is looked for: a heal's own line follows whatever its heal set off
// first, and that may run deep (the life tree's blow, the [繁茂] it brings with a heal of its own,
// that heal's blow and [枯竭] lines, and so on); a heal told at full health still finds no gain.
constexpr size_t kLinesLookedBack = 40;

// A battle line and the state around it: at the moment it was written, at the line before, and
// the lowest health each side had over the lines looked back at.
struct LineMoment {
  std::string line, lineBefore;
  int playerHp = 0, enemyHp = 0;
  int playerHpBefore = 0, enemyHpBefore = 0;
  int playerHpLowest = 0, enemyHpLowest = 0;
  float damageTaken = 0, damageTakenBefore = 0;  // all that hits have taken off the player so far
  std::map<std::string, int> playerGuards, enemyGuards;  // guard name -> stacks held
  std::map<std::string, int> playerGuardsBefore, enemyGuardsBefore;
};

// Each Chinese character of a pattern stands in a group of its own: a character of several bytes
// with a bare "?" after it would make only its last byte optional.
inline int Captured(const std::string& line, const std::regex& pattern) {
  std::smatch m;
  return std::regex_search(line, m, pattern) ? std::stoi(m[1].str()) : -1;
}

// The heal of N a line tells, or -1. 古老赐福-流转 heals inside the blow that sets it off, before that
// blow's own line, so its gain and the blow's loss meet in one step: it is left out.
inline int HealTold(const std::string& line) {
  static const std::regex heal(R"((?:回复|恢复)(?:了)?\s*(\d+)\s*(?:点)?\s*生命)");
  if (line.find("试图回复") != std::string::npos || line.starts_with("古老赐福-流转")) return -1;
  return Captured(line, heal);
}

// The reflection or counter of N a line tells, or -1.
inline int ReflectionTold(const std::string& line) {
  static const std::regex reflection(
      R"((?:石甲反伤造成|石甲反伤：你受到|荆棘反伤：你受到|荆棘反伤：敌人受到|荆棘藤曼反伤|倒刺外壳：反伤|格挡反击对.*造成了|人马一体反击造成|热息喷吐：反击造成)\s*(\d+))");
  return Captured(line, reflection);
}

inline bool IsGuardLine(const std::string& line) {
  static const std::vector<std::string> guardLines = {"格挡生效", "坚韧生效", "鳞甲生效", "冰甲减免",
                                                      "【石甲】抵挡", "花盾抵挡", "【冰盾】抵消", "【水盾】抵消"};
  return std::any_of(guardLines.begin(), guardLines.end(),
                     [&](const std::string& g) { return line.find(g) != std::string::npos; });
}

// A heal of N told: one side gained at least N over the lines looked back at.
inline void CheckHealDealt(const LineMoment& m, std::vector<std::string>& faults) {
  const int told = HealTold(m.line);
  if (told <= 0) return;
  const int gained = std::max(m.playerHp - m.playerHpLowest, m.enemyHp - m.enemyHpLowest);
  if (gained < told) faults.push_back("(" + std::to_string(gained) + " gained) " + m.line);
}

// A reflection or a counter of N told: the side it went to lost at least N since the line before,
// or all it had left.
inline void CheckReflectionDealt(const LineMoment& m, std::vector<std::string>& faults) {
  const int told = ReflectionTold(m.line);
  if (told <= 0) return;
  const int enemyLost = m.enemyHpBefore - m.enemyHp;
  const int playerLost = static_cast<int>(m.damageTaken - m.damageTakenBefore);
  if (std::max(enemyLost, playerLost) < told && !(enemyLost > 0 && m.enemyHp == 0)) faults.push_back(m.line);
}

// A guard spent on a blow it did not lessen: its line lessens a blow to itself or claims to lessen a
// blow of 1, it speaks after 坚韧 brought the same blow to 1, or its stacks fell with no line of its own
// (坚韧 speaks before it spends).
inline void CheckGuardsSpentOnWhatTheyLessen(const LineMoment& m, std::vector<std::string>& faults) {
  static const std::regex block(R"(格挡生效，伤害从 (\d+) 减免为 (\d+))");
  static const std::regex toughness(R"(坚韧生效，将 (\d+) 点伤害降为 1 点)");
  std::smatch found;
  if (std::regex_search(m.line, found, block) && found[1].str() == found[2].str()) faults.push_back(m.line);
  if (const int tough = Captured(m.line, toughness); tough >= 0 && tough <= 1) faults.push_back(m.line);
  if (Captured(m.lineBefore, toughness) >= 0 && IsGuardLine(m.line) && m.line.find("坚韧生效") == std::string::npos)
    faults.push_back("after 坚韧 brought the blow to 1: " + m.line);
  for (const bool player : {true, false}) {
    const auto& now = player ? m.playerGuards : m.enemyGuards;
    const auto& before = player ? m.playerGuardsBefore : m.enemyGuardsBefore;
    for (const auto& [name, stacks] : now) {
      auto held = before.find(name);
      if (held == before.end() || stacks >= held->second) continue;
      if (m.line.find(name) == std::string::npos && m.lineBefore.find(name) == std::string::npos)
        faults.push_back(std::string(player ? "your " : "the enemy's ") + name + " lost a stack with no line: " + m.line);
    }
  }
}

}  // namespace testsupport
