/*
 * Follows a status from its table row to the copy used in battle. MakeTemplate() reads a row by
 * its type and then adjusts it by its name; GetStatusCopy() loads the table on first use, fills in
 * built-in statuses for names the table lacks, and hands out a separate copy. The catalogue is
 * static and is loaded once, so those tests reset it and set their table before the first request.
 * The remaining tests cover the countdown, creation and copying of a Status, and the name and
 * talent checks of StatusFilter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"

namespace {

using game::Status;
using game::StatusManager;
using game::StatusType;
using Row = StatusManager::StatusWrapper;

// A row with every column set, so that a test sees which columns a row's type reads.
Row FullRow(const std::string& name, const std::string& type) {
  Row row;
  row.StatusName = name;
  row.StatusType = type;
  // The columns all hold different values, so a field filled from the wrong column shows up as a
  // wrong number. Values from 0.11 to 0.15 are reductions, those from 0.21 to 0.25 increases.
  row.StateProbability = 0.11f;
  row.StateSpeedReduction = 0.12f;
  row.StatusDefenseDown = 0.13f;
  row.StatusLifeReduction = 0.14f;
  row.StatusAttackReduction = 0.15f;
  row.StatusAttackIncrease = 0.21f;
  row.StatusDefenseIncrease = 0.22f;
  row.StatusSpeedIncrease = 0.23f;
  row.StatusCriticalIncrease = 0.24f;
  row.StatusCriticalDamageIncrease = 0.25f;
  row.StatusDamageDeepening = 0.31f;
  row.StateReductionValue = 7;
  row.OtherStatusValues = 0.4f;
  return row;
}

TEST(StatusTemplateTest, ARowIsReadByItsOwnType) {
  Status buff = StatusManager::MakeTemplate(FullRow("测试增益", "buff"));
  EXPECT_EQ(buff.Type, StatusType::Buff);
  // Three turns and one stack are what a row gets when its name has no adjustment.
  EXPECT_EQ(buff.RemainingTurns, 3);
  EXPECT_EQ(buff.Stacks, 1);
  EXPECT_FLOAT_EQ(buff.AttackBonus, 0.21f);
  EXPECT_FLOAT_EQ(buff.CriticalDamageBonus, 0.25f);
  // This column is read for both row types; the debuff loop below expects the same 0.31.
  EXPECT_FLOAT_EQ(buff.DamageTakenIncrease, 0.31f);
  EXPECT_FLOAT_EQ(buff.StateReductionValue, 7);
  EXPECT_FLOAT_EQ(buff.ProbabilityUnableAct, 0) << "a buff row's reduction columns are ignored";
  EXPECT_FLOAT_EQ(buff.DefenseReduction, 0);

  // The type has to be exactly "buff". A different case or an empty text is read as a debuff.
  for (const char* type : {"debuff", "Buff", ""}) {
    Status debuff = StatusManager::MakeTemplate(FullRow("测试减益", type));
    EXPECT_EQ(debuff.Type, StatusType::Debuff) << type;
    EXPECT_FLOAT_EQ(debuff.ProbabilityUnableAct, 0.11f);
    EXPECT_FLOAT_EQ(debuff.AttackReduction, 0.15f);
    EXPECT_FLOAT_EQ(debuff.LifeReductionPerTurn, 0.14f);
    EXPECT_FLOAT_EQ(debuff.AttackBonus, 0) << "a debuff row's increase columns are ignored";
    // FullRow sets no hit rate column, so a value here could come only from an adjustment by name.
    EXPECT_FLOAT_EQ(debuff.HitRateReduction, 0);
    EXPECT_FLOAT_EQ(debuff.DamageTakenIncrease, 0.31f);
  }
}

// One row for MakeTemplate and what it should become. The row's type decides which columns are
// read, while the expected type is the one left after the adjustment by name, so the two can
// differ.
struct AdjustmentCase {
  const char* name;
  const char* rowType;
  StatusType type;
  int turns;
  std::function<void(const Status&)> check;
};

TEST(StatusTemplateTest, PerNameAdjustmentsWriteOnlyTheirFields) {
  const AdjustmentCase cases[] = {
      {"淬毒", "debuff", StatusType::Buff, -1,
       [](const Status& s) {
         EXPECT_EQ(s.OnAttackApplyStatus, "中毒");
         // 0.13 is the row's defense column, read because the row is a debuff. The later change to
         // Buff does not move it to a bonus or read the increase columns.
         EXPECT_FLOAT_EQ(s.DefenseReduction, 0.13f) << "values stay where the row's type put them";
         EXPECT_FLOAT_EQ(s.AttackBonus, 0);
       }},
      {"中毒", "debuff", StatusType::Debuff, -1,
       [](const Status& s) { EXPECT_FLOAT_EQ(s.LifeReductionPerTurn, 0.14f); }},
      {"诅咒", "debuff", StatusType::Debuff, -1, [](const Status& s) { EXPECT_FLOAT_EQ(s.StateReductionValue, 7); }},
      {"祝福", "buff", StatusType::Buff, -1, [](const Status& s) { EXPECT_FLOAT_EQ(s.AttackBonus, 0.21f); }},
      {"凋零", "debuff", StatusType::Debuff, 2,
       [](const Status& s) { EXPECT_FLOAT_EQ(s.LifeReductionPerTurn, 0.03f); }},
      {"眩晕", "debuff", StatusType::Debuff, 1,
       [](const Status& s) {
         // The stun raises the chance to 1 from the row's 0.11 and wipes the row's speed and
         // defense reductions of 0.12 and 0.13, but leaves the attack reduction of 0.15.
         EXPECT_FLOAT_EQ(s.ProbabilityUnableAct, 1);
         EXPECT_FLOAT_EQ(s.SpeedReduction, 0);
         EXPECT_FLOAT_EQ(s.DefenseReduction, 0);
         EXPECT_FLOAT_EQ(s.AttackReduction, 0.15f);
       }},
      {"腐孢", "buff", StatusType::Debuff, 3,
       [](const Status& s) {
         // Taken from the row's OtherStatusValues of 0.4.
         EXPECT_FLOAT_EQ(s.HealTransferRatio, 0.4f);
         EXPECT_FLOAT_EQ(s.LifeReductionPerTurn, 0);
         EXPECT_FLOAT_EQ(s.AttackBonus, 0.21f) << "read as a buff row, then made a debuff";
       }},
      {"血性", "buff", StatusType::Buff, -1, [](const Status& s) { EXPECT_TRUE(s.ConsumeOnNextAttack); }},
      {"躁乱", "debuff", StatusType::Debuff, 3,
       [](const Status& s) {
         // The row's 0.12 is replaced by a fixed 0.1 and a hit rate loss is added, while the
         // defense value of 0.13 stays as read.
         EXPECT_FLOAT_EQ(s.SpeedReduction, 0.1f);
         EXPECT_FLOAT_EQ(s.HitRateReduction, 0.2f);
         EXPECT_FLOAT_EQ(s.DefenseReduction, 0.13f);
       }},
      {"石甲", "buff", StatusType::Buff, -1,
       [](const Status& s) {
         // Both values come from the name: FullRow has no column for either of them.
         EXPECT_FLOAT_EQ(s.DamageReduction, 0.7f);
         EXPECT_FLOAT_EQ(s.DamageReflectRatio, 0.1f);
       }},
      {"流血", "debuff", StatusType::Debuff, -1,
       [](const Status& s) { EXPECT_FLOAT_EQ(s.LifeReductionPerTurn, 0.01f); }},
      {"恐惧", "debuff", StatusType::Debuff, -1,
       [](const Status& s) {
         // The fear count starts at 0 and is separate from Stacks, which the loop below expects to
         // be 1.
         EXPECT_EQ(s.FearStacks, 0);
         EXPECT_FLOAT_EQ(s.HitRateReduction, 0.03f);
         EXPECT_FLOAT_EQ(s.SpeedReduction, 0.05f);
       }},
      {"深度恐惧", "debuff", StatusType::Debuff, 3,
       [](const Status& s) {
         EXPECT_FLOAT_EQ(s.ProbabilityUnableAct, 1);
         EXPECT_FLOAT_EQ(s.DefenseReduction, 0.4f);
         // A loss of evasion is stored as a negative bonus: -0.4 here and -1 for 定身 further down.
         EXPECT_FLOAT_EQ(s.EvasionBonus, -0.4f);
       }},
      {"影依", "buff", StatusType::Buff, 7, [](const Status& s) { EXPECT_FLOAT_EQ(s.EvasionBonus, 0.3f); }},
      {"无形", "debuff", StatusType::Buff, 1, [](const Status&) {}},
      {"定身", "debuff", StatusType::Debuff, 2,
       [](const Status& s) {
         EXPECT_FLOAT_EQ(s.ProbabilityUnableAct, 1);
         EXPECT_FLOAT_EQ(s.EvasionBonus, -1);
       }},
      {"封印", "buff", StatusType::Debuff, 3, [](const Status&) {}},
      {"污染", "debuff", StatusType::Debuff, -1,
       [](const Status& s) {
         // Fixed numbers replace the row's own: 0.15 becomes 0.03 and the reduction value of 7
         // becomes 5.
         EXPECT_FLOAT_EQ(s.AttackReduction, 0.03f);
         EXPECT_FLOAT_EQ(s.StateReductionValue, 5);
       }},
      {"枯竭", "debuff", StatusType::Debuff, -1, [](const Status& s) { EXPECT_FLOAT_EQ(s.StateReductionValue, 10); }},
      {"魔气", "debuff", StatusType::Buff, -1,
       [](const Status& s) {
         // A debuff row does not fill the increase columns, so these three bonuses come entirely
         // from the adjustment.
         EXPECT_FLOAT_EQ(s.AttackBonus, 0.03f);
         EXPECT_FLOAT_EQ(s.DefenseBonus, 0.02f);
         EXPECT_FLOAT_EQ(s.SpeedBonus, 0.01f);
       }},
      {"饥饿", "debuff", StatusType::Debuff, 3,
       [](const Status& s) {
         // The adjustment lifts the row's chance from 0.11 to 0.7 and lowers its life loss from
         // 0.14 to 0.1.
         EXPECT_FLOAT_EQ(s.ProbabilityUnableAct, 0.7f);
         EXPECT_FLOAT_EQ(s.LifeReductionPerTurn, 0.1f);
       }},
      {"弱点", "debuff", StatusType::Debuff, -1,
       [](const Status& s) { EXPECT_FLOAT_EQ(s.DamageTakenIncrease, 0.25f); }},
      {"麻痹", "debuff", StatusType::Debuff, 3,
       [](const Status& s) { EXPECT_FLOAT_EQ(s.ProbabilityUnableAct, 0.11f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the template directly, so no table resource and no catalogue are involved.
    Status t = StatusManager::MakeTemplate(FullRow(c.name, c.rowType));
    EXPECT_EQ(t.Type, c.type);
    EXPECT_EQ(t.RemainingTurns, c.turns);
    EXPECT_EQ(t.Stacks, 1);
    c.check(t);
  }
}

class StatusManagerTest : public ::testing::Test {
 protected:
  // A catalogue loaded by an earlier test would stay in place and hide the table this test sets.
  void SetUp() override { StatusManager::Reset(); }
  void TearDown() override {
    StatusManager::Reset();
    engine::Resources::ClearOverrides();
  }
  // Has to run before the first GetStatusCopy() after a reset; a later change of the table is not
  // picked up.
  static void UseTable(const std::string& text) { engine::Resources::SetOverride("StatusTable", text); }
};

TEST_F(StatusManagerTest, CopiesAreIndependentOfTheTemplateAndOfEachOther) {
  UseTable(R"([{"ID": 1, "StatusType": "debuff", "StatusName": "中毒", "StatusLifeReduction": 0.05},
               {"ID": 2, "StatusType": "buff", "StatusName": "血性", "StatusAttackIncrease": 0.2}])");
  auto first = StatusManager::GetStatusCopy("中毒");
  ASSERT_TRUE(first);
  // The row gives no turn count; -1 comes from the adjustment for 中毒.
  EXPECT_EQ(first->RemainingTurns, -1);
  EXPECT_EQ(first->Stacks, 1);
  EXPECT_FLOAT_EQ(first->LifeReductionPerTurn, 0.05f);
  // Changes the first copy so that a template or second copy sharing its data would show it.
  first->Stacks = 9;
  first->LifeReductionPerTurn = 1;
  auto second = StatusManager::GetStatusCopy("中毒");
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Stacks, 1);
  EXPECT_FLOAT_EQ(second->LifeReductionPerTurn, 0.05f);

  auto blood = StatusManager::GetStatusCopy("血性");
  ASSERT_TRUE(blood);
  // The template of 血性 does have the flag set, as the adjustment test shows. Copying clears it, so
  // code that wants it has to set it on the copy.
  EXPECT_FALSE(blood->ConsumeOnNextAttack) << "copies do not carry the flag";
  EXPECT_FALSE(blood->CustomData.has_value());
}

TEST_F(StatusManagerTest, BuiltInsFillOnlyNamesTheTableLacks) {
  UseTable(R"([{"StatusType": "buff", "StatusName": "冰盾", "StatusDefenseIncrease": 0.5}])");
  auto shield = StatusManager::GetStatusCopy("冰盾");
  ASSERT_TRUE(shield);
  // The row has no damage reduction, and the built-in's value is not mixed in to fill the gap.
  EXPECT_FLOAT_EQ(shield->DamageReduction, 0) << "the row replaces the built-in completely";
  EXPECT_FLOAT_EQ(shield->DefenseBonus, 0.5f);

  struct BuiltIn {
    const char* name;
    int turns;
    // A pointer to member lets one loop check a different field for each status; it is applied to
    // the copy below.
    float Status::*field;
    float value;
  };
  const BuiltIn builtIns[] = {
      {"攻击增强", 3, &Status::AttackBonus, 0.2f},      {"防御增强", 3, &Status::DefenseBonus, 0.2f},
      {"速度增强", 3, &Status::SpeedBonus, 0.2f},       {"飘影", -1, &Status::EvasionBonus, 0.2f},
      {"治愈光环", 3, &Status::HealPerTurnRatio, 0.1f},
  };
  for (const auto& b : builtIns) {
    auto s = StatusManager::GetStatusCopy(b.name);
    ASSERT_TRUE(s) << b.name;
    EXPECT_EQ(s->Type, StatusType::Buff) << b.name;
    EXPECT_EQ(s->RemainingTurns, b.turns) << b.name;
    EXPECT_FLOAT_EQ((*s).*b.field, b.value) << b.name;
  }
}

TEST_F(StatusManagerTest, TheLaterOfTwoRowsWinsWithItsAdjustment) {
  // Both rows share a name. The second replaces the first, giving 0.3 in place of 0.1, and still
  // gets the two turns of the name's adjustment.
  UseTable(R"([{"StatusType": "debuff", "StatusName": "凋零", "StatusAttackReduction": 0.1},
               {"StatusType": "debuff", "StatusName": "凋零", "StatusAttackReduction": 0.3}])");
  auto s = StatusManager::GetStatusCopy("凋零");
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->AttackReduction, 0.3f);
  EXPECT_EQ(s->RemainingTurns, 2);
}

TEST_F(StatusManagerTest, AMissingOrUnreadableTableLeavesAnEmptyCatalogue) {
  struct Case {
    const char* table;  // null: no resource
    const char* error;
  };
  // No file, a cut-off text, a text with a byte order mark in front and an object in place of the
  // array all fail the load.
  const Case cases[] = {
      {nullptr, "未找到 StatusTable.json 文件！"},
      {"[{\"StatusName\": ", "StatusTable.json 解析失败！"},
      {"\xEF\xBB\xBF[{\"StatusName\": \"中毒\"}]", "StatusTable.json 解析失败！"},  // the mark is not removed
      {"{\"StatusName\": \"中毒\"}", "StatusTable.json 解析失败！"},
  };
  // Kept so that the root can be put back, since the first case points it at a folder that does
  // not exist.
  const std::string root = engine::Resources::Root();
  for (const auto& c : cases) {
    // The load is tried once per reset, so without this the later cases would not read their own
    // table.
    StatusManager::Reset();
    engine::Resources::ClearOverrides();
    engine::Resources::SetRoot(root);
    if (c.table) {
      UseTable(c.table);
    } else {
      engine::Resources::SetRoot("/nonexistent-resources");
    }
    // The capture has to begin before the first request, because that request triggers the load
    // and its error.
    engine::LogCapture log;
    EXPECT_FALSE(StatusManager::GetStatusCopy("中毒")) << c.error;
    EXPECT_FALSE(StatusManager::GetStatusCopy("冰盾")) << "no built-ins either";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到状态模板：中毒"));
    // Never reloaded: a good table later changes nothing.
    UseTable(R"([{"StatusName": "中毒"}])");
    EXPECT_FALSE(StatusManager::GetStatusCopy("中毒"));
  }
  engine::Resources::SetRoot(root);
}

TEST_F(StatusManagerTest, UnknownNamesGiveNullWithAWarning) {
  // An empty array is a valid table, so the built-ins are still added, unlike after a failed load.
  UseTable("[]");
  engine::LogCapture log;
  EXPECT_EQ(StatusManager::GetStatusCopy("不存在"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到状态模板：不存在"));
  EXPECT_TRUE(StatusManager::GetStatusCopy("攻击增强"));
}

TEST(StatusTest, TurnsAndStacksCountDown) {
  Status permanent("石甲", StatusType::Buff);
  // -1 marks a status without a time limit: the countdown leaves it alone and does not report an
  // end.
  permanent.RemainingTurns = -1;
  EXPECT_FALSE(permanent.ReduceTurn());
  EXPECT_EQ(permanent.RemainingTurns, -1);
  Status last("眩晕", StatusType::Debuff);
  last.RemainingTurns = 1;
  // The end is reported once, when the count goes from 1 to 0. A further call stays at 0 and
  // returns false, so an ended status cannot slip to -1 and become permanent.
  EXPECT_TRUE(last.ReduceTurn());
  EXPECT_EQ(last.RemainingTurns, 0);
  EXPECT_FALSE(last.ReduceTurn());
  EXPECT_EQ(last.RemainingTurns, 0);

  Status one("冰盾", StatusType::Buff);
  // A new status has one stack, so taking it away reports the end. With two stacks the first
  // removal leaves one and returns false.
  EXPECT_TRUE(one.ReduceStack());
  EXPECT_EQ(one.Stacks, 0);
  Status two("中毒", StatusType::Debuff);
  two.Stacks = 2;
  EXPECT_FALSE(two.ReduceStack());
}

TEST(StatusTest, TheTwoValueFormsSetOnlyTheirOwnFields) {
  // The values go in by position: the third number after the turns is speed, and the last two are
  // hit rate and damage reflection.
  Status bonus = Status::Bonus("临时增益", StatusType::Buff, 5, 0.1f, 0.2f, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, 0.4f, 0.5f);
  EXPECT_EQ(bonus.RemainingTurns, 5);
  EXPECT_FLOAT_EQ(bonus.SpeedBonus, 0.3f);
  EXPECT_FLOAT_EQ(bonus.HitRateBonus, 0.4f);
  EXPECT_FLOAT_EQ(bonus.DamageReflectRatio, 0.5f);
  EXPECT_FLOAT_EQ(bonus.SpeedReduction, 0);

  Status reduction = Status::Reduction("减速", StatusType::Debuff, 0, 0.3f, 0, 0, 0.1f, 0.2f);
  // The result has the same three turns and one stack as a plain table row.
  EXPECT_EQ(reduction.RemainingTurns, 3);
  EXPECT_EQ(reduction.Stacks, 1);
  EXPECT_FLOAT_EQ(reduction.SpeedReduction, 0.3f);
  EXPECT_FLOAT_EQ(reduction.HitRateReduction, 0.1f);
  EXPECT_FLOAT_EQ(reduction.AttackReduction, 0.2f);
  EXPECT_FLOAT_EQ(reduction.SpeedBonus, 0);

  // Sets four fields beyond the values: the copy drops the first two and keeps the fear count and
  // the assist flag.
  reduction.ConsumeOnNextAttack = true;
  reduction.CustomData = std::string("免疫灼烧");
  reduction.FearStacks = 2;
  reduction.HasAssistedAttack = true;
  Status copy = Status::Copy(reduction);
  EXPECT_FALSE(copy.ConsumeOnNextAttack);
  EXPECT_FALSE(copy.CustomData.has_value());
  EXPECT_EQ(copy.FearStacks, 2);
  EXPECT_TRUE(copy.HasAssistedAttack);
  EXPECT_FLOAT_EQ(copy.AttackReduction, 0.2f);
}

TEST(StatusFilterTest, UnremovableNames) {
  for (const char* name : {"祝福", "呓语", "愤怒", "灾祸", "灾难", "灾劫", "灾熵", "诅咒", "魔气"})
    EXPECT_TRUE(game::StatusFilter::IsUnremovable(name)) << name;
  // Names are compared whole, so a trailing space is enough to make 诅咒 a different, removable
  // name.
  for (const char* name : {"中毒", "冰盾", "", "诅咒 "}) EXPECT_FALSE(game::StatusFilter::IsUnremovable(name)) << name;
}

TEST(StatusFilterTest, OnlyTheHolderOfRotBloodIsImmuneToBleeding) {
  game::playerattributes player;
  EXPECT_FALSE(game::StatusFilter::IsImmuneToBleed(&player));
  auto other = std::make_shared<game::TalentData>();
  // Starts with the name of the protecting talent but is longer, so a match by prefix would
  // wrongly grant immunity.
  other->TalentName = "腐血之地";
  player.playerTalents.push_back(other);
  EXPECT_FALSE(game::StatusFilter::IsImmuneToBleed(&player));
  auto rotBlood = std::make_shared<game::TalentData>();
  rotBlood->TalentName = "腐血";
  player.playerTalents.push_back(rotBlood);
  EXPECT_TRUE(game::StatusFilter::IsImmuneToBleed(&player));
  EXPECT_FALSE(game::StatusFilter::IsImmuneToBleed(nullptr));
  game::EnemyData enemy;
  EXPECT_FALSE(game::StatusFilter::IsImmuneToBleed(&enemy));
  // The check reads the talents of whichever holder it is given, player or enemy, and a null
  // holder counts as not immune.
  enemy.EnemyTalents.push_back(rotBlood);
  EXPECT_TRUE(game::StatusFilter::IsImmuneToBleed(&enemy));
  game::playerattributes plain;
  EXPECT_FALSE(game::StatusFilter::IsImmuneToBleed(&plain)) << "the enemy's talent does not protect the player";
}

}  // namespace
