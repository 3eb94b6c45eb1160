#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/json/TableShape.h"

namespace game {

// One skill: a row of the skill table, or an owned copy of one (the player's inventory, an
// enemy's skills, a throw-away strike). Every tunable value is an array with one element per
// level, read at the level index. A plain value: copying it makes an independent skill.
class SkillData {
 public:
  int ID = 0;
  std::string SkillName;
  int Level = 0;
  int LevelMax = 0;
  std::vector<int> ConsumeVit;
  std::vector<int> ConsumeMny;
  std::vector<int> Upgradeskillpoints;
  std::vector<float> SkillHit;
  std::vector<float> SkillDamage;
  std::vector<float> SkillSpeedBonus;
  std::vector<float> SkillAttackBonus;
  std::vector<float> SkillDamageReduction;
  std::vector<float> SkillRestoresHealth;
  std::vector<float> SkillDefenseBonus;
  std::vector<float> SkillSpeedReduction;
  std::vector<float> SkillEvasionBonus;
  std::vector<int> SkillNumber;
  std::string SkillEffect;  // the table's own note; the game does not read it

  // clamp(level - 1, 0, levelMax - 1), and 0 when levelMax is 0 or less: never negative, so
  // together with GetArrayValue it never reads outside an array.
  static int LevelIndexOf(int level, int levelMax);
  // The index every per-level array of this skill is read at.
  int LevelIndex() const { return LevelIndexOf(Level, LevelMax); }

  // array[index] when the array has that element, else defaultValue (also for an empty array).
  static int GetArrayValue(const std::vector<int>& array, int index, int defaultValue);
  static float GetArrayValue(const std::vector<float>& array, int index, float defaultValue);

  // Skill points to go one level up; 0 at the highest level, and 0 when the table lists no cost
  // for the current level.
  int GetUpgradeCost() const;
  // One level up while below the highest level.
  bool Upgrade();
  // The description at the current level, from the skill's effect; "效果解析失败" when the
  // effect could not describe it (the reason goes to the log).
  std::string GetFormattedEffect() const;
};

// Reads the skill table text: a bare JSON array of rows whose keys are the field names above,
// matched without regard to letter case. A missing key leaves the field empty or 0. Nothing, with
// the reason in *error, when the text is not a JSON array or a value has the wrong type.
std::optional<std::vector<SkillData>> ReadSkillTable(std::string_view text, std::string* error = nullptr);
// The skill table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<SkillData>& SkillTableShape();

}  // namespace game
