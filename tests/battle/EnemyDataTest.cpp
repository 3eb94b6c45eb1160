/*
 * Checks how enemies are made from table rows: values, talents, passives and skills are rolled for
 * a row found by name or location. Small JSON tables replace the game's own through resource
 * overrides, and the managers read them on request and keep the result in static state, which the
 * fixture clears around each test. Scripted draws pin down single results, while loops of free
 * draws check that ranges hold. The expected counts and levels depend on the exact rows, ids and
 * level limits written below.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentDataManager.h"
#include "support/JsonArray.h"

namespace {

using game::EnemyData;
using game::EnemyDataManager;

// An enemy row also asks for id 77, which has no entry here.
constexpr const char* kTalents = R"([
  {"id": 1, "Race": "史莱姆", "TalentName": "甲"},
  {"id": 2, "Race": "史莱姆", "TalentName": "乙"},
  {"id": 3, "Race": "史莱姆", "TalentName": "丙"}
])";

// The effect text of 50002 shows the list value at the passive's level, and that value equals the
// level, so the text reveals which entry was used. 50003 stops at level 5, below the levels an
// inherent passive is rolled at. An enemy row also names 50099, which is absent.
constexpr const char* kPassives = R"([
  {"ID": 50002, "PassiveName": "毒素抗性", "LevelMax": 10, "PassivelyReduceDamage": [1,2,3,4,5,6,7,8,9,10],
   "Passiveeffect": "降低{PassivelyReduceDamage[lv]}"},
  {"ID": 50003, "PassiveName": "灼烧抗性", "LevelMax": 5, "Passiveeffect": "灼烧"},
  {"ID": 50004, "PassiveName": "冰霜抗性", "LevelMax": 10, "Passiveeffect": "冰霜"}
])";

// Builds a row as JSON text. The name is pasted in without escaping, so it must not hold quotes or
// backslashes.
std::string Skill(int id, const std::string& name, int levelMax) {
  return "{\"ID\": " + std::to_string(id) + ", \"SkillName\": \"" + name +
         "\", \"Level\": 1, \"LevelMax\": " + std::to_string(levelMax) + ", \"SkillDamage\": [1, 1.1, 1.2]}";
}

// The arguments ranges and lists are pasted in as ready JSON members, so neither may begin or end
// with a comma.
std::string Enemy(int id, const std::string& location, const std::string& name, const std::string& ranges,
                  const std::string& lists) {
  return "{\"ID\": " + std::to_string(id) + ", \"Refreshlocation\": \"" + location + "\", \"EnemyName\": \"" + name +
         "\", \"Enemyrace\": \"史莱姆\", " + ranges + ", \"Enemycri\": 5, \"Enemydmg\": 150, " + lists + "}";
}

const std::string kRanges =
    "\"minEnemymaxhp\": 50, \"maxEnemymaxhp\": 60, \"minEnemyatk\": 5, \"maxEnemyatk\": 8, \"minEnemydef\": 2, "
    "\"maxEnemydef\": 4, \"minEnemyspd\": 3, \"maxEnemyspd\": 9, \"minEnemymaxvit\": 40, \"maxEnemymaxvit\": 50, "
    "\"minEnemymaxmny\": 30, \"maxEnemymaxmny\": 35";
// Equal bounds leave one possible value, so the results are known without a script.
const std::string kFixed =
    "\"minEnemymaxhp\": 77, \"maxEnemymaxhp\": 77, \"minEnemyatk\": 6, \"maxEnemyatk\": 6, \"minEnemydef\": 3, "
    "\"maxEnemydef\": 3, \"minEnemyspd\": 4, \"maxEnemyspd\": 4, \"minEnemymaxvit\": 20, \"maxEnemymaxvit\": 20, "
    "\"minEnemymaxmny\": 10, \"maxEnemymaxmny\": 10";
// Health alone has its lower bound above its upper one; the other ranges are ordinary.
const std::string kReversed =
    "\"minEnemymaxhp\": 90, \"maxEnemymaxhp\": 80, \"minEnemyatk\": 6, \"maxEnemyatk\": 6, \"minEnemydef\": 3, "
    "\"maxEnemydef\": 3, \"minEnemyspd\": 4, \"maxEnemyspd\": 4, \"minEnemymaxvit\": 20, \"maxEnemymaxvit\": 20, "
    "\"minEnemymaxmny\": 10, \"maxEnemymaxmny\": 10";

// The row order matters: tests pick rows by index and expect the locations in order of first
// appearance. The location 唯一 marks a row whose enemy gets all its talents, inherent passives and
// skills, the last two at their highest level.
std::string Table() {
  return testsupport::JsonArray(
      {Enemy(70001, "溪谷密林", "绿史莱姆", kRanges,
             "\"EnemyTalent\": [1, 2, 3], \"EnemyInherentPassivity\": [50003], \"EnemyPassive\": [50002], "
             "\"EnemySkill\": [1, 2, 99]"),
       Enemy(70002, "溪谷密林", "岩石傀儡", kFixed,
             "\"EnemyTalent\": [], \"EnemyInherentPassivity\": [], \"EnemyPassive\": [50002, 50004], "
             "\"EnemySkill\": []"),
       Enemy(70003, "翠风草原", "三头犬", kRanges,
             "\"EnemyTalent\": [1, 77], \"EnemyInherentPassivity\": [50099], "
             "\"EnemyPassive\": [50002, 50003, 50004], \"EnemySkill\": [3]"),
       Enemy(70004, "唯一", "古龙", kRanges,
             "\"EnemyTalent\": [3, 1], \"EnemyInherentPassivity\": [50002, 50004], \"EnemyPassive\": [50003], "
             "\"EnemySkill\": [2, 3]"),
       Enemy(70005, "翠风草原", "倒影", kReversed,
             "\"EnemyTalent\": [], \"EnemyInherentPassivity\": [], \"EnemyPassive\": [], \"EnemySkill\": [1]")});
}

class EnemyDataTest : public ::testing::Test {
 protected:
  // State left by an earlier test is dropped before the overrides go in; otherwise a table that
  // was already loaded would be used instead of these.
  void SetUp() override {
    Reset();
    engine::Resources::SetOverride("TalentTree", kTalents);
    engine::Resources::SetOverride("Passivetable", kPassives);
    engine::Resources::SetOverride(
        "SkillTable", testsupport::JsonArray({Skill(1, "撞击", 5), Skill(2, "重击", 3), Skill(3, "火球", 10)}));
    engine::Resources::SetOverride("EnemyAttributeTable", Table());
  }
  // Rows read from the overrides are dropped too, so a later test in the same process does not
  // meet them.
  void TearDown() override {
    Reset();
    engine::Engine::Shutdown();
    engine::Resources::ClearOverrides();
    engine::Random::ClearScript();
  }
  // Enemy rows, passive configs, talents and skills are held in four separate places. Leaving one
  // out would mix the data of two tests.
  static void Reset() {
    EnemyDataManager::Reset();
    EnemyData::ResetPassiveConfigCache();
    game::TalentDataManager::Reset();
    game::SkillManager::DestroyInstance();
  }
  // A set allows comparison whatever the order of the draw, but it also hides duplicates; tests
  // that care about those check the size of the list.
  static std::set<int> PassiveIds(const EnemyData& enemy) {
    std::set<int> ids;
    for (const auto& p : enemy.EnemyRuntimePassives) ids.insert(p.PassiveID);
    return ids;
  }
};

TEST_F(EnemyDataTest, ValuesAreDrawnInOrderWithinTheirRanges) {
  // hp, atk, def, spd, vit, mny; the script's values past a bound are held at the bound.
  engine::Random::Script({55, 100, -3, 9, 40, 35});
  // The 100 is held at the attack bound of 8 and the -3 at the defence bound of 2. Current health,
  // vitality and mny start at their maximum.
  auto enemy = EnemyDataManager::GetEnemyByName("绿史莱姆");
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->EnemyMaxHp, 55);
  EXPECT_EQ(enemy->EnemyHp, 55);
  EXPECT_EQ(enemy->EnemyAtk, 8);
  EXPECT_EQ(enemy->EnemyDef, 2);
  EXPECT_EQ(enemy->EnemySpd, 9);
  EXPECT_EQ(enemy->EnemyMaxVit, 40);
  EXPECT_EQ(enemy->EnemyVit, 40);
  EXPECT_EQ(enemy->EnemyMaxMny, 35);
  EXPECT_EQ(enemy->EnemyMny, 35);
  EXPECT_EQ(enemy->Enemycri, 5);
  EXPECT_EQ(enemy->Enemydmg, 150);

  // The script has been used up by now, so these draws are free and just the bounds can be
  // checked.
  for (int i = 0; i < 100; ++i) {
    auto e = EnemyDataManager::GetEnemyByName("绿史莱姆");
    ASSERT_GE(e->EnemyMaxHp, 50);
    ASSERT_LE(e->EnemyMaxHp, 60);
    ASSERT_GE(e->EnemySpd, 3);
    ASSERT_LE(e->EnemySpd, 9);
  }
  auto fixed = EnemyDataManager::GetEnemyByName("岩石傀儡");
  EXPECT_EQ(fixed->EnemyMaxHp, 77);
  EXPECT_EQ(fixed->EnemyAtk, 6);
  EXPECT_EQ(fixed->EnemyMaxMny, 10);
}

TEST_F(EnemyDataTest, ARangeWrittenBackwardsStaysBetweenItsBounds) {
  engine::LogCapture log;
  for (int i = 0; i < 30; ++i) {
    auto enemy = EnemyDataManager::GetEnemyByName("倒影");
    ASSERT_GE(enemy->EnemyMaxHp, 80);
    ASSERT_LE(enemy->EnemyMaxHp, 90);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "范围下限大于上限"));
}

TEST_F(EnemyDataTest, TalentsAreASubsetDrawnByShuffleAndShareTheCatalogueRows) {
  auto row = EnemyDataManager::GetEnemyByName("绿史莱姆");
  // The copy is drawn for separately. The script is set after GetEnemyByName, whose own roll would
  // otherwise use it up.
  auto enemy = row->CopyTableRow();
  // Count 2, then one key per id: 乙 (0.1) before 丙 (0.5) before 甲 (0.9).
  engine::Random::Script({2, 0.9, 0.1, 0.5});
  enemy->GenerateTalents();
  ASSERT_EQ(enemy->EnemyTalents.size(), 2u);
  EXPECT_EQ(enemy->EnemyTalents[0]->TalentName, "乙");
  EXPECT_EQ(enemy->EnemyTalents[1]->TalentName, "丙");
  EXPECT_EQ(enemy->EnemyTalents[0], game::TalentDataManager::GetTalentById(2)) << "the catalogue's own row";

  // A missing id leaves a gap: nothing is drawn in its place.
  auto dog = EnemyDataManager::GetEnemyByName("三头犬")->CopyTableRow();
  // Id 77 has the lower key and is picked first, but the catalogue does not know it. Of the count
  // of 2, talent 1 alone remains.
  engine::Random::Script({2, 0.5, 0.1});
  dog->GenerateTalents();
  ASSERT_EQ(dog->EnemyTalents.size(), 1u);
  EXPECT_EQ(dog->EnemyTalents[0]->id, 1);
}

TEST_F(EnemyDataTest, PoolPassivesNeverDrawFromAnEmptyRange) {
  // The dog's one inherent passive does not exist, so the size of its list is exactly the number
  // drawn from its pool of three. Over the 40 rolls both 2 and 3 have to turn up.
  std::set<size_t> poolSizes;
  for (int i = 0; i < 40; ++i) {
    // A pool of one gives exactly that passive; the inherent one comes first at level 6 to 9,
    // held at the row's highest level 5.
    auto slime = EnemyDataManager::GetEnemyByName("绿史莱姆");
    ASSERT_EQ(slime->EnemyRuntimePassives.size(), 2u);
    EXPECT_EQ(slime->EnemyRuntimePassives[0].PassiveID, 50003);
    EXPECT_EQ(slime->EnemyRuntimePassives[0].CurrentLevel, 5);
    const auto& pooled = slime->EnemyRuntimePassives[1];
    EXPECT_EQ(pooled.PassiveID, 50002);
    EXPECT_GE(pooled.CurrentLevel, 3);
    EXPECT_LE(pooled.CurrentLevel, 7);
    EXPECT_EQ(pooled.CurrentEffect, "降低" + std::to_string(pooled.CurrentLevel));
    EXPECT_EQ(pooled.PassiveName, "毒素抗性");
    EXPECT_FALSE(pooled.IsSealed);
    EXPECT_EQ(pooled.Config, EnemyData::GetPassiveConfigFromCache(50002));

    // A pool of two gives both.
    auto golem = EnemyDataManager::GetEnemyByName("岩石傀儡");
    EXPECT_EQ(PassiveIds(*golem), (std::set<int>{50002, 50004}));

    // Three or more give two or three.
    auto dog = EnemyDataManager::GetEnemyByName("三头犬");
    poolSizes.insert(dog->EnemyRuntimePassives.size());
  }
  EXPECT_EQ(poolSizes, (std::set<size_t>{2, 3}));
}

TEST_F(EnemyDataTest, AMissingPassiveIsSkippedWithAWarning) {
  // The missing passive is this row's inherent one. The enemy is still made and keeps what it drew
  // from the pool.
  engine::LogCapture log;
  auto dog = EnemyDataManager::GetEnemyByName("三头犬");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到被动配置 ID 50099，敌人 三头犬 将缺少此被动"));
  EXPECT_EQ(PassiveIds(*dog).count(50099), 0u);
}

TEST_F(EnemyDataTest, AUniqueEnemyGetsEverythingAtItsHighestLevel) {
  // Talents keep the row's order, 3 then 1, with no shuffle. Passives come from the inherent list
  // alone, so 50003 from the pool is left out. Each skill stands at its own limit, 3 and 10.
  auto dragon = EnemyDataManager::GetEnemyByName("古龙");
  ASSERT_TRUE(dragon);
  ASSERT_EQ(dragon->EnemyTalents.size(), 2u);
  EXPECT_EQ(dragon->EnemyTalents[0]->id, 3);
  EXPECT_EQ(dragon->EnemyTalents[1]->id, 1);
  ASSERT_EQ(dragon->EnemyRuntimePassives.size(), 2u) << "no pool passives";
  EXPECT_EQ(dragon->EnemyRuntimePassives[0].PassiveID, 50002);
  EXPECT_EQ(dragon->EnemyRuntimePassives[0].CurrentLevel, 10);
  EXPECT_EQ(dragon->EnemyRuntimePassives[1].PassiveID, 50004);
  ASSERT_EQ(dragon->EnemySkills.size(), 2u);
  EXPECT_EQ(dragon->EnemySkills[0]->Level, 3);
  EXPECT_EQ(dragon->EnemySkills[1]->Level, 10);
}

TEST_F(EnemyDataTest, SkillsAreOwnCopiesAndMissingIdsAreSkipped) {
  auto first = EnemyDataManager::GetEnemyByName("绿史莱姆");
  auto second = EnemyDataManager::GetEnemyByName("绿史莱姆");
  ASSERT_EQ(first->EnemySkills.size(), 2u) << "id 99 is not in the skill table";
  EXPECT_EQ(first->EnemySkills[0]->ID, 1);
  EXPECT_GE(first->EnemySkills[0]->Level, 3);
  EXPECT_LE(first->EnemySkills[0]->Level, 5);
  EXPECT_EQ(first->EnemySkills[1]->Level, 3) << "held at the skill's highest level";

  // A change to one enemy's skill, down to its damage list, must reach neither the table's row nor
  // another enemy's copy. If they shared it, one battle would alter the skill for those that
  // follow.
  first->EnemySkills[0]->Level = 1;
  first->EnemySkills[0]->SkillDamage[0] = 99;
  EXPECT_EQ(game::SkillManager::Instance()->GetSkillById(1)->SkillDamage[0], 1.0f);
  EXPECT_EQ(game::SkillManager::Instance()->GetSkillById(1)->Level, 1);
  EXPECT_NE(second->EnemySkills[0].get(), first->EnemySkills[0].get());
  EXPECT_EQ(second->EnemySkills[0]->SkillDamage[0], 1.0f);
  EXPECT_NE(first.get(), second.get());
}

TEST_F(EnemyDataTest, NoSkillListMeansRandomDistinctSkillsOfTheTable) {
  for (int i = 0; i < 20; ++i) {
    // The golem's own skill list is empty, so the whole table is the pool. It holds 3 skills,
    // fewer than 5, so each is taken once.
    auto golem = EnemyDataManager::GetEnemyByName("岩石傀儡");
    ASSERT_EQ(golem->EnemySkills.size(), 3u) << "min(5, table size)";
    std::set<int> ids;
    for (const auto& skill : golem->EnemySkills) {
      ids.insert(skill->ID);
      EXPECT_GE(skill->Level, 3);
      // The roll runs from 3 to 7 and is then held at the skill's limit; skill 2 ends at level 3
      // and can have no other level.
      EXPECT_LE(skill->Level, std::min(7, skill->LevelMax));
    }
    EXPECT_EQ(ids.size(), 3u);
  }
}

TEST_F(EnemyDataTest, ASubAreaWithoutRowsFallsBackToTheWholeTable) {
  auto here = EnemyDataManager::GetEnemiesByLocation("溪谷密林");
  ASSERT_EQ(here.size(), 2u);
  EXPECT_EQ(here[0]->EnemyName, "绿史莱姆");

  engine::LogCapture log;
  auto anywhere = EnemyDataManager::GetEnemiesByLocation("无名之地");
  EXPECT_EQ(anywhere.size(), 5u) << "unique rows included";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到环境 [无名之地] 的敌人，使用所有敌人作为备选（共 5 个）"));
  // With the whole table as the choice, index 3 is the fourth row. The script covers this pick
  // alone, and the enemy's own values are then drawn freely.
  engine::Random::Script({3});
  auto enemy = EnemyDataManager::GetRandomEnemyByLocation("无名之地");
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->EnemyName, "古龙");

  // Index 1 is the second of the area's two rows.
  engine::Random::Script({1});
  EXPECT_EQ(EnemyDataManager::GetRandomEnemyByLocation("溪谷密林")->EnemyName, "岩石傀儡");
  // A location shared by several rows is listed once, at the place of its first row.
  EXPECT_EQ(EnemyDataManager::GetAllLocations(), (std::vector<std::string>{"溪谷密林", "翠风草原", "唯一"}));

  EXPECT_EQ(EnemyDataManager::GetEnemyByName("无名者"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到名称为 [无名者] 的敌人"));
}

TEST_F(EnemyDataTest, AMissingTableIsTriedAgainAndABrokenOneIsNot) {
  const std::string root = engine::Resources::Root();
  // With the override gone and a root that does not exist, the table cannot be found. The talent,
  // passive and skill overrides are gone as well and are not put back, so the rest of the test
  // asks just whether an enemy is returned.
  engine::Resources::ClearOverrides();
  engine::Resources::SetRoot("/nonexistent-resources");
  {
    engine::LogCapture log;
    EXPECT_EQ(EnemyDataManager::GetRandomEnemyByLocation("溪谷密林"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "无法在Resources文件夹中找到 EnemyAttributeTable.json 文件！"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "敌人数据为空！"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "无法获取环境 [溪谷密林] 的敌人"));
  }
  // A failed search is not remembered, so making the table available is enough and no Reset is
  // needed.
  engine::Resources::SetRoot(root);
  engine::Resources::SetOverride("EnemyAttributeTable", Table());
  EXPECT_TRUE(EnemyDataManager::GetEnemyByName("古龙")) << "read on the next request";

  // The table just read is still held and has to be dropped, or the broken text would not be
  // reached.
  EnemyDataManager::Reset();
  engine::Resources::SetOverride("EnemyAttributeTable", "[{\"ID\": 1,");
  engine::LogCapture log;
  EXPECT_EQ(EnemyDataManager::GetEnemyByName("古龙"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "JSON解析失败，返回null"));
  // A parse failure counts as a finished load: the good text now in place is not looked at by the
  // next request.
  engine::Resources::SetOverride("EnemyAttributeTable", Table());
  EXPECT_EQ(EnemyDataManager::GetEnemyByName("古龙"), nullptr) << "not read again";
}

TEST_F(EnemyDataTest, TableKeysAreExact) {
  // The lower-case key stands first in the row and is passed over, not taken as a spelling of
  // EnemyName.
  auto list =
      EnemyDataManager::ParseTable(R"([{"ID": 5, "enemyname": "小写", "EnemyName": "正名", "EnemySkill": [1, 2]}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->enemies.size(), 1u);
  EXPECT_EQ(list->enemies[0].EnemyName, "正名");
  EXPECT_EQ(list->enemies[0].EnemySkill, (std::vector<int>{1, 2}));
  // The row itself is kept when its key does not match; its ID just stays at 0.
  auto lower = EnemyDataManager::ParseTable(R"([{"id": 5}])");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->enemies[0].ID, 0);
  EXPECT_FALSE(EnemyDataManager::ParseTable("\xEF\xBB\xBF[]")) << "a byte-order mark is not skipped";
}

}  // namespace
