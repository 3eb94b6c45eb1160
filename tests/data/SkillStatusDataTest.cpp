/*
 * Checks the skill and status tables on their own and against the names that code uses to look
 * them up. Skill rows come from ReadSkillTable; status rows are examined first as raw JSON and
 * then as typed rows, and finally through StatusManager's templates. The constant name lists tie
 * the two halves together: a name in them that has no row fails a test. StatusManager holds a
 * shared catalogue, so the tests that use it run in a fixture that resets it before and after.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/skill/SkillData.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/StatusManager.h"

namespace {

using game::Status;
using game::StatusManager;

// A table that does not parse is recorded as a failure here, with the reader's own message. A
// missing resource just gives an empty list, and the first test's check for a non-empty table is
// what reports it.
std::vector<game::SkillData> LoadSkills() {
  auto text = engine::Resources::LoadText("SkillTable");
  if (!text) return {};
  std::string error;
  auto rows = game::ReadSkillTable(*text, &error);
  EXPECT_TRUE(rows) << error;
  return rows ? *rows : std::vector<game::SkillData>{};
}

TEST(SkillStatusDataTest, SkillTableReadsWithIdsThatAreUniqueAndReal) {
  auto skills = LoadSkills();
  ASSERT_FALSE(skills.empty());
  // Ids and names must each be unique, because both serve as keys: the tests below find skills by
  // SkillName alone.
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& skill : skills) {
    EXPECT_TRUE(ids.insert(skill.ID).second) << "duplicate id " << skill.ID;
    EXPECT_TRUE(names.insert(skill.SkillName).second) << "duplicate name " << skill.SkillName;
    EXPECT_NE(skill.ID, 999) << skill.SkillName;
    EXPECT_GT(skill.ID, 0) << skill.SkillName;
    EXPECT_FALSE(skill.SkillName.empty()) << skill.ID;
  }
}

TEST(SkillStatusDataTest, EverySkillHasItsLevelsFilled) {
  for (const auto& skill : LoadSkills()) {
    SCOPED_TRACE(skill.SkillName);
    EXPECT_GE(skill.LevelMax, 1);
    EXPECT_GE(skill.Level, 1);
    EXPECT_LE(skill.Level, skill.LevelMax);
    // Clamped at 0 so that a negative LevelMax cannot turn into a huge unsigned size. The lists
    // below may be longer than this but not shorter, so that every level up to LevelMax has a
    // value.
    const size_t levels = static_cast<size_t>(std::max(skill.LevelMax, 0));
    EXPECT_GE(skill.ConsumeVit.size(), levels);
    EXPECT_GE(skill.ConsumeMny.size(), levels);
    // Upgrades lie between levels, so a skill with 5 levels needs 4 costs. The test for levels
    // above 0 keeps 0 - 1 from wrapping round to the largest size_t.
    EXPECT_GE(skill.Upgradeskillpoints.size(), levels > 0 ? levels - 1 : 0);
    for (const auto* values : {&skill.SkillHit, &skill.SkillDamage, &skill.SkillSpeedBonus, &skill.SkillAttackBonus,
                               &skill.SkillDamageReduction, &skill.SkillRestoresHealth, &skill.SkillDefenseBonus,
                               &skill.SkillSpeedReduction, &skill.SkillEvasionBonus})
      EXPECT_GE(values->size(), levels);
    EXPECT_GE(skill.SkillNumber.size(), levels);
    // With 3 levels this looks at costs 0 and 1, the steps from level 1 and level 2. The second
    // condition keeps the index inside the list, because the size check above records a failure
    // without stopping the test.
    for (size_t k = 0; k + 1 < levels && k < skill.Upgradeskillpoints.size(); ++k)
      EXPECT_GT(skill.Upgradeskillpoints[k], 0) << "level " << k + 1 << " upgrades for free";
    // Hit values are fractions and not percentages: 0.35 passes, 35 fails.
    for (float hit : skill.SkillHit) {
      EXPECT_GE(hit, 0.0f);
      EXPECT_LE(hit, 1.0f);
    }
  }
}

TEST(SkillStatusDataTest, TheStarterAndEveryNamedEffectHaveARow) {
  std::set<std::string> names;
  for (const auto& skill : LoadSkills()) names.insert(skill.SkillName);
  EXPECT_TRUE(names.count("撞击"));
  // The effect factory is the source of the names here, so a special effect added there needs a
  // row in SkillTable with exactly the same SkillName.
  for (const auto& special : game::SkillEffectFactory::SpecialEffects())
    EXPECT_TRUE(names.count(std::string(special.name))) << special.name << " has an effect but no row";
}

// Statuses the catalogue adjusts by name.
const char* const kAdjustedNames[] = {
    "淬毒", "中毒",     "冰冻", "灼烧", "祝福", "呓语", "愤怒", "诅咒", "灾祸", "灾难", "灾劫", "灾熵", "凋零",
    "眩晕", "腐孢",     "坚韧", "血性", "躁乱", "碎甲", "石甲", "流血", "伤口", "鳞甲", "迷幻", "死气", "诡术",
    "恐惧", "深度恐惧", "影依", "无形", "影爪", "寄生", "花盾", "藤鞭", "弱点", "石化", "魔气", "侵蚀", "不灭",
    "定身", "封印",     "暗示", "污染", "饱腹", "枯竭", "繁茂", "鼓舞", "饥饿", "绿叶", "落叶"};

// Statuses that battle rules, skills, items and talents copy from the catalogue by name.
const char* const kFetchedNames[] = {
    "束缚", "混乱",     "伤口", "麻痹",     "迷幻",     "流血",     "眩晕", "畏惧",     "弱点", "凋零", "鳞甲", "诅咒",
    "灼烧", "寄生",     "定身", "侵蚀",     "中毒",     "魔气",     "碎甲", "死气",     "愤怒", "惊吓", "恐惧", "坚韧",
    "冰冻", "鼓舞",     "淬毒", "木化",     "减速",     "饱腹",     "饥饿", "躁乱",     "藤鞭", "花盾", "繁茂", "祝福",
    "石化", "深度恐惧", "污染", "枯竭",     "无形",     "影爪",     "影依", "封印",     "失明", "呓语", "不灭", "灾祸",
    "灾难", "灾劫",     "灾熵", "攻击增强", "防御增强", "速度增强", "飘影", "治愈光环", "冰盾"};

// The table-driven skills that put a status on their target, with that status.
const std::pair<const char*, const char*> kSkillStatuses[] = {
    {"火晶烛", "灼烧"}, {"闪耀", "失明"},     {"毒蚀", "中毒"}, {"冰锁", "冰冻"},
    {"冰晶泪", "冰冻"}, {"藤曼缠绕", "束缚"}, {"恐吓", "惊吓"}, {"淬毒", "淬毒"}};

// Gives an empty optional if the resource is missing, and otherwise whatever the reader returns.
// Callers assert on it before they use the list.
std::optional<StatusManager::StatusListWrapper> LoadStatusRows() {
  auto text = engine::Resources::LoadText("StatusTable");
  if (!text) return std::nullopt;
  return StatusManager::ReadStatusTable(*text);
}

class StatusCatalogueDataTest : public ::testing::Test {
 protected:
  void SetUp() override { StatusManager::Reset(); }
  void TearDown() override { StatusManager::Reset(); }
};

// Works in two passes. The raw JSON pass sees column names and value kinds, which are no longer
// visible once rows are read into typed fields; the second pass checks the values themselves.
TEST_F(StatusCatalogueDataTest, StatusTableRowsAreWellFormed) {
  auto text = engine::Resources::LoadText("StatusTable");
  ASSERT_TRUE(text);
  auto json = engine::json::Parse(*text);
  ASSERT_TRUE(json && json->is_array());
  // The complete set of columns a row may have. A new column must be added here too, and one that
  // holds text must also join the string columns in the loop below, or it is expected to be a
  // number.
  const std::set<std::string> keys = {"ID",
                                      "StatusType",
                                      "StatusName",
                                      "StateProbability",
                                      "StateSpeedReduction",
                                      "StatusDefenseDown",
                                      "StatusLifeReduction",
                                      "StatusAttackReduction",
                                      "StatusAttackIncrease",
                                      "StatusDefenseIncrease",
                                      "StatusSpeedIncrease",
                                      "StatusCriticalIncrease",
                                      "StatusCriticalDamageIncrease",
                                      "StatusDamageDeepening",
                                      "StatusDescription",
                                      "StateReductionValue",
                                      "OtherStatusValues"};
  for (const auto& row : *json) {
    ASSERT_TRUE(row.is_object());
    for (const auto& [key, value] : row.items()) {
      EXPECT_TRUE(keys.count(key)) << "unknown column " << key;
      if (key == "StatusType" || key == "StatusName" || key == "StatusDescription")
        EXPECT_TRUE(value.is_string()) << key;
      else
        EXPECT_TRUE(value.is_number()) << key;
    }
  }

  auto rows = LoadStatusRows();
  ASSERT_TRUE(rows);
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& row : rows->list) {
    SCOPED_TRACE(row.StatusName);
    EXPECT_TRUE(ids.insert(row.ID).second) << "duplicate id " << row.ID;
    EXPECT_TRUE(names.insert(row.StatusName).second) << "duplicate name";
    EXPECT_NE(row.ID, 999);
    EXPECT_FALSE(row.StatusName.empty());
    EXPECT_TRUE(row.StatusType == "buff" || row.StatusType == "debuff") << row.StatusType;
    // A column the row's own type does not read would be lost silently.
    if (row.StatusType == "buff") {
      // Adding the five columns tests them together: a buff row with StateSpeedReduction 0.2 and
      // the others at 0 sums to 0.2 and fails. The debuff branch does the same with the five
      // increase columns.
      EXPECT_EQ(row.StateProbability + row.StateSpeedReduction + row.StatusDefenseDown + row.StatusLifeReduction +
                    row.StatusAttackReduction,
                0.0f);
    } else {
      EXPECT_EQ(row.StatusAttackIncrease + row.StatusDefenseIncrease + row.StatusSpeedIncrease +
                    row.StatusCriticalIncrease + row.StatusCriticalDamageIncrease,
                0.0f);
    }
    // The row's type agrees with the type the adjustment gives the name.
    Status made = StatusManager::MakeTemplate(row);
    EXPECT_EQ(made.Type, row.StatusType == "buff" ? game::StatusType::Buff : game::StatusType::Debuff);
  }
}

TEST_F(StatusCatalogueDataTest, EveryStatusTheCodeNamesHasATemplate) {
  auto rows = LoadStatusRows();
  ASSERT_TRUE(rows);
  std::set<std::string> tableNames;
  for (const auto& row : rows->list) tableNames.insert(row.StatusName);
  for (const char* name : kAdjustedNames) EXPECT_TRUE(tableNames.count(name)) << "no row for adjusted " << name;

  // The capture starts before the first lookup and stays alive to the end, so the two counts at
  // the bottom cover the loading of the catalogue as well as each lookup.
  engine::LogCapture log;
  for (const char* name : kFetchedNames) EXPECT_TRUE(StatusManager::GetStatusCopy(name)) << name;
  // Checks the status half of each pair; the skill half is checked in
  // SkillsThatApplyStatusesExist.
  for (const auto& [skill, status] : kSkillStatuses) EXPECT_TRUE(StatusManager::GetStatusCopy(status)) << skill;
  // A status that puts another status on hits names a real one.
  for (const auto& row : rows->list) {
    auto copy = StatusManager::GetStatusCopy(row.StatusName);
    ASSERT_TRUE(copy);
    // An empty OnAttackApplyStatus means that there is no further status to look up. Otherwise the
    // name must itself have a template, so chains between statuses cannot end in an unknown name.
    if (!copy->OnAttackApplyStatus.empty()) {
      EXPECT_TRUE(StatusManager::GetStatusCopy(copy->OnAttackApplyStatus)) << row.StatusName;
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST(SkillStatusDataTest, SkillsThatApplyStatusesExist) {
  std::set<std::string> names;
  for (const auto& skill : LoadSkills()) names.insert(skill.SkillName);
  for (const auto& [skill, status] : kSkillStatuses) EXPECT_TRUE(names.count(skill)) << skill;
  for (const auto& skill : LoadSkills()) {
    // Becomes true if the skill's name equals the first half of any pair. SkillName is a
    // std::string, so the comparison is by content and not by pointer.
    bool applies = false;
    for (const auto& pair : kSkillStatuses) applies |= skill.SkillName == pair.first;
    // A chance to apply a status only means something for a skill that has one.
    if (!applies && skill.SkillName != "恐吓") {
      // The comparison with 0 is exact, so even a hit value of 0.01 fails for a skill that is not
      // in the list.
      for (float hit : skill.SkillHit) EXPECT_EQ(hit, 0.0f) << skill.SkillName << " has a chance but no status";
    }
  }
}

}  // namespace
