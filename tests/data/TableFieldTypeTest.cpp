/*
 * Checks that the game's table readers notice bad values and say in which file, row and field they
 * sit. A table case first loads its table as it stands, which must raise no type or range warning,
 * then loads it again with one field damaged and looks for the matching line in the captured log.
 * Damaged text reaches those loaders through a resource override, so catalogues kept in memory
 * must be dropped before each such load, and both are cleared after the test. The skill table and
 * range tests hand edited text straight to the reader and need no override.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/EnemyDataManager.h"
#include "game/event/EventData.h"
#include "game/evolution/EvolutionManager.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/json/JsonHelper.h"
#include "game/json/JsonHelper2.h"
#include "game/map/WorldMap.h"
#include "game/passive/PassiveConfigData.h"
#include "game/personal/TitleManager.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillData.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentDataManager.h"

namespace {

using engine::json::Json;

// A resource file, a field its rows hold, and how the game reads the file.
struct TableCase {
  const char* file;
  const char* field;
  // Text is fetched when this is called, not when the case is registered, so the same function
  // reads the plain table first and the override later.
  std::function<void()> load;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it a case
// would show as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.file; }

std::string Text(const char* file) { return engine::Resources::LoadText(file).value_or(""); }

class TableFieldTypeTest : public ::testing::TestWithParam<TableCase> {
 protected:
  // Overrides and loaded catalogues outlive a single test, so leaving them would hand damaged rows
  // to whichever test runs next.
  void TearDown() override {
    engine::Resources::ClearOverrides();
    ForgetCatalogues();
  }
  // The catalogues read their table again at the next load.
  static void ForgetCatalogues() {
    game::EvolutionManager::Reset();
    game::TalentDataManager::Reset();
    game::TitleManager::DestroyInstance();
  }
  // Messages count rows from one: index 0 gives 第1行. The log must contain this text unchanged, so
  // rewording it in the readers means changing it here too.
  static std::string WrongTypeLine(const TableCase& c, size_t row) {
    return std::string(c.file) + ".json 第" + std::to_string(row + 1) + "行的字段 " + c.field + " 的类型不对";
  }
};

TEST_P(TableFieldTypeTest, AFieldOfTheWrongTypeIsReportedWithItsFileRowAndField) {
  const TableCase& c = GetParam();
  {
    engine::LogCapture log;
    c.load();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "类型不对")) << "the game's own table reads cleanly";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "超出范围")) << "the game's own table is in range";
  }
  const Json table = Json::parse(Text(c.file));
  // The checks run in this order so that table[0] is touched only in a non-empty array. The first
  // row needs the field because the loop below damages it there.
  ASSERT_TRUE(table.is_array() && !table.empty() && table[0].contains(c.field)) << c.file << " " << c.field;
  // The first row, and the last that holds the field: the report names the row it is in.
  size_t later = table.size() - 1;
  while (later > 0 && !table[later].contains(c.field)) --later;
  // The search stops at 0, which means no row after the first holds the field. With five rows and
  // the field at indexes 0 and 3, it steps from 4 to 3, and the second pass expects 第4行.
  ASSERT_GT(later, 0u) << c.file << " has one row with " << c.field;
  for (size_t row : {size_t{0}, later}) {
    // A fresh copy for each pass keeps the damage to one row.
    Json damaged = table;
    Json& value = damaged[row][c.field];
    // A string becomes a number and anything else, arrays included, becomes a string, so the new
    // value never has the type it replaces.
    value = value.is_string() ? Json(5) : Json("x");
    engine::Resources::SetOverride(c.file, damaged.dump());
    // Without this, a catalogue filled by an earlier load would not read its table again and the
    // expected warning would be absent.
    ForgetCatalogues();
    engine::LogCapture log;
    c.load();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, WrongTypeLine(c, row))) << WrongTypeLine(c, row);
  }
}

// The last argument names each test after its file. gtest wants these names unique, so a second
// case for the same file needs a different naming rule.
INSTANTIATE_TEST_SUITE_P(
    Files, TableFieldTypeTest,
    ::testing::Values(
        TableCase{"EnemyAttributeTable", "minEnemyatk",
                  [] { game::EnemyDataManager::ParseTable(Text("EnemyAttributeTable")); }},
        TableCase{"EventTable", "Event",
                  [] {
                    // FromJson is given only text and a target type; the scope supplies the file
                    // name that the warning has to carry.
                    engine::json::TableScope scope("EventTable.json");
                    game::JsonHelper2::FromJson<game::EventData>(Text("EventTable"));
                  }},
        TableCase{"EvolutionChain", "Increaselife1", [] { game::EvolutionManager::LoadEvolutionData(); }},
        TableCase{"ExplorationTable", "ObtainableItems",
                  [] {
                    engine::json::TableScope scope("ExplorationTable.json");
                    game::JsonHelper::FromJson<game::ExplorationTableLoader::ExplorationEntry>(
                        Text("ExplorationTable"));
                  }},
        TableCase{"Item", "FoodVit", [] { game::ItemStorage::ReadItemTable(Text("Item")); }},
        TableCase{"Passivetable", "ProficiencyMax", [] { game::PassiveConfigData::ParseTable(Text("Passivetable")); }},
        TableCase{"PlayerAttributes", "minplayeratk", [] { game::playerattributes::LoadRaceTemplates(); }},
        TableCase{"StatusTable", "StatusDefenseDown",
                  [] { game::StatusManager::ReadStatusTable(Text("StatusTable")); }},
        TableCase{"SynthesisTable", "RequiredQuantity",
                  [] { game::CraftingManager::ReadSynthesisTable(Text("SynthesisTable")); }},
        TableCase{"TalentTree", "TalentName", [] { game::TalentDataManager::LoadAllTalents(); }},
        TableCase{"TitleCollection", "TitleName", [] { game::TitleManager::Instance(); }},
        TableCase{"WorldMap", "Neighbours", [] { game::WorldMap::Parse(Text("WorldMap")); }}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.file); });

// The skill table refuses a row with a field of the wrong type as a whole, and says where.
TEST(SkillTableFieldTypeTest, AFieldOfTheWrongTypeIsRefusedWithItsFileRowAndField) {
  const Json table = Json::parse(Text("SkillTable"));
  ASSERT_GT(table.size(), 1u);
  for (size_t row : {size_t{0}, table.size() - 1}) {
    Json damaged = table;
    damaged[row]["ConsumeVit"] = "x";
    std::string error;
    // The reason comes back through the error argument, not the log, and its wording differs from
    // the warning the other tables give.
    EXPECT_FALSE(game::ReadSkillTable(damaged.dump(), &error));
    EXPECT_EQ(error, "SkillTable.json 第" + std::to_string(row + 1) + "行：字段ConsumeVit的类型不对");
  }
}

// Numbers of the right type but out of the range the game can use are held to it, named in the
// log by file, row and field.
TEST(TableRangeTest, NumbersOutOfRangeAreHeldWithAWarning) {
  Json enemies = Json::parse(Text("EnemyAttributeTable"));
  enemies[2]["maxEnemymaxhp"] = 0;
  // The largest int is still of the right type, so only the range check can bring it down to 100.
  enemies[2]["Enemycri"] = 2147483647;
  engine::LogCapture log;
  auto table = game::EnemyDataManager::ParseTable(enemies.dump());
  ASSERT_TRUE(table);
  EXPECT_EQ(table->enemies[2].maxEnemymaxhp, 1);
  EXPECT_EQ(table->enemies[2].Enemycri, 100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "EnemyAttributeTable.json 第3行的字段 maxEnemymaxhp 的数值 0 超出范围，按 1 读取"));

  Json skills = Json::parse(Text("SkillTable"));
  skills[0]["ConsumeVit"] = Json::array({-2147483648LL, 5});
  skills[0]["SkillDamage"] = Json::array({1e300, 0.5});
  const size_t last = skills.size() - 1;
  skills[last]["LevelMax"] = 1000;
  auto rows = game::ReadSkillTable(skills.dump());
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0].ConsumeVit, (std::vector<int>{0, 5}));
  EXPECT_EQ((*rows)[0].SkillDamage, (std::vector<float>{100, 0.5f}));
  EXPECT_EQ((*rows)[last].LevelMax, 100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SkillTable.json 第" + std::to_string(last + 1) +
                                                          "行的字段 LevelMax 的数值 1000 超出范围，按 100 读取"));
}

}  // namespace
