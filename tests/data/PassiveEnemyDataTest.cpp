/*
 * Loads the passive, world-map and enemy tables and checks that their rows are sound and that the
 * ids and place names they use exist in the other tables. Two helpers turn Passivetable and
 * WorldMap into plain lists, and the tests hold these against what EnemyDataManager,
 * TalentDataManager and SkillManager return. Those managers are shared static state, so the
 * fixture resets them around each test and a test that needs enemies calls LoadAllEnemies first.
 * The last test goes beyond the rows and has the manager build an enemy from each name.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/passive/PassiveConfigData.h"
#include "game/passive/PlayerPassiveData.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentDataManager.h"

namespace {

using game::EnemyData;
using game::EnemyDataManager;
using game::PassiveConfigData;

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal gtest
// assertion. On failure it records the error and returns an empty list, so a caller's loop runs
// zero times but the test still fails.
std::vector<PassiveConfigData> LoadPassives() {
  auto text = engine::Resources::LoadText("Passivetable");
  EXPECT_TRUE(text) << "Passivetable is missing";
  if (!text) return {};
  auto rows = PassiveConfigData::ParseTable(*text);
  EXPECT_TRUE(rows) << "Passivetable does not read";
  return rows ? *rows : std::vector<PassiveConfigData>{};
}

// The sub-areas of the world map, region by region.
std::vector<std::string> LoadSubAreas() {
  // Names are appended in file order and duplicates are kept; a caller that needs a set builds its
  // own.
  std::vector<std::string> subAreas;
  auto text = engine::Resources::LoadText("WorldMap");
  EXPECT_TRUE(text) << "WorldMap is missing";
  if (!text) return subAreas;
  auto root = engine::json::Parse(*text);
  EXPECT_TRUE(root && root->is_array()) << "WorldMap does not read";
  if (!root || !root->is_array()) return subAreas;
  for (const auto& region : *root) {
    std::vector<std::string> names;
    EXPECT_TRUE(engine::json::Get(region, "SubAreas", names)) << region.dump();
    subAreas.insert(subAreas.end(), names.begin(), names.end());
  }
  return subAreas;
}

class PassiveEnemyDataTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps a test independent of whatever an earlier test in the
  // same process left loaded.
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    engine::Engine::Shutdown();
  }
  static void Reset() {
    EnemyDataManager::Reset();
    EnemyData::ResetPassiveConfigCache();
    game::TalentDataManager::Reset();
    game::SkillManager::DestroyInstance();
  }
};

TEST_F(PassiveEnemyDataTest, PassiveTableHoldsEveryPassiveWithAllItsLevels) {
  auto rows = LoadPassives();
  std::set<int> ids;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.ID) + " " + row.PassiveName);
    // insert().second is false when the id was already in the set, which is how repeated ids are
    // found here and in the enemy test.
    EXPECT_TRUE(ids.insert(row.ID).second) << "duplicate id";
    EXPECT_FALSE(row.PassiveName.empty());
    EXPECT_EQ(row.LevelMax, 10);
    EXPECT_FALSE(row.Passiveeffect.empty());
    // A negative LevelMax is raised to 0 before the cast; cast directly, -1 would become a huge
    // size_t and the size comparisons below would report nonsense.
    const size_t levels = static_cast<size_t>(std::max(row.LevelMax, 0));
    EXPECT_EQ(row.ProficiencyMax.size(), levels);
    for (int threshold : row.ProficiencyMax) EXPECT_GT(threshold, 0);
    for (const auto* list : {&row.PassivelyReduceDamage, &row.PassiveDefenseReduction, &row.PassivelyReduceSpeed,
                             &row.ProbabilityPassiveEffect, &row.PassiveEffectIncrease, &row.PassiveAttributeRecovery,
                             &row.PassiveEffectLimitation})
      EXPECT_EQ(list->size(), levels);
    EXPECT_EQ(row.NumberPassiveEffects.size(), levels);
  }
  // The ids 50001 to 50030 must all be present without a gap. Rows with other ids are allowed,
  // since nothing here limits the table to this range.
  for (int id = 50001; id <= 50030; ++id) EXPECT_EQ(ids.count(id), 1u) << "no row for passive " << id;
}

TEST_F(PassiveEnemyDataTest, EveryTemplatePlaceholderFillsAtEveryLevel) {
  for (const auto& row : LoadPassives()) {
    SCOPED_TRACE(std::to_string(row.ID) + " " + row.Passiveeffect);
    // Each placeholder names a per-level column (the part before "[", brackets and parentheses aside).
    const std::string& tmpl = row.Passiveeffect;
    // Walks the template from one opening brace to the next. For "{(Col[lv]*100:F0}" inner is
    // "(Col[lv]*100:F0", the bracket is found at 4, and the part before it, "(Col", loses its
    // parenthesis to give the column name "Col".
    for (size_t open = tmpl.find('{'); open != std::string::npos; open = tmpl.find('{', open + 1)) {
      size_t close = tmpl.find('}', open);
      ASSERT_NE(close, std::string::npos) << "unclosed placeholder";
      std::string inner = tmpl.substr(open + 1, close - open - 1);
      size_t bracket = inner.find('[');
      ASSERT_NE(bracket, std::string::npos) << inner;
      std::string column;
      for (char c : inner.substr(0, bracket))
        if (c != '(' && c != ' ') column += c;
      EXPECT_TRUE(PassiveConfigData::IsListColumn(column)) << column;
    }
    // And every level renders it completely, so the number formats are ones the text reader knows.
    for (int level = 1; level <= row.LevelMax; ++level) {
      // Renders the text through the same function for levels 1 to LevelMax. A brace left in the
      // result means that a placeholder was not replaced at that level.
      std::string text = game::PlayerPassiveData::CalculateEffectText(&row, level);
      EXPECT_EQ(text.find('{'), std::string::npos) << "level " << level << ": " << text;
    }
  }
}

TEST_F(PassiveEnemyDataTest, EnemyRowsAreSoundAndEveryIdTheyNameResolves) {
  // The rows must be loaded before GetAllEnemies is read; the assertion then stops the test if
  // there are none, as the loops below would otherwise check nothing.
  EnemyDataManager::LoadAllEnemies();
  ASSERT_FALSE(EnemyDataManager::GetAllEnemies().empty()) << "EnemyAttributeTable does not read";

  std::set<std::string> places;
  for (const std::string& subArea : LoadSubAreas()) places.insert(subArea);
  std::set<int> passiveIds;
  for (const auto& row : LoadPassives()) passiveIds.insert(row.ID);
  game::SkillManager* skills = game::SkillManager::Instance();

  std::set<int> ids;
  std::set<std::string> names;
  int uniques = 0;
  for (const EnemyData& row : EnemyDataManager::GetAllEnemies()) {
    SCOPED_TRACE(std::to_string(row.ID) + " " + row.EnemyName);
    EXPECT_TRUE(ids.insert(row.ID).second) << "duplicate id";
    EXPECT_TRUE(names.insert(row.EnemyName).second) << "duplicate name (only the first is found by name)";
    EXPECT_FALSE(row.Enemyrace.empty());
    // Unique enemies are exempt from the place check and are counted instead; the others must name
    // a sub-area from WorldMap exactly, since the lookup is by whole string.
    if (row.IsUnique())
      ++uniques;
    else
      EXPECT_EQ(places.count(row.Refreshlocation), 1u) << "not a sub-area of the world map: " << row.Refreshlocation;

    // Pairs the lower and upper bound of each attribute so one loop can check them all. Equal
    // bounds pass, and so does a lower bound of 0, except for hit points, which the check after
    // the loop requires to be above 0.
    const std::pair<int, int> ranges[] = {
        {row.minEnemymaxhp, row.maxEnemymaxhp},   {row.minEnemyatk, row.maxEnemyatk},
        {row.minEnemydef, row.maxEnemydef},       {row.minEnemyspd, row.maxEnemyspd},
        {row.minEnemymaxvit, row.maxEnemymaxvit}, {row.minEnemymaxmny, row.maxEnemymaxmny}};
    for (auto [low, high] : ranges) {
      EXPECT_LE(low, high);
      EXPECT_GE(low, 0);
    }
    EXPECT_GT(row.minEnemymaxhp, 0);

    for (int id : row.EnemyTalent) EXPECT_TRUE(game::TalentDataManager::GetTalentById(id)) << "talent " << id;
    for (int id : row.EnemyInherentPassivity) EXPECT_EQ(passiveIds.count(id), 1u) << "passive " << id;
    for (int id : row.EnemyPassive) EXPECT_EQ(passiveIds.count(id), 1u) << "passive " << id;
    for (int id : row.EnemySkill) EXPECT_TRUE(skills->GetSkillById(id)) << "skill " << id;
  }
  EXPECT_GE(uniques, 1) << "a few unique enemies";
}

TEST_F(PassiveEnemyDataTest, EverySubAreaOfTheWorldHasEnemies) {
  // Counts enemies per place straight from the rows. Reading counts with a sub-area no row names
  // creates an entry of 0, so that place fails the check for at least one enemy.
  std::map<std::string, int> counts;
  EnemyDataManager::LoadAllEnemies();
  for (const EnemyData& row : EnemyDataManager::GetAllEnemies()) ++counts[row.Refreshlocation];
  auto subAreas = LoadSubAreas();
  ASSERT_FALSE(subAreas.empty());
  for (const std::string& subArea : subAreas) {
    EXPECT_GE(counts[subArea], 1) << subArea << " has no enemies";
    // The manager's lookup by place must return as many enemies as the direct count, so a row it
    // drops or adds shows up here.
    EXPECT_EQ(EnemyDataManager::GetEnemiesByLocation(subArea).size(), static_cast<size_t>(counts[subArea]));
  }
}

TEST_F(PassiveEnemyDataTest, EveryEnemyRollsWithAllItsParts) {
  EnemyDataManager::LoadAllEnemies();
  for (const EnemyData& row : EnemyDataManager::GetAllEnemies()) {
    SCOPED_TRACE(row.EnemyName);
    // Enemies are fetched by name, so this relies on names being unique, which the test of the
    // enemy rows checks.
    auto enemy = EnemyDataManager::GetEnemyByName(row.EnemyName);
    ASSERT_TRUE(enemy);
    EXPECT_FALSE(enemy->EnemySkills.empty());
    if (!row.EnemyTalent.empty()) {
      EXPECT_FALSE(enemy->EnemyTalents.empty());
    }
    // The inherent passives are a lower bound and not an exact count, so an enemy may carry
    // further passives on top of them.
    size_t inherent = row.EnemyInherentPassivity.size();
    EXPECT_GE(enemy->EnemyRuntimePassives.size(), inherent);
    for (const auto& passive : enemy->EnemyRuntimePassives) {
      ASSERT_TRUE(passive.Config);
      EXPECT_EQ(passive.CurrentEffect.find('{'), std::string::npos) << passive.CurrentEffect;
    }
  }
}

}  // namespace
