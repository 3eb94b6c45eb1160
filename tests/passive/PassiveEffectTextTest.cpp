/*
 * Checks the text and levelling of passive skills and the reading of their table. A configuration
 * row holds per-level lists and a template; the player's passive fills the template's placeholders
 * from the entry for its level, and adding proficiency raises that level and renders the text
 * again. The tests build rows by hand and call these functions directly, with no scene or
 * singleton. Levels count from 1 while lists count from 0, so many cases sit at the ends of the
 * lists.
 */
#include <gtest/gtest.h>

#include "game/passive/PassiveConfigData.h"
#include "game/passive/PlayerPassiveData.h"
#include "support/CaseName.h"

namespace {

using game::PassiveConfigData;
using game::PlayerPassiveData;

// The first two lists stop at two entries although LevelMax is 3, which lets a valid level run
// past a list. At level 3 PassivelyReduceDamage has no value, while NumberPassiveEffects gives 4.
PassiveConfigData Row(std::string tmpl) {
  PassiveConfigData row;
  row.ID = 50999;
  row.LevelMax = 3;
  row.PassivelyReduceDamage = {0.05f, 0.08f};
  row.ProbabilityPassiveEffect = {0.125f, 0.2f};
  row.PassiveEffectIncrease = {3.0f, 4.0f, 5.0f};
  row.NumberPassiveEffects = {2, 3, 4};
  row.Passiveeffect = std::move(tmpl);
  return row;
}

struct TextCase {
  const char* label;
  const char* tmpl;
  int level;
  const char* expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside TextCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.tmpl << " at level " << c.level; }

class EffectTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(EffectTextTest, RendersTheLevel) {
  const TextCase& c = GetParam();
  PassiveConfigData row = Row(c.tmpl);
  EXPECT_EQ(PlayerPassiveData::CalculateEffectText(&row, c.level), c.expected) << c.tmpl << " at level " << c.level;
}

// The level passed in picks the entry, whatever stands in the square brackets: [lv], [x] and [1]
// behave alike, so [1] at level 2 still gives 4. The value is then scaled and formatted, as in
// 0.125 * 100 with F1 giving 12.5. A scale of 1e39 does not fit a float and counts as 1, like one
// that is no number.
INSTANTIATE_TEST_SUITE_P(
    Templates, EffectTextTest,
    ::testing::Values(
        // The two forms the table uses: the default no-decimal format and an explicit one.
        TextCase{"DefaultNoDecimals", "伤害降低{PassivelyReduceDamage[lv]*100}%", 2, "伤害降低8%"},
        TextCase{"ExplicitOneDecimal", "概率{ProbabilityPassiveEffect[x]*100:F1}%", 1, "概率12.5%"},
        TextCase{"LowerCaseTwoDecimals", "{ProbabilityPassiveEffect[x]*100:f2}", 2, "20.00"},
        TextCase{"WholeNumberList", "获得{NumberPassiveEffects[lv]}层", 3, "获得4层"},
        TextCase{"SpacesAndParentheses", "{ ( PassiveEffectIncrease[lv] ) * 10 }", 1, "30"},
        // The same placeholder twice is replaced everywhere; different ones each by their own value.
        TextCase{"SamePlaceholderTwice",
                 "{PassiveEffectIncrease[lv]}+{PassiveEffectIncrease[lv]}={NumberPassiveEffects[lv]}", 2, "4+4=3"},
        // A scale that is not a number reads 1.
        TextCase{"ScaleNotANumber", "{PassiveEffectIncrease[1]*abc}", 1, "3"},
        TextCase{"ScaleMissing", "{PassiveEffectIncrease[1]*}", 2, "4"},
        // Placeholders that cannot be filled stay as written.
        TextCase{"UnknownColumn", "{NoSuchColumn[lv]*100}", 1, "{NoSuchColumn[lv]*100}"},
        TextCase{"LevelPastTheList", "{PassivelyReduceDamage[lv]*100}", 3, "{PassivelyReduceDamage[lv]*100}"},
        TextCase{"LevelZero", "{PassivelyReduceDamage[lv]*100}", 0, "{PassivelyReduceDamage[lv]*100}"},
        TextCase{"ColumnNotAList", "{LevelMax[lv]}", 1, "{LevelMax[lv]}"},
        TextCase{"ListWithoutIndex", "{PassiveEffectIncrease*100}", 1, "{PassiveEffectIncrease*100}"},
        TextCase{"EmptyAndUnclosedBraces", "{}{PassiveEffectIncrease[lv]", 1, "{}{PassiveEffectIncrease[lv]"},
        // The number format comes from the data: only F0 to F9 are read, anything else is left alone
        // and never reaches a formatter.
        TextCase{"PrintfFormatLeftAlone", "{PassiveEffectIncrease[lv]*100:%s%n%x}", 1,
                 "{PassiveEffectIncrease[lv]*100:%s%n%x}"},
        TextCase{"N2FormatLeftAlone", "{PassiveEffectIncrease[lv]*100:N2}", 1, "{PassiveEffectIncrease[lv]*100:N2}"},
        TextCase{"F99FormatLeftAlone", "{PassiveEffectIncrease[lv]*100:F99}", 1, "{PassiveEffectIncrease[lv]*100:F99}"},
        TextCase{"EmptyFormatLeftAlone", "{PassiveEffectIncrease[lv]*100:}", 1, "{PassiveEffectIncrease[lv]*100:}"},
        TextCase{"ScaleOutOfRange", "{PassiveEffectIncrease[lv]*1e39}", 1, "3"},
        // Plain text passes through.
        TextCase{"PlainText", "冰冻不再降低防御", 1, "冰冻不再降低防御"}),
    testsupport::ByLabel());

// A null row is a permitted argument and gives the same fixed text as an empty template.
TEST(EffectTextEdgeTest, MissingRowOrEmptyTemplateHasNoEffect) {
  EXPECT_EQ(PlayerPassiveData::CalculateEffectText(nullptr, 1), "无效果");
  PassiveConfigData row = Row("");
  EXPECT_EQ(PlayerPassiveData::CalculateEffectText(&row, 1), "无效果");
}

TEST(ProficiencyTest, OneAddCanClimbSeveralLevelsAndKeepsTheRest) {
  PassiveConfigData row;
  row.LevelMax = 3;
  row.ProficiencyMax = {10, 20};
  row.NumberPassiveEffects = {1, 2, 3};
  row.Passiveeffect = "{NumberPassiveEffects[lv]}层";
  PlayerPassiveData passive;
  // The first threshold is set by hand because a passive built directly has not taken it from the
  // row. Later ones come from ProficiencyMax as the level rises.
  passive.MaxProficiency = 10;

  EXPECT_FALSE(passive.AddProficiency(9, row));
  EXPECT_EQ(passive.CurrentLevel, 1);
  EXPECT_EQ(passive.CurrentProficiency, 9);

  // 9 + 26 = 35; less 10 leaves 25 at level 2, less 20 leaves 5 at level 3. The return value tells
  // that a level was gained, and the effect text already shows the new level.
  EXPECT_TRUE(passive.AddProficiency(26, row));  // 35 in all: 10 for level 2, 20 for level 3
  EXPECT_EQ(passive.CurrentLevel, 3);
  EXPECT_EQ(passive.CurrentProficiency, 5);
  EXPECT_EQ(passive.CurrentEffect, "3层");

  EXPECT_FALSE(passive.AddProficiency(100, row));
  EXPECT_EQ(passive.CurrentLevel, 3);
  EXPECT_EQ(passive.CurrentProficiency, 5) << "nothing is added at the highest level";
}

TEST(ProficiencyTest, WithoutThresholdsTheFirstAddReachesTheTop) {
  PassiveConfigData row;
  row.LevelMax = 4;
  PlayerPassiveData passive;
  // With no threshold list and MaxProficiency untouched, a level costs nothing, so even adding 0
  // climbs. LevelMax is what ends the climb.
  EXPECT_TRUE(passive.AddProficiency(0, row));
  EXPECT_EQ(passive.CurrentLevel, 4);
}

TEST(ProficiencyTest, ThresholdsPastTheListKeepTheLastOne) {
  PassiveConfigData row;
  row.LevelMax = 10;
  row.ProficiencyMax = {5};
  PlayerPassiveData passive;
  passive.MaxProficiency = 5;
  // The single threshold of 5 serves every further level: 12 - 5 = 7 reaches level 2, 7 - 5 = 2
  // reaches level 3, and 2 is too little for another.
  EXPECT_TRUE(passive.AddProficiency(12, row));
  EXPECT_EQ(passive.CurrentLevel, 3);
  EXPECT_EQ(passive.CurrentProficiency, 2);
  EXPECT_EQ(passive.MaxProficiency, 5);
}

// The switch to Max comes at level 10 itself; no row is passed, so a LevelMax of 3 or 4 plays no
// part in it.
TEST(LevelDisplayTest, DigitsBelowTenThenMax) {
  PlayerPassiveData passive;
  passive.CurrentLevel = 9;
  EXPECT_EQ(passive.GetLevelDisplayText(), "9");
  passive.CurrentLevel = 10;
  EXPECT_EQ(passive.GetLevelDisplayText(), "Max");
  passive.CurrentLevel = 12;
  EXPECT_EQ(passive.GetLevelDisplayText(), "Max");
}

TEST(PassiveTableReadTest, KeysInAnyCaseAndMissingKeysKeepDefaults) {
  // The bare 3 is not an object and is skipped, leaving two rows. The second has only an ID, so
  // its lists stay empty.
  auto rows = PassiveConfigData::ParseTable(
      R"([{"id": 50001, "passivename": "冥想", "LEVELMAX": 2, "NumberPassiveEffects": [1, 2]}, {"ID": 7}, 3])");
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].ID, 50001);
  EXPECT_EQ((*rows)[0].PassiveName, "冥想");
  EXPECT_EQ((*rows)[0].LevelMax, 2);
  EXPECT_EQ((*rows)[0].NumberPassiveEffects, (std::vector<int>{1, 2}));
  EXPECT_TRUE((*rows)[1].ProficiencyMax.empty());
  // A top level that is not an array, or text cut short, gives no table at all rather than an
  // empty one.
  EXPECT_FALSE(PassiveConfigData::ParseTable(R"({"ID": 1})"));
  EXPECT_FALSE(PassiveConfigData::ParseTable("[{"));
}

// LevelIndex turns a level into an index from 0 to LevelMax - 1: level 0 gives 0, level 11 of 10
// gives 9, and a LevelMax of 0 still gives 0 instead of -1.
TEST(PassiveTableReadTest, LevelIndexStaysInsideTheLists) {
  PassiveConfigData row;
  row.LevelMax = 0;
  EXPECT_EQ(row.LevelIndex(5), 0);
  row.LevelMax = 10;
  EXPECT_EQ(row.LevelIndex(0), 0);
  EXPECT_EQ(row.LevelIndex(11), 9);
  // The index is bounded by LevelMax, not by the list's length, so EntryAt must guard the access
  // itself: index 9 of an empty list returns the fallback, -1.
  EXPECT_EQ(PassiveConfigData::EntryAt(row.NumberPassiveEffects, row.LevelIndex(11), -1), -1);
}

}  // namespace
