/*
 * Holds the level arithmetic of a skill and turns the skill table's JSON text into rows.
 * ReadSkillTable parses the text, fills each row through the columns listed in SkillTableShape and
 * then holds the numbers to their ranges. Loading is all or nothing: the first row that cannot be
 * read refuses the whole table. Later lookups go through LevelIndexOf and GetArrayValue, which
 * tolerate odd levels and short arrays.
 */
#include "game/skill/SkillData.h"

#include <algorithm>
#include <exception>
#include <variant>

#include "engine/Json.h"
#include "engine/Log.h"
#include "game/skill/SkillEffectFactory.h"

namespace game {

// Maps a level counted from 1 to an array index and keeps it inside the level range. With a
// maximum of 5, level 3 gives 2, level 0 gives 0 and level 9 gives 4; a maximum of 0 always gives
// 0.
int SkillData::LevelIndexOf(int level, int levelMax) {
  if (levelMax <= 0) return 0;
  return std::max(0, std::min(level - 1, levelMax - 1));
}

// An array may have fewer entries than the skill has levels; the default then stands in. The
// negative check comes before the cast to an unsigned type.
int SkillData::GetArrayValue(const std::vector<int>& array, int index, int defaultValue) {
  if (index < 0 || static_cast<size_t>(index) >= array.size()) return defaultValue;
  return array[static_cast<size_t>(index)];
}

float SkillData::GetArrayValue(const std::vector<float>& array, int index, float defaultValue) {
  if (index < 0 || static_cast<size_t>(index) >= array.size()) return defaultValue;
  return array[static_cast<size_t>(index)];
}

// 0 means either that the skill is at its top level or that the table gives no cost, so the result
// alone cannot tell a free upgrade from an impossible one. Level 2 of 5 reads entry 1.
int SkillData::GetUpgradeCost() const {
  if (Level >= LevelMax) return 0;
  // Level is below LevelMax here, so the level index is Level - 1 for every level from 1 on.
  return GetArrayValue(Upgradeskillpoints, LevelIndex(), 0);
}

// Charges nothing. A caller that needs the price must read GetUpgradeCost first, because raising
// the level moves the index to the next entry.
bool SkillData::Upgrade() {
  if (Level >= LevelMax) return false;
  ++Level;
  return true;
}

// An exception from the description code is logged and replaced by a fixed text, so it does not
// reach the caller.
std::string SkillData::GetFormattedEffect() const {
  try {
    return SkillEffectFactory::Instance().GetSkillDescription(*this);
  } catch (const std::exception& e) {
    engine::Log::Error("技能" + SkillName + "效果计算失败：" + e.what());
    return "效果解析失败";
  }
}

const TableShape<SkillData>& SkillTableShape() {
  // Built once, on first use. A new table column has to be listed here to be read at all. ReadRow
  // uses only the columns, not the uniqueness or length rules.
  static const TableShape<SkillData> shape{
      "SkillTable.json",
      true,
      {
          {"ID", &SkillData::ID},
          {"SkillName", &SkillData::SkillName},
          {"Level", &SkillData::Level},
          {"LevelMax", &SkillData::LevelMax},
          {"ConsumeVit", &SkillData::ConsumeVit},
          {"ConsumeMny", &SkillData::ConsumeMny},
          {"Upgradeskillpoints", &SkillData::Upgradeskillpoints},
          {"SkillHit", &SkillData::SkillHit},
          {"SkillDamage", &SkillData::SkillDamage},
          {"SkillSpeedBonus", &SkillData::SkillSpeedBonus},
          {"SkillAttackBonus", &SkillData::SkillAttackBonus},
          {"SkillDamageReduction", &SkillData::SkillDamageReduction},
          {"SkillRestoresHealth", &SkillData::SkillRestoresHealth},
          {"SkillDefenseBonus", &SkillData::SkillDefenseBonus},
          {"SkillSpeedReduction", &SkillData::SkillSpeedReduction},
          {"SkillEvasionBonus", &SkillData::SkillEvasionBonus},
          {"SkillNumber", &SkillData::SkillNumber},
          {"SkillEffect", &SkillData::SkillEffect},
      },
      {.unique = {"ID", "SkillName"},
       .lengths = {{"ConsumeVit", " LevelMax ", LevelCount},
                   {"ConsumeMny", " LevelMax ", LevelCount},
                   {"Upgradeskillpoints", " LevelMax ", LevelCount},
                   {"SkillHit", " LevelMax ", LevelCount},
                   {"SkillDamage", " LevelMax ", LevelCount},
                   {"SkillSpeedBonus", " LevelMax ", LevelCount},
                   {"SkillAttackBonus", " LevelMax ", LevelCount},
                   {"SkillDamageReduction", " LevelMax ", LevelCount},
                   {"SkillRestoresHealth", " LevelMax ", LevelCount},
                   {"SkillDefenseBonus", " LevelMax ", LevelCount},
                   {"SkillSpeedReduction", " LevelMax ", LevelCount},
                   {"SkillEvasionBonus", " LevelMax ", LevelCount},
                   {"SkillNumber", " LevelMax ", LevelCount}},
       .wrongKindRefusesTable = true},
  };
  return shape;
}

namespace {

// Reads one member when present; a present member of the wrong type is an error.
template <class T>
bool ReadMember(const engine::json::Json& row, std::string_view key, T& out, std::string& error) {
  const engine::json::Json* value = engine::json::FieldCI(row, key);
  // An absent or null field counts as success and leaves the member at the value it already had.
  if (!value || value->is_null()) return true;
  if (engine::json::Read(value, out)) return true;
  error = "字段" + std::string(key) + "的类型不对";
  return false;
}

// Stops at the first bad column, which leaves the skill partly filled; on false the caller must
// discard it.
bool ReadRow(const engine::json::Json& row, SkillData& skill, std::string& error) {
  for (const auto& column : SkillTableShape().columns) {
    // The members have different types, so the column stores a variant of member pointers; the
    // generic lambda is instantiated for each and reads straight into the matching field.
    const bool read =
        std::visit([&](auto member) { return ReadMember(row, column.name, skill.*member, error); }, column.member);
    if (!read) return false;
  }
  return true;
}

// Levels up to at most 100 (0 where the row gives none), costs and counts not negative, fractions
// within 0 and 100.
void HoldToRanges(SkillData& skill) {
  using engine::json::TableScope;
  // Must come before Level, whose upper bound is taken from it. With a LevelMax of 0 that bound is
  // still 1.
  TableScope::Hold(skill.LevelMax, 0, 100, "LevelMax");
  TableScope::Hold(skill.Level, 0, std::max(skill.LevelMax, 1), "Level");
  TableScope::Hold(skill.ConsumeVit, 0, 1000000, "ConsumeVit");
  TableScope::Hold(skill.ConsumeMny, 0, 1000000, "ConsumeMny");
  TableScope::Hold(skill.Upgradeskillpoints, 0, 1000000, "Upgradeskillpoints");
  TableScope::Hold(skill.SkillNumber, 0, 100, "SkillNumber");
  // Only the first entry spells out std::pair; the others take their type from it. The pairs hold
  // pointers so that Hold works on the skill's own arrays.
  for (auto [values, key] : {std::pair{&skill.SkillHit, "SkillHit"},
                             {&skill.SkillDamage, "SkillDamage"},
                             {&skill.SkillSpeedBonus, "SkillSpeedBonus"},
                             {&skill.SkillAttackBonus, "SkillAttackBonus"},
                             {&skill.SkillDamageReduction, "SkillDamageReduction"},
                             {&skill.SkillRestoresHealth, "SkillRestoresHealth"},
                             {&skill.SkillDefenseBonus, "SkillDefenseBonus"},
                             {&skill.SkillSpeedReduction, "SkillSpeedReduction"},
                             {&skill.SkillEvasionBonus, "SkillEvasionBonus"}})
    TableScope::Hold(*values, 0.0f, 100.0f, key);
}

}  // namespace

// An empty vector is a valid table without rows, while nullopt means the text was refused. The
// error pointer may be null and is written only on refusal.
std::optional<std::vector<SkillData>> ReadSkillTable(std::string_view text, std::string* error) {
  std::string reason;
  // Only the view is moved past the mark; the text itself is not copied.
  if (engine::json::HasBom(text)) text = engine::json::StripBom(text);
  auto root = engine::json::Parse(text, &reason);
  if (!root) {
    if (error) *error = "SkillTable.json 不是有效的JSON（" + reason + "）";
    return std::nullopt;
  }
  if (root->is_null()) return std::vector<SkillData>{};  // "null" reads as no rows
  if (!root->is_array()) {
    if (error) *error = "SkillTable.json 不是JSON数组";
    return std::nullopt;
  }
  std::vector<SkillData> rows;
  rows.reserve(root->size());
  // AtRow and Hold are static and are not handed this object, so it has to stay alive throughout
  // the loop.
  engine::json::TableScope scope("SkillTable.json");
  for (size_t i = 0; i < root->size(); ++i) {
    const engine::json::Json& element = (*root)[i];
    if (!element.is_object()) {
      // Messages count rows from 1, so index 0 is reported as row 1, whereas AtRow below takes the
      // index from 0.
      if (error) *error = "SkillTable.json 第" + std::to_string(i + 1) + "行不是对象";
      return std::nullopt;
    }
    // A fresh object for each row, so a column missing here cannot inherit the previous row's
    // value.
    SkillData skill;
    if (!ReadRow(element, skill, reason)) {
      if (error) *error = "SkillTable.json 第" + std::to_string(i + 1) + "行：" + reason;
      return std::nullopt;
    }
    // The row is set before its values are held, so that the two belong together.
    engine::json::TableScope::AtRow(i);
    HoldToRanges(skill);
    rows.push_back(std::move(skill));
  }
  return rows;
}

}  // namespace game
