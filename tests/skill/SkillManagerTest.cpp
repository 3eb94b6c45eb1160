/*
 * Runs the skill manager singleton against a small table of eight skills, handed in as a resource
 * override so that no real game data is involved. A test calls Instance() once the override
 * stands, gains, equips or upgrades skills and then reads the manager's public lists, its point
 * total and the log. Raw pointers taken from the owned lists identify a skill while it moves
 * between carried and uncarried. The fixture clears the manager, the engine, the overrides and the
 * scripted random draws after each test, because they outlive a single test object.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/skill/SkillManager.h"
#include "support/JsonArray.h"

namespace {

using game::SkillData;
using game::SkillManager;

// A row of the small test table: levels 1 to 3, costs 2 then 5.
std::string Row(int id, const std::string& name) {
  // An upgrade is priced by the level being left: entry 0 (2 points) leads from level 1 to 2,
  // entry 1 (5 points) from 2 to 3. The name is pasted in unescaped, so it must hold no quote or
  // backslash.
  return "{\"ID\": " + std::to_string(id) + ", \"SkillName\": \"" + name +
         "\", \"Level\": 1, \"LevelMax\": 3, \"Upgradeskillpoints\": [2, 5, 0], \"SkillDamage\": [1, 1.1, 1.2]}";
}

// Gives ids 1 to count, with the starter skill 撞击 first; a count below 2 still yields that one
// row.
std::string Table(int count) {
  std::vector<std::string> rows = {Row(1, "撞击")};
  for (int i = 2; i <= count; ++i) {
    std::string name = "技能";
    name += std::to_string(i);
    rows.push_back(Row(i, name));
  }
  return testsupport::JsonArray(rows);
}

class SkillManagerTest : public ::testing::Test {
 protected:
  // Placed before a test's first Instance() call. A test that wants another table overrides this
  // one again before it asks for the manager.
  void SetUp() override { engine::Resources::SetOverride("SkillTable", Table(8)); }
  void TearDown() override {
    SkillManager::DestroyInstance();
    engine::Engine::Shutdown();
    engine::Resources::ClearOverrides();
    engine::Random::ClearScript();
  }
};

TEST_F(SkillManagerTest, StartsWithACarriedCopyOfTheStarterSkill) {
  SkillManager* skills = SkillManager::Instance();
  ASSERT_EQ(skills->allSkillConfig.size(), 8u);
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_TRUE(skills->UnEquippedSkills.empty());
  EXPECT_EQ(skills->EquippedSkills[0]->SkillName, "撞击");
  EXPECT_EQ(skills->SkillPoints, 0);

  // If the carried skill and the table row were one object, the 3 written here would show up in
  // the row as well.
  skills->EquippedSkills[0]->Level = 3;
  EXPECT_EQ(skills->GetSkillById(1)->Level, 1) << "owned skills are copies of the table rows";
}

TEST_F(SkillManagerTest, MissingStarterOrTableLeavesNoSkills) {
  engine::Resources::SetOverride("SkillTable", testsupport::JsonArray({Row(2, "重击")}));
  {
    // The capture has to exist before Instance(), since the error is logged while the manager sets
    // itself up.
    engine::LogCapture log;
    SkillManager* skills = SkillManager::Instance();
    EXPECT_TRUE(skills->EquippedSkills.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SkillManager] 配置表中未找到初始技能「撞击」！"));
  }
  // The next table needs a fresh manager, so the old one is destroyed and a frame run before each
  // new override.
  SkillManager::DestroyInstance();
  engine::Engine::Frame(0.01f);
  // An unfinished array, a valid but empty one, and an object where an array belongs must all end
  // in the same empty state.
  for (const char* broken : {"[", "[]", "{\"ID\": 1}"}) {
    engine::Resources::SetOverride("SkillTable", broken);
    SkillManager* skills = SkillManager::Instance();
    EXPECT_TRUE(skills->allSkillConfig.empty()) << broken;
    EXPECT_TRUE(skills->EquippedSkills.empty()) << broken;
    EXPECT_EQ(skills->GetRandomUnownedSkillID(), -1) << broken;
    SkillManager::DestroyInstance();
    engine::Engine::Frame(0.01f);
  }
}

TEST_F(SkillManagerTest, ASixthNewSkillWaitsUncarriedUntilASlotIsFree) {
  SkillManager* skills = SkillManager::Instance();
  // The starter and ids 2 to 5 fill the five carried slots, so id 6 is the first to wait.
  for (int id = 2; id <= 5; ++id) skills->GainNewSkill(id);
  ASSERT_EQ(skills->EquippedSkills.size(), 5u);

  engine::LogCapture log;
  skills->GainNewSkill(6);
  ASSERT_EQ(skills->UnEquippedSkills.size(), 1u);
  EXPECT_TRUE(log.Contains("[SkillManager] 获得新技能[技能6]，已加入未携带列表（携带栏已满）"));
  SkillData* sixth = skills->UnEquippedSkills[0].get();

  EXPECT_FALSE(skills->EquipSkill(sixth));
  EXPECT_EQ(skills->UnEquippedSkills.size(), 1u);

  // Putting a skill away moves the object itself, which is why the pointers taken here can be
  // compared after both moves. The uncarried list ends at one entry again: the sixth left it and
  // the first came in.
  SkillData* first = skills->EquippedSkills[0].get();
  EXPECT_TRUE(skills->UnEquipSkill(first));
  EXPECT_FALSE(skills->UnEquipSkill(first)) << "no longer carried";
  EXPECT_TRUE(skills->EquipSkill(sixth));
  EXPECT_EQ(skills->EquippedSkills.back().get(), sixth);
  EXPECT_EQ(skills->UnEquippedSkills.size(), 1u);
  EXPECT_EQ(skills->UnEquippedSkills[0].get(), first);
  EXPECT_FALSE(skills->EquipSkill(sixth)) << "already carried";
}

TEST_F(SkillManagerTest, TheLastCarriedSkillCannotBePutAway) {
  SkillManager* skills = SkillManager::Instance();
  ASSERT_EQ(skills->EquippedSkills.size(), 1u);
  SkillData* only = skills->EquippedSkills[0].get();
  EXPECT_TRUE(skills->IsLastCarriedSkill(only));
  EXPECT_FALSE(skills->UnEquipSkill(only));
  EXPECT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_TRUE(skills->UnEquippedSkills.empty());
}

TEST_F(SkillManagerTest, EquipRefusesSkillsThatAreNotOwnedUncarried) {
  SkillManager* skills = SkillManager::Instance();
  // A copy of a row that was never gained; having valid skill data is not enough to be equipped.
  SkillData stranger = *skills->GetSkillById(2);
  EXPECT_FALSE(skills->EquipSkill(&stranger));
  EXPECT_FALSE(skills->EquipSkill(nullptr));
  EXPECT_FALSE(skills->UnEquipSkill(&stranger));
  EXPECT_FALSE(skills->EquipSkill(skills->GetSkillById(2))) << "a table row is not an owned skill";
  EXPECT_EQ(skills->EquippedSkills.size(), 1u);
}

TEST_F(SkillManagerTest, GainingAnOwnedOrUnknownSkillChangesNothing) {
  SkillManager* skills = SkillManager::Instance();
  engine::LogCapture log;
  skills->GainNewSkill(1);
  skills->GainNewSkill(999);
  EXPECT_EQ(skills->EquippedSkills.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[SkillManager] 已拥有技能[撞击]（ID:1），无需重复添加"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SkillManager] 不存在ID为999的技能配置"));
}

TEST_F(SkillManagerTest, UpgradesSpendPointsAndStopAtTheHighestLevel) {
  SkillManager* skills = SkillManager::Instance();
  SkillData* strike = skills->EquippedSkills[0].get();

  EXPECT_FALSE(skills->UpgradeSkill(strike)) << "no points yet";
  EXPECT_EQ(strike->Level, 1);

  // Six points pay the 2 for level 2 and leave 4, which is short of the 5 for level 3. The refused
  // upgrade must take neither points nor level; one more point makes exactly 5, and the total
  // drops to 0.
  skills->AddSkillPoints(6);
  EXPECT_TRUE(skills->UpgradeSkill(strike));
  EXPECT_EQ(strike->Level, 2);
  EXPECT_EQ(skills->SkillPoints, 4);
  EXPECT_FALSE(skills->UpgradeSkill(strike)) << "level 2 to 3 costs 5";
  EXPECT_EQ(strike->Level, 2);
  EXPECT_EQ(skills->SkillPoints, 4);

  skills->AddSkillPoints(1);
  EXPECT_TRUE(skills->UpgradeSkill(strike));
  EXPECT_EQ(strike->Level, 3);
  EXPECT_EQ(skills->SkillPoints, 0);

  // With points to spare, only the level limit can be the reason for this refusal.
  skills->AddSkillPoints(10);
  EXPECT_FALSE(skills->UpgradeSkill(strike));
  EXPECT_EQ(skills->SkillPoints, 10);
  EXPECT_EQ(strike->Level, 3);
  EXPECT_FALSE(skills->UpgradeSkill(nullptr));
}

TEST_F(SkillManagerTest, NegativeSkillPointsAreIgnoredAndTheTotalSaturates) {
  SkillManager* skills = SkillManager::Instance();
  engine::LogCapture log;
  skills->AddSkillPoints(-3);
  EXPECT_EQ(skills->SkillPoints, 0);
  // A negative amount returns without a word, whereas adding 0 still logs the total.
  EXPECT_TRUE(log.entries().empty());
  skills->AddSkillPoints(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "获得0技能点，当前总技能点：0"));
  skills->AddSkillPoints(std::numeric_limits<int>::max());
  // A plain int sum would overflow here, so the limit has to be applied without first computing
  // the sum in int.
  skills->AddSkillPoints(5);
  EXPECT_EQ(skills->SkillPoints, std::numeric_limits<int>::max()) << "the total saturates";
}

// Counts the refresh calls it gets. The test never hands it to the manager: being a component on
// an object in the scene is enough for it to be reached.
class FakeSkillPage : public engine::Component, public game::SkillPageView {
 public:
  int pointRefreshes = 0;
  int skillRefreshes = 0;
  void UpdateSkillPointsUI() override { ++pointRefreshes; }
  void UpdateAllSkillUI() override { ++skillRefreshes; }
};

TEST_F(SkillManagerTest, ChangesRefreshAnOpenSkillPage) {
  SkillManager* skills = SkillManager::Instance();
  auto* page = engine::GameObject::Create("SkillPage")->AddComponent<FakeSkillPage>();
  skills->AddSkillPoints(2);
  EXPECT_EQ(page->pointRefreshes, 1);
  EXPECT_EQ(page->skillRefreshes, 1);
  // Gaining and putting away refresh the skills once each, on top of the one from the points: 1 +
  // 1 + 1 = 3. The gain must come first, as a lone carried skill could not be put away.
  skills->GainNewSkill(2);
  skills->UnEquipSkill(skills->EquippedSkills.back().get());
  EXPECT_EQ(page->skillRefreshes, 3);
}

TEST_F(SkillManagerTest, RandomUnownedSkillDrawsAmongTheRestThenRunsOut) {
  SkillManager* skills = SkillManager::Instance();
  skills->GainNewSkill(2);
  // The scripted number is an index into the unowned ids 3 to 8, so 0 gives 3 and 5 gives 8.
  engine::Random::Script({0});
  EXPECT_EQ(skills->GetRandomUnownedSkillID(), 3) << "ids 1 and 2 are owned";
  engine::Random::Script({5});
  EXPECT_EQ(skills->GetRandomUnownedSkillID(), 8);
  for (int id = 3; id <= 8; ++id) skills->GainNewSkill(id);
  // Five are carried and three wait; with nothing left to draw, the answer is -1.
  EXPECT_EQ(skills->EquippedSkills.size() + skills->UnEquippedSkills.size(), 8u);
  EXPECT_EQ(skills->GetRandomUnownedSkillID(), -1);
  EXPECT_EQ(skills->GetAllSkillIDs(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
