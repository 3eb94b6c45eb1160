/*
 * Checks the start-up table checks and the table loaders against the game's own JSON tables and
 * against copies with deliberate damage, by comparing the warnings that come out. A slip case
 * parses the real table, damages the parsed copy, installs its dump as a resource override and
 * runs the checks. The expected text is built from the damaged copy, so names, counts and row
 * numbers follow the table's present contents. Loader cases install overrides too, but drop the
 * cached tables before each load and read the captured log. Overrides, cached tables and the
 * memory of wrong types already told outlive a single test, so the shared fixture clears them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/content/TableChecks.h"
#include "game/event/EventTableLoader.h"
#include "game/evolution/EvolutionManager.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/map/WorldMap.h"
#include "game/personal/TitleManager.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentDataManager.h"
#include "support/StateFixture.h"

namespace {

using engine::json::Json;

// A resource that cannot be loaded becomes an empty array, so the parameterised tests stop at
// their size assertion with a plain failure.
Json Table(const char* resource) { return Json::parse(engine::Resources::LoadText(resource).value_or("[]")); }

// Every catalogue that keeps a table forgets it, so the next use reads the overrides.
void ForgetTables() {
  game::TalentDataManager::Reset();
  game::EnemyDataManager::Reset();
  game::EnemyData::ResetPassiveConfigCache();
  game::EvolutionManager::Reset();
  game::StatusManager::Reset();
  game::EventTableLoader::DestroyInstance();
  game::ExplorationTableLoader::DestroyInstance();
  // Several loader cases below do nothing but call Instance(), which reads the table while it
  // builds the object. If the old object were left alive, that call would hand it back and the
  // override would not be read.
  game::CraftingManager::DestroyInstance();
  game::TitleManager::DestroyInstance();
  game::SkillManager::DestroyInstance();
  game::ItemStorage::DestroyInstance();
}

class TableChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LogCapture still receives lines while the log is quiet, and the tests that count warnings
    // depend on that.
    engine::Log::SetQuiet(true);
    ForgetTables();
  }
  void TearDown() override {
    // The overrides go before the tables are forgotten, so a catalogue that fills itself again
    // afterwards reads the real data.
    engine::Resources::ClearOverrides();
    // Two tests here put the same wrong value into StateProbability of the first StatusTable row.
    // If the memory of told types survived, the later of them could miss the warning it counts.
    engine::json::TableScope::ForgetToldWrongTypes();
    ForgetTables();
    testing_state::TearDownRun();
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// This is the baseline for the slip cases: exactly one warning per slip can only hold if the
// untouched tables give none. The log is counted as well as the returned list, so a complaint that
// is only logged, for example by a loader, also fails the test.
TEST_F(TableChecksTest, TheGamesOwnTablesPassEveryCheck) {
  engine::LogCapture log;
  const auto warnings = game::TableChecks::Run();
  EXPECT_TRUE(warnings.empty()) << Joined(warnings);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// One slip in one table, and the one warning it must give.
struct Slip {
  // Becomes the test's name, so it must be unique within its instantiation and made of letters,
  // digits or underscores.
  const char* name;
  // Resource name without ".json"; the warnings show it with the extension.
  const char* resource;
  std::function<void(Json&)> damage;
  // Receives the table after the damage. For a slip that appends a row, t.size() is therefore the
  // number of the new row: a table of 40 rows grows to 41 and the warning names row 41.
  std::function<std::string(const Json&)> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const Slip& s, std::ostream* os) { *os << s.name; }

// Rows are counted from 1 while the array is indexed from 0, so damage to t[2] is expected as
// Row(3). The leading space separates the number from the file name.
std::string Row(size_t n) { return " 第" + std::to_string(n) + "行："; }

class TableSlipTest : public TableChecksTest, public ::testing::WithParamInterface<Slip> {};

TEST_P(TableSlipTest, IsOneWarningNamingTheFileTheRowAndTheValue) {
  const Slip& slip = GetParam();
  Json table = Table(slip.resource);
  // Stops before the damage functions index into the rows; a missing table arrives here as an
  // empty array.
  ASSERT_TRUE(table.is_array() && table.size() > 2);
  slip.damage(table);
  // Nothing has filled a catalogue since SetUp emptied them, because Table() only parses the text.
  // The checks therefore meet the damaged table on first use.
  engine::Resources::SetOverride(slip.resource, table.dump());
  engine::LogCapture log;
  const auto warnings = game::TableChecks::Run();
  // Must be an ASSERT, since warnings[0] is read next. The exact count also catches knock-on
  // warnings, where one slip would be reported a second time through another table that refers to
  // it.
  ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
  EXPECT_EQ(warnings[0], slip.expected(table));
  // The same text must reach both the caller and the log at warning level.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, warnings[0]));
}

// Works on its own copy and returns it by value, so t.push_back(CopyWith(t[0], ...)) holds no
// reference into the array while it grows. Calls can be nested to change several columns, and a
// key the row lacks is added.
Json CopyWith(const Json& row, const char* key, Json value) {
  Json copy = row;
  copy[key] = std::move(value);
  return copy;
}

// These slips mostly break a reference from one table to another. Where a row is appended, the
// copy should differ from its source in whatever the checks want unique, or a duplicate warning
// would join the expected one; hence the new id beside the new talent name.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableSlipTest,
    ::testing::Values(
        Slip{"TalentWithoutHandler", "TalentTree",
             [](Json& t) { t.push_back(CopyWith(CopyWith(t[0], "TalentName", "无名天赋"), "id", 49999)); },
             [](const Json& t) {
               return "TalentTree.json" + Row(t.size()) + "天赋「无名天赋」没有处理函数，在战斗中不起作用";
             }},
        Slip{"TalentOfNoRace", "TalentTree", [](Json& t) { t[0]["Race"] = "无人种族"; },
             [](const Json& t) {
               // Relies on two facts of the real table: no enemy lists the first talent, since an
               // enemy holder would make it reachable, and its old race keeps another talent,
               // since a player race with none gets a warning of its own.
               return "TalentTree.json" + Row(1) + "天赋「" + t[0]["TalentName"].get<std::string>() +
                      "」的 Race「无人种族」不是玩家能成为的种族，也没有敌人持有它，这个天赋不会出现";
             }},
        Slip{"EnemyTalent", "EnemyAttributeTable", [](Json& t) { t[1]["EnemyTalent"].push_back(40999); },
             [](const Json& t) {
               return "EnemyAttributeTable.json" + Row(2) + "敌人「" + t[1]["EnemyName"].get<std::string>() +
                      "」的 EnemyTalent 中的 40999 不是天赋表中的 ID，这一项被略过";
             }},
        Slip{"EnemyInherentPassive", "EnemyAttributeTable",
             [](Json& t) { t[0]["EnemyInherentPassivity"].push_back(50999); },
             [](const Json& t) {
               return "EnemyAttributeTable.json" + Row(1) + "敌人「" + t[0]["EnemyName"].get<std::string>() +
                      "」的 EnemyInherentPassivity 中的 50999 不是被动表中的 ID，这一项被略过";
             }},
        Slip{"EnemyPoolPassive", "EnemyAttributeTable", [](Json& t) { t[2]["EnemyPassive"].push_back(50999); },
             [](const Json& t) {
               // Uses the same unknown id as the case above but in another column and row, so the
               // message has to name the column the id really came from.
               return "EnemyAttributeTable.json" + Row(3) + "敌人「" + t[2]["EnemyName"].get<std::string>() +
                      "」的 EnemyPassive 中的 50999 不是被动表中的 ID，这一项被略过";
             }},
        Slip{"EnemySkill", "EnemyAttributeTable", [](Json& t) { t[0]["EnemySkill"].push_back(10999); },
             [](const Json& t) {
               return "EnemyAttributeTable.json" + Row(1) + "敌人「" + t[0]["EnemyName"].get<std::string>() +
                      "」的 EnemySkill 中的 10999 不是技能表中的 ID，这一项被略过";
             }},
        Slip{"EnemySubArea", "EnemyAttributeTable", [](Json& t) { t[0]["Refreshlocation"] = "溪谷蜜林"; },
             [](const Json& t) {
               // The value differs from the real sub-area 溪谷密林 by one character. This column also
               // accepts 唯一, which the Environment columns of the exploration and event tables do
               // not mention as a choice.
               return "EnemyAttributeTable.json" + Row(1) + "敌人「" + t[0]["EnemyName"].get<std::string>() +
                      "」的 Refreshlocation「溪谷蜜林」不是世界地图上的子区域，也不是唯一，这个敌人遇不到";
             }},
        Slip{"RecipeMethod", "SynthesisTable", [](Json& t) { t[0]["MethodOfProduction"] = "烹调"; },
             [](const Json& t) {
               // The message promises that an unknown method is treated as cooking;
               // AMisspeltMethodNeedsTheCampfire checks that the crafting code does so.
               return "SynthesisTable.json" + Row(1) + "成品「" + t[0]["FinishedProduct"].get<std::string>() +
                      "」的 MethodOfProduction「烹调」不是烹饪或制作，按烹饪处理（需要营火）";
             }},
        Slip{"RecipeMaterial", "SynthesisTable", [](Json& t) { t[1]["Recipe"] = "[石快]"; },
             [](const Json& t) {
               // The new Recipe lists one material, so the second recipe must have exactly one
               // entry in RequiredQuantity. With two, the length check of
               // QuantitiesBesideTheMaterials would add a second warning.
               return "SynthesisTable.json" + Row(2) + "成品「" + t[1]["FinishedProduct"].get<std::string>() +
                      "」的 Recipe 中的「石快」不是物品表中的物品";
             }},
        Slip{"ExplorationItem", "ExplorationTable", [](Json& t) { t[0]["ObtainableItems"] = "[树枝,石快]"; },
             [](const Json&) {
               // The bracketed text is split into two names. 树枝 is a real item and stays
               // unmentioned, so only the unknown entry is told.
               return "ExplorationTable.json" + Row(1) + "ObtainableItems 中的「石快」不是物品表中的物品";
             }},
        Slip{"ExplorationPlace", "ExplorationTable", [](Json& t) { t[3]["Environment"] = "溪谷蜜林"; },
             [](const Json&) {
               return "ExplorationTable.json" + Row(4) + "Environment「溪谷蜜林」不是世界地图上的子区域，这一行用不上";
             }},
        Slip{"EventItem", "EventTable", [](Json& t) { t[0]["Option2Result1"] = "你捡到了[野梅×2]。"; },
             [](const Json&) { return "EventTable.json" + Row(1) + "Option2Result1 中的「野梅」不是物品表中的物品"; }},
        Slip{"EventEnemy", "EventTable", [](Json& t) { t[0]["Option1Result2"] = "灌木丛猛地一分，灰背浪扑来！"; },
             [](const Json&) {
               // An item is marked in the text, as in [野梅×2], and is named without its quantity.
               // An enemy stands unmarked in the sentence, and the warning must still pick out
               // just 灰背浪.
               return "EventTable.json" + Row(1) + "Option1Result2中的敌人「灰背浪」不是敌人表中的敌人";
             }},
        Slip{"EvolutionRace", "EvolutionChain", [](Json& t) { t.push_back(CopyWith(t[0], "Race", "无人种族")); },
             [](const Json& t) {
               // The copy keeps the first row's branches, so two rows now lead to the same races;
               // that alone must not add a warning.
               return "EvolutionChain.json" + Row(t.size()) +
                      "Race「无人种族」既不是初始种族，也不是别的进化分支，这一行用不上";
             }},
        Slip{"WorldNeighbour", "WorldMap", [](Json& t) { t[0]["Neighbours"].push_back("维瑟瑞亚东方"); },
             [](const Json& t) {
               return "WorldMap.json" + Row(1) + "区域「" + t[0]["Region"].get<std::string>() +
                      "」的 Neighbours 中的「维瑟瑞亚东方」不是地图上的区域";
             }},
        Slip{"RaceWithoutTalents", "PlayerAttributes",
             [](Json& t) { t.push_back(CopyWith(CopyWith(t[0], "playerrace", "无天赋种族"), "ID", 99)); },
             [](const Json& t) {
               return "PlayerAttributes.json" + Row(t.size()) +
                      "种族「无天赋种族」在天赋表中没有天赋，新角色得不到种族天赋";
             }},
        Slip{"PassiveText", "Passivetable", [](Json& t) { t[1]["Passiveeffect"] = "提升{Nope[lv]*100:F0}%"; },
             [](const Json& t) {
               // The placeholder names a column the row does not have, so filling fails at the
               // lowest level already. The warning quotes the raw text, not a half-filled one.
               return "Passivetable.json" + Row(2) + "被动「" + t[1]["PassiveName"].get<std::string>() +
                      "」的 Passiveeffect 在 1 级填不全：" + "提升{Nope[lv]*100:F0}%";
             }},
        Slip{"SpecialEffectWithoutRow", "SkillTable",
             [](Json& t) {
               // The row's position is not fixed, so it is searched by name. The complaint is
               // about a row that is absent, which is why the expected text has no row number.
               for (Json& row : t)
                 if (row["SkillName"] == "冰盾") row["SkillName"] = "寒冰盾";
             },
             [](const Json&) {
               return std::string("SkillTable.json：特殊技能效果「冰盾」没有对应的技能行，这个效果用不上");
             }}),
    [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

// The slips of the exploration, event, evolution, map, recipe and passive rows that lean on no
// other table's damage: each row value the game cannot use is told once, with its row.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableSlipTest,
    ::testing::Values(
        Slip{"ExplorationSeason", "ExplorationTable", [](Json& t) { t[2]["Season"] = "春季"; },
             [](const Json&) {
               return "ExplorationTable.json" + Row(3) + "Season「春季」不是春、夏、秋或冬，这一行用不上";
             }},
        Slip{"ExplorationMethod", "ExplorationTable", [](Json& t) { t[1]["AcquisitionMethod"] = "挖掘"; },
             [](const Json&) {
               return "ExplorationTable.json" + Row(2) + "AcquisitionMethod「挖掘」不是探索或采集，这一行用不上";
             }},
        Slip{"EventPlace", "EventTable", [](Json& t) { t[1]["Environment"] = "溪谷蜜林"; },
             [](const Json&) {
               return "EventTable.json" + Row(2) + "Environment「溪谷蜜林」不是世界地图上的子区域，这一行用不上";
             }},
        Slip{"EventLastResult", "EventTable", [](Json& t) { t[0]["Option2Result3"] = "你捡到了[野梅×2]。"; },
             [](const Json&) { return "EventTable.json" + Row(1) + "Option2Result3 中的「野梅」不是物品表中的物品"; }},
        Slip{"EventFightWithoutEnemy", "EventTable", [](Json& t) { t[0]["Option1Result2"] = "你进入战斗！"; },
             [](const Json&) { return "EventTable.json" + Row(1) + "Option1Result2说要战斗，却没有写明敌人"; }},
        Slip{"EvolutionEmptyBranch", "EvolutionChain",
             [](Json& t) { t.push_back(CopyWith(t[0], "EvolutionBranch2", "")); },
             [](const Json& t) {
               // The copy repeats the first row's Race, so this case also relies on a repeated
               // Race being accepted in this table.
               return "EvolutionChain.json" + Row(t.size()) + "EvolutionBranch2是空的，这个分支进化不到任何种族";
             }},
        Slip{"EvolutionBranchWithoutTalents", "EvolutionChain",
             [](Json& t) { t.push_back(CopyWith(t[0], "EvolutionBranch1", "无天赋种族")); },
             [](const Json& t) {
               return "EvolutionChain.json" + Row(t.size()) +
                      "EvolutionBranch1「无天赋种族」在天赋表中没有天赋，进化后得不到种族天赋";
             }},
        Slip{"WorldSubAreaTwice", "WorldMap", [](Json& t) { t[1]["SubAreas"].push_back(t[0]["SubAreas"][0]); },
             [](const Json& t) {
               // The later row is the one reported, and the message names the region that claimed
               // the sub-area first: the area of row 1 added to row 2 gives a warning for row 2.
               return "WorldMap.json" + Row(2) + "子区域「" + t[0]["SubAreas"][0].get<std::string>() +
                      "」已属于区域「" + t[0]["Region"].get<std::string>() + "」，在区域「" +
                      t[1]["Region"].get<std::string>() + "」中重复";
             }},
        Slip{"RecipeProduct", "SynthesisTable", [](Json& t) { t[0]["FinishedProduct"] = "石快"; },
             [](const Json&) {
               return "SynthesisTable.json" + Row(1) + "FinishedProduct 中的「石快」不是物品表中的物品";
             }},
        // Filled at every level but the last.
        Slip{"PassiveTextAtTheTopLevel", "Passivetable",
             [](Json& t) {
               // The list loses its last entry, so the text still fills at the lower levels. With
               // LevelMax 5 and five entries, four remain: levels 1 to 4 fill, level 5 does not,
               // and the warning must say 5. A check that tried only level 1 would miss this.
               t[1]["Passiveeffect"] = "降低{PassivelyReduceDamage[lv]*100}%";
               t[1]["PassivelyReduceDamage"].erase(t[1]["PassivelyReduceDamage"].size() - 1);
             },
             [](const Json& t) {
               return "Passivetable.json" + Row(2) + "被动「" + t[1]["PassiveName"].get<std::string>() +
                      "」的 Passiveeffect 在 " + std::to_string(t[1]["LevelMax"].get<int>()) +
                      " 级填不全：降低{PassivelyReduceDamage[lv]*100}%";
             }}),
    [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

// A row's own shape against its table's description: one slip of each kind, one warning.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TableSlipTest,
    ::testing::Values(
        Slip{"MisspeltColumn", "Item",
             [](Json& t) {
               // The value moves to the wrong name and the right column disappears. Only the
               // unknown column is told; the absence of FoodRes gives no warning of its own.
               t[3]["FoodRse"] = t[3]["FoodRes"];
               t[3].erase("FoodRes");
             },
             [](const Json&) { return "Item.json" + Row(4) + "列「FoodRse」不是这张表的列，它的值不被读取"; }},
        Slip{"ColumnInTheWrongCase", "EnemyAttributeTable",
             [](Json& t) {
               t[2]["minEnemyMaxhp"] = t[2]["minEnemymaxhp"];
               t[2].erase("minEnemymaxhp");
             },
             [](const Json&) {
               // A name that differs only in letter case gets the real column name as a hint,
               // unlike FoodRse above, which is reported without one.
               return "EnemyAttributeTable.json" + Row(3) +
                      "列「minEnemyMaxhp」不是这张表的列，它的值不被读取（列名是「minEnemymaxhp」）";
             }},
        Slip{"DuplicateEnemyName", "EnemyAttributeTable", [](Json& t) { t.push_back(CopyWith(t[0], "ID", 99999)); },
             [](const Json& t) {
               // The copy has a new ID, so EnemyName is the repeated key under test. The later row
               // is reported and points back to the first.
               return "EnemyAttributeTable.json" + Row(t.size()) + "EnemyName「" +
                      t[0]["EnemyName"].get<std::string>() + "」与第1行相同，按它查找时只找得到其中一行";
             }},
        Slip{"DuplicateItemId", "Item", [](Json& t) { t[5]["ID"] = t[4]["ID"]; },
             [](const Json& t) {
               return "Item.json" + Row(6) + "ID「" + t[4]["ID"].dump() + "」与第5行相同，按它查找时只找得到其中一行";
             }},
        Slip{"CostsShortOfTheLevels", "SkillTable",
             [](Json& t) { t[0]["ConsumeVit"].erase(t[0]["ConsumeVit"].size() - 1); },
             [](const Json& t) {
               // The size is read after the erase. With LevelMax 5 the list drops from five
               // entries to four, and the message says 4 where 5 are due.
               return "SkillTable.json" + Row(1) + "列「ConsumeVit」有 " + std::to_string(t[0]["ConsumeVit"].size()) +
                      " 项，应与 LevelMax 一样有 " + t[0]["LevelMax"].dump() + " 项";
             }},
        Slip{"QuantitiesBesideTheMaterials", "SynthesisTable", [](Json& t) { t[0]["RequiredQuantity"].push_back(1); },
             [](const Json& t) {
               // The pushed entry is already counted here, so size() - 1 is the number of
               // materials. A recipe of two materials ends with three quantities, and the message
               // says 3 where 2 are due.
               return "SynthesisTable.json" + Row(1) + "列「RequiredQuantity」有 " +
                      std::to_string(t[0]["RequiredQuantity"].size()) + " 项，应与 Recipe 中的材料一样有 " +
                      std::to_string(t[0]["RequiredQuantity"].size() - 1) + " 项";
             }},
        Slip{"CategoryOutsideItsSet", "Item", [](Json& t) { t[7]["ItemCategories"] = "食品"; },
             [](const Json&) {
               return "Item.json" + Row(8) + "列「ItemCategories」的值「食品」不是食物、药物、杂物之一";
             }},
        Slip{"MinimumAboveMaximum", "EnemyAttributeTable",
             [](Json& t) { t[1]["minEnemyatk"] = t[1]["maxEnemyatk"].get<int>() + 1; },
             [](const Json& t) {
               // The minimum is set one above the maximum: a maximum of 12 gives a minimum of 13.
               // Both are read back from the damaged row.
               return "EnemyAttributeTable.json" + Row(2) + "列「minEnemyatk」的值 " + t[1]["minEnemyatk"].dump() +
                      " 大于列「maxEnemyatk」的值 " + t[1]["maxEnemyatk"].dump();
             }},
        Slip{"TextInANumberList", "SkillTable", [](Json& t) { t[1]["SkillDamage"] = "1.5"; },
             [](const Json&) {
               // A wrong type in a list column makes the whole table unreadable. The single
               // expected warning thus also shows that enemy skills and special effects are not
               // reported as broken when there is no skill table to compare with.
               return "SkillTable.json" + Row(2) + "列「SkillDamage」的值 \"1.5\" 不是数字数组，整张表因此不被读取";
             }},
        Slip{"TextForANumber", "StatusTable", [](Json& t) { t[0]["StateProbability"] = "0.5"; },
             [](const Json&) {
               // A wrong type in a plain number column costs only that value, which falls back to
               // its default. The quotes around 0.5 in the message show that the table holds text.
               return "StatusTable.json" + Row(1) + "列「StateProbability」的值 \"0.5\" 不是数字，按缺省值读取";
             }}),
    [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

// A value of the wrong type told at start-up is not told again when its loader reads the table.
TEST_F(TableChecksTest, AWrongTypeToldAtStartUpIsNotToldAgainByTheLoader) {
  Json table = Table("StatusTable");
  table[0]["StateProbability"] = "0.5";
  engine::Resources::SetOverride("StatusTable", table.dump());
  // One capture spans both the checks and the loader, so the count of 1 below is their sum; a
  // loader that repeated the warning would make it 2.
  engine::LogCapture log;
  ASSERT_EQ(game::TableChecks::Run().size(), 1u);
  game::StatusManager::LoadAllStatus();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(game::StatusManager::GetStatusCopy(table[0]["StatusName"].get<std::string>())) << "the row still reads";
}

// A table the checks compare with that does not read, or holds no usable row, is told by its
// loader alone: none of the references into it is reported as broken.
TEST_F(TableChecksTest, ATableThatDoesNotReadBringsNoWaveOfWarnings) {
  for (const char* resource : {"TalentTree", "EnemyAttributeTable", "PlayerAttributes", "EvolutionChain",
                               "Passivetable", "SkillTable", "Item", "WorldMap"}) {
    // The first text is an array without a usable row, the second is valid JSON but not an array.
    for (const char* text : {"[5]", "{}"}) {
      SCOPED_TRACE(std::string(resource) + " " + text);
      engine::Resources::SetOverride(resource, text);
      const auto warnings = game::TableChecks::Run();
      // Only the returned list must be empty. Lines a loader logs about the unreadable table are
      // allowed.
      EXPECT_TRUE(warnings.empty()) << Joined(warnings);
      // Cleared inside the loop so that the next table is damaged alone, with the others read as
      // they are.
      engine::Resources::ClearOverrides();
    }
  }
}

// A recipe whose method the table misspells is not made without a campfire.
TEST_F(TableChecksTest, AMisspeltMethodNeedsTheCampfire) {
  // Only 制作 does without the campfire; a misspelt or empty method is treated like 烹饪.
  for (auto [method, campfire] : {std::pair{"烹饪", true}, {"烹调", true}, {"", true}, {"制作", false}}) {
    game::CraftingRecipe recipe;
    recipe.methodOfProduction = method;
    EXPECT_EQ(game::CraftingManager::NeedsCampfire(recipe), campfire) << method;
    std::string reason;
    // The recipe carries nothing but its method, and no campfire has been used in this test, so
    // whether it can be shown is exactly the opposite of needing one.
    EXPECT_EQ(game::CraftingManager::Instance()->CanDisplayRecipe(recipe, reason), !campfire) << method;
    if (campfire) {
      EXPECT_EQ(reason, "需要先使用营火才能进行烹饪");
    }
  }
}

// How the game itself reads each table, the way a run first reads it.
struct Loader {
  const char* resource;
  // Must reach the resource on its first call after ForgetTables(). A loader that keeps its rows
  // needs its catalogue dropped there, or it would answer from an earlier load.
  std::function<void()> load;
};

void PrintTo(const Loader& l, std::ostream* os) { *os << l.resource; }

class TableDamageTest : public TableChecksTest, public ::testing::WithParamInterface<Loader> {
 protected:
  // The lines at warning or error level that name the file.
  static std::vector<std::string> LinesNaming(const engine::LogCapture& log, const std::string& file) {
    std::vector<std::string> lines;
    // Loading one table may log lines about others, so only lines naming this file count, and
    // informational ones are left out.
    for (const auto& entry : log.entries())
      if (entry.level != engine::LogLevel::Info && entry.message.find(file) != std::string::npos)
        lines.push_back(entry.message);
    return lines;
  }
  std::vector<std::string> LoadWith(const std::string& text) {
    // The order matters: the override is in place before the tables are dropped, and the capture
    // starts after that, so it holds only what the load logs. The test calls this several times,
    // which is why the reset in SetUp is not enough.
    engine::Resources::SetOverride(GetParam().resource, text);
    ForgetTables();
    engine::LogCapture log;
    GetParam().load();
    return LinesNaming(log, std::string(GetParam().resource) + ".json");
  }
};

TEST_P(TableDamageTest, EachDamageLeavesOneLineNamingTheFile) {
  const std::string file = std::string(GetParam().resource) + ".json";
  Json table = Table(GetParam().resource);
  ASSERT_TRUE(table.is_array() && table.size() > 2);
  // The undamaged table must load without a complaint, or the counts below would mean nothing. The
  // second LoadWith runs only on failure, because GoogleTest evaluates the streamed message only
  // then.
  EXPECT_TRUE(LoadWith(table.dump()).empty()) << Joined(LoadWith(table.dump()));

  Json withNumber = table;
  // Inserting before index 1 makes the number the second row: [A, B, C] becomes [A, 5, B, C],
  // hence 第2行 below. The rows after it move down by one and must load without further lines.
  withNumber.insert(withNumber.begin() + 1, Json(5));
  auto lines = LoadWith(withNumber.dump());
  ASSERT_EQ(lines.size(), 1u) << Joined(lines);
  EXPECT_NE(lines[0].find(file + " 第2行不是对象"), std::string::npos) << lines[0];

  // The first text breaks off and does not parse; the second parses but is an object instead of an
  // array of rows. Each must leave one line, not one from the parser and another from the loader.
  for (const char* text : {"[{\"broken\": ", "{\"rows\": []}"}) {
    lines = LoadWith(text);
    EXPECT_EQ(lines.size(), 1u) << text << "\n" << Joined(lines);
  }
}

// The event and exploration loaders need both Instance() and an explicit load call, while the
// other singletons read their table as they are created. The resource name doubles as the test
// name, so a table can appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableDamageTest,
    ::testing::Values(Loader{"EnemyAttributeTable", [] { game::EnemyDataManager::LoadAllEnemies(); }},
                      Loader{"EventTable", [] { game::EventTableLoader::Instance()->LoadEventTable(); }},
                      Loader{"EvolutionChain", [] { game::EvolutionManager::LoadEvolutionData(); }},
                      Loader{"ExplorationTable",
                             [] { game::ExplorationTableLoader::Instance()->LoadExplorationTable(); }},
                      Loader{"Item", [] { game::ItemStorage::Instance(); }},
                      Loader{"Passivetable", [] { game::EnemyData::LoadPassiveConfigsToCache(); }},
                      Loader{"PlayerAttributes", [] { game::playerattributes::LoadRaceTemplates(); }},
                      Loader{"SkillTable", [] { game::SkillManager::Instance(); }},
                      Loader{"StatusTable", [] { game::StatusManager::LoadAllStatus(); }},
                      Loader{"SynthesisTable", [] { game::CraftingManager::Instance(); }},
                      Loader{"TalentTree", [] { game::TalentDataManager::LoadAllTalents(); }},
                      Loader{"TitleCollection", [] { game::TitleManager::Instance(); }},
                      Loader{"WorldMap", [] { game::WorldMap::Load(); }}),
    [](const ::testing::TestParamInfo<Loader>& info) { return std::string(info.param.resource); });

}  // namespace
