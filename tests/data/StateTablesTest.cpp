/*
 * Checks the tables behind a player's state: races, talents, evolutions, titles and items. Each
 * test reads the raw JSON to compare its column names with the known ones, then reads the rows
 * through the game's types or loaders and checks ids, names and ranges. The race, talent and
 * evolution tests depend on each other's data, since a race that can be started with or evolved
 * into must have talents. The fixture clears resource overrides and the talent catalogue first, so
 * that the tests see the real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/ItemStorage.h"
#include "game/evolution/EvolutionChainData.h"
#include "game/personal/TitleData.h"
#include "game/player/playerattributes.h"
#include "game/talent/TalentDataManager.h"

namespace {

using engine::json::Json;

// The lambda takes unsigned char because tolower is undefined for negative values, which the bytes
// of non-ASCII text can be where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Every failure is recorded and then answered with an empty array, so callers can loop without a
// null check. The byte-order mark is looked for in the raw text, before parsing.
Json LoadArray(const char* name) {
  auto text = engine::Resources::LoadText(name);
  EXPECT_TRUE(text) << name;
  if (!text) return Json::array();
  EXPECT_FALSE(engine::json::HasBom(*text)) << name << " starts with a byte-order mark";
  auto root = engine::json::Parse(*text);
  EXPECT_TRUE(root && root->is_array()) << name;
  return root && root->is_array() ? *root : Json::array();
}

// Every key of every row is a field the reader knows (exactly, or ignoring case for the general
// reader), so that a misspelt column cannot silently read as its default.
void ExpectKnownKeys(const char* table, const Json& rows, const std::set<std::string>& fields, bool ignoreCase) {
  // When case is ignored, both the known names and the row's keys are lowered: "talentname" then
  // matches "TalentName", while "TalentNam" still fails.
  std::set<std::string> known;
  for (const auto& f : fields) known.insert(ignoreCase ? Lower(f) : f);
  for (const auto& row : rows) {
    // A fatal assertion leaves only this helper, not the test that called it; the caller carries
    // on with its own checks.
    ASSERT_TRUE(row.is_object()) << table;
    for (const auto& [key, value] : row.items())
      EXPECT_TRUE(known.count(ignoreCase ? Lower(key) : key)) << table << ": unknown column " << key;
  }
}

std::vector<game::EvolutionChainData> EvolutionRows() {
  std::vector<game::EvolutionChainData> rows;
  for (const auto& row : LoadArray("EvolutionChain")) {
    // A fresh record for each row, so that a column missing from one row cannot keep the value
    // read from the row before.
    game::EvolutionChainData record;
    game::ReadGeneral(row, record);
    rows.push_back(record);
  }
  return rows;
}

class StateTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    // Overrides live outside the fixture, so one left behind by another test in the same process
    // would replace a real table here.
    engine::Resources::ClearOverrides();
    game::TalentDataManager::Reset();
  }
  void TearDown() override { game::TalentDataManager::Reset(); }
};

TEST_F(StateTablesTest, RaceTemplates) {
  ExpectKnownKeys(
      "PlayerAttributes", LoadArray("PlayerAttributes"),
      {"ID", "playerrace", "minplayermaxhp", "maxplayermaxhp", "minplayeratk", "maxplayeratk", "minplayerdef",
       "maxplayerdef", "minplayerspd", "maxplayerspd", "minplayermaxvit", "maxplayermaxvit", "minplayermaxmny",
       "maxplayermaxmny", "minplayermaxres", "maxplayermaxres", "minplayermaxsan", "maxplayermaxsan"},
      true);
  auto races = game::playerattributes::LoadRaceTemplates();
  ASSERT_GE(races.size(), 6u);
  std::set<std::string> names;
  std::set<int> ids;
  for (const auto& r : races) {
    EXPECT_TRUE(names.insert(r.playerrace).second) << "race twice: " << r.playerrace;
    EXPECT_TRUE(ids.insert(r.ID).second) << "race id twice: " << r.ID;
    // Lower and upper bounds of the eight attributes. Unlike enemy ranges, a player's lower bounds
    // must all be above 0; equal bounds are allowed.
    const std::pair<int, int> ranges[] = {
        {r.minplayermaxhp, r.maxplayermaxhp},   {r.minplayeratk, r.maxplayeratk},
        {r.minplayerdef, r.maxplayerdef},       {r.minplayerspd, r.maxplayerspd},
        {r.minplayermaxvit, r.maxplayermaxvit}, {r.minplayermaxmny, r.maxplayermaxmny},
        {r.minplayermaxres, r.maxplayermaxres}, {r.minplayermaxsan, r.maxplayermaxsan}};
    for (const auto& [lo, hi] : ranges) {
      EXPECT_GT(lo, 0) << r.playerrace;
      EXPECT_LE(lo, hi) << r.playerrace;
    }
    // Matches races to talents by the race's name, so playerrace here and Race in TalentTree must
    // be spelt alike.
    EXPECT_FALSE(game::TalentDataManager::GetTalentsByRace(r.playerrace).empty()) << r.playerrace << " has no talent";
  }
  EXPECT_TRUE(names.count("史莱姆"));
  EXPECT_TRUE(names.count("哥布林"));
}

TEST_F(StateTablesTest, TalentTable) {
  const Json rows = LoadArray("TalentTree");
  ExpectKnownKeys("TalentTree", rows, {"id", "Race", "TalentName", "Talenteffect", "TalentLevel"}, true);
  const auto& talents = game::TalentDataManager::GetAllTalents();
  ASSERT_FALSE(talents.empty());
  // Comparing with the raw row count shows whether the loader skipped a row: 200 rows in the file
  // must give 200 talents.
  EXPECT_EQ(talents.size(), rows.size()) << "every row of the file is a talent of the catalogue";
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& t : talents) {
    EXPECT_NE(t->id, 0);
    EXPECT_TRUE(ids.insert(t->id).second) << "talent id twice: " << t->id;
    EXPECT_TRUE(names.insert(t->TalentName).second) << "talent name twice: " << t->TalentName;
    EXPECT_FALSE(t->Race.empty()) << t->id;
    EXPECT_FALSE(t->Talenteffect.empty()) << t->id;
    EXPECT_FALSE(t->TalentLevel.empty()) << t->id;
  }
  // Fatal, because the next line dereferences the result of the same lookup.
  ASSERT_NE(game::TalentDataManager::GetTalentById(40265), nullptr);
  EXPECT_EQ(game::TalentDataManager::GetTalentById(40265)->TalentName, "一族同源");
  for (int id : {40019, 40020, 40021}) EXPECT_NE(game::TalentDataManager::GetTalentById(id), nullptr) << id;
}

TEST_F(StateTablesTest, EveryRaceAnEvolutionLeadsToHasTalents) {
  ExpectKnownKeys(
      "EvolutionChain", LoadArray("EvolutionChain"),
      {"Race", "EvolutionBranch1", "Increaselife1", "IncreaseAttack1", "IncreaseDefense1", "IncreaseSpeed1",
       "IncreaseStamina1", "IncreaseMentalStrength1", "EvolutionBranch2", "Increaselife2", "IncreaseAttack2",
       "IncreaseDefense2", "IncreaseSpeed2", "IncreaseStamina2", "IncreaseMentalStrength2"},
      true);
  auto rows = EvolutionRows();
  ASSERT_FALSE(rows.empty());
  // Holds the starting races and both branches of every evolution row. The set is filled
  // completely before it is used, so the order of rows in the file does not matter: a row may come
  // before the one that leads to it.
  std::set<std::string> reachable;
  for (const auto& r : game::playerattributes::LoadRaceTemplates()) reachable.insert(r.playerrace);
  std::set<std::string> from;
  for (const auto& row : rows) {
    // A race may have one row only, with its two branches side by side in that row.
    EXPECT_TRUE(from.insert(row.Race).second) << "two rows evolve from " << row.Race;
    reachable.insert(row.EvolutionBranch1);
    reachable.insert(row.EvolutionBranch2);
    EXPECT_FALSE(row.EvolutionBranch1.empty()) << row.Race;
    EXPECT_FALSE(row.EvolutionBranch2.empty()) << row.Race;
  }
  // A row whose Race is neither a starting race nor a branch of some row could not be used, so it
  // fails here.
  for (const auto& row : rows) EXPECT_TRUE(reachable.count(row.Race)) << row.Race << " is never reached";
  for (const auto& race : reachable)
    EXPECT_FALSE(game::TalentDataManager::GetTalentsByRace(race).empty()) << race << " has no talent";
}

TEST_F(StateTablesTest, TitleTable) {
  Json rows = LoadArray("TitleCollection");
  ExpectKnownKeys("TitleCollection", rows, {"ID", "TitleName", "TitleIntroduction", "TitleAttributes"}, true);
  std::set<int> ids;
  // Set when the title 异界旅者 is met, so that its absence is caught after the loop. Its ID must not
  // be 0.
  bool hasDefault = false;
  for (const auto& row : rows) {
    game::TitleData title;
    game::ReadGeneral(row, title);
    EXPECT_TRUE(ids.insert(title.ID).second) << "title id twice: " << title.ID;
    EXPECT_FALSE(title.TitleName.empty());
    if (title.TitleName == "异界旅者") {
      hasDefault = true;
      EXPECT_NE(title.ID, 0);
    }
  }
  EXPECT_TRUE(hasDefault);
  EXPECT_GE(rows.size(), 3u);
}

TEST_F(StateTablesTest, ItemTable) {
  Json rows = LoadArray("Item");
  // The last argument is false, so item columns must match in case as well; the other tables here
  // are compared without regard to case.
  ExpectKnownKeys("Item", rows,
                  {"ID",           "ItemName",     "ItemCategories",  "Rarity",       "ItemDescription", "ItemEffect",
                   "FoodVit",      "FoodRes",      "FoodMny",         "FoodSan",      "FoodHp",          "FoodAtk",
                   "FoodDef",      "FoodSpd",      "FoodProbability", "FoodDuration", "FoodInterval",    "FoodReplyVit",
                   "FoodReplyMny", "FoodReplySan", "OtherValues"},
                  false);
  auto text = engine::Resources::LoadText("Item");
  ASSERT_TRUE(text);
  auto table = game::ItemStorage::ReadItemTable(*text);
  ASSERT_TRUE(table);
  // Fails if the item reader dropped a row, since both counts come from the same text.
  ASSERT_EQ(table->items.size(), rows.size());
  std::set<int> ids;
  std::set<std::string> names;
  for (const auto& item : table->items) {
    EXPECT_NE(item.ID, 0) << item.ItemName;
    EXPECT_TRUE(ids.insert(item.ID).second) << "item id twice: " << item.ID;
    EXPECT_TRUE(names.insert(item.ItemName).second) << "item name twice: " << item.ItemName;
    EXPECT_TRUE(item.ItemCategories == "食物" || item.ItemCategories == "药物" || item.ItemCategories == "杂物")
        << item.ID << " " << item.ItemCategories;
    // An item with a duration needs an interval above 0. One with a duration of 0 is not held to
    // this.
    if (item.FoodDuration > 0) {
      EXPECT_GT(item.FoodInterval, 0) << item.ID;
    }
  }
  // Ids that must stay in the table whatever else changes; removing or renumbering one of these
  // items fails here.
  for (int id : {90069, 90070, 90118, 90125, 90129, 90130, 90133, 90135, 90138, 90139, 90140, 90141,
                 90142, 90143, 90151, 90155, 90156, 90161, 90167, 90168, 90169, 90172, 90173, 90175,
                 90177, 90181, 90182, 90187, 90196, 90204, 90207, 90212, 90213, 90221})
    EXPECT_TRUE(ids.count(id)) << "item " << id << " is missing";
}

}  // namespace
