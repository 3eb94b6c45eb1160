#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/skill/DefaultSkillEffect.h"
#include "game/skill/SkillData.h"
#include "game/skill/SkillEffectFactory.h"

namespace {

using game::SkillData;

// The index is Level - 1 held within 0 and LevelMax - 1: level 5 of 3 gives 2, level -4 gives 0.
// The lower bound wins when LevelMax is 0 or less, so the result cannot turn negative.
struct IndexCase {
  int level;
  int levelMax;
  int index;
};

TEST(SkillDataTest, LevelIndexStaysInsideTheLevels) {
  const IndexCase cases[] = {
      {1, 3, 0}, {2, 3, 1},  {3, 3, 2},  {5, 3, 2},  // above the highest level reads the last
      {0, 3, 0}, {-4, 3, 0},                         // below 1 reads the first
      {1, 0, 0}, {7, 0, 0},  {3, -2, 0},             // no levels at all: index 0, never negative
      {1, 1, 0},
  };
  for (const auto& c : cases) {
    SkillData skill;
    skill.Level = c.level;
    skill.LevelMax = c.levelMax;
    EXPECT_EQ(skill.LevelIndex(), c.index) << "Level " << c.level << " LevelMax " << c.levelMax;
  }
}

// The arguments are array, index and default. Any index outside the array, whether past the end or
// negative, returns the default, and an empty array is outside for each index.
TEST(SkillDataTest, ArrayReadFallsBackToTheDefault) {
  std::vector<int> numbers{4, 5};
  EXPECT_EQ(SkillData::GetArrayValue(numbers, 1, 1), 5);
  EXPECT_EQ(SkillData::GetArrayValue(numbers, 2, 1), 1);
  EXPECT_EQ(SkillData::GetArrayValue(std::vector<int>{}, 0, 1), 1);
  EXPECT_EQ(SkillData::GetArrayValue(numbers, -1, 9), 9);
  EXPECT_FLOAT_EQ(SkillData::GetArrayValue(std::vector<float>{}, 0, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SkillData::GetArrayValue(std::vector<float>{0.25f}, 0, 0.5f), 0.25f);

  // A skill with no levels reads index 0 of an empty array: the default, not a crash.
  SkillData empty;
  EXPECT_EQ(SkillData::GetArrayValue(empty.SkillNumber, empty.LevelIndex(), 1), 1);
}

// With costs {2, 4}, level 1 pays entry 0 and level 2 pays entry 1. At level 3 there is nothing
// left to buy: the cost reads 0 and Upgrade returns false without touching Level. A cost of 0
// therefore does not mean a free upgrade; the return value of Upgrade tells the two apart.
TEST(SkillDataTest, UpgradeCostAndUpgradeStopAtTheHighestLevel) {
  SkillData skill;
  skill.Level = 1;
  skill.LevelMax = 3;
  skill.Upgradeskillpoints = {2, 4};
  EXPECT_EQ(skill.GetUpgradeCost(), 2);
  EXPECT_TRUE(skill.Upgrade());
  EXPECT_EQ(skill.GetUpgradeCost(), 4);
  EXPECT_TRUE(skill.Upgrade());
  EXPECT_EQ(skill.Level, 3);
  EXPECT_EQ(skill.GetUpgradeCost(), 0);
  EXPECT_FALSE(skill.Upgrade());
  EXPECT_EQ(skill.Level, 3);
}

TEST(SkillDataTest, UpgradeCostPastTheListedCostsReadsZero) {
  SkillData skill;
  skill.LevelMax = 5;
  skill.Upgradeskillpoints = {3};
  // Level 3 is still below LevelMax, so the 0 comes from the short array (index 2 of one entry),
  // not from the level limit.
  skill.Level = 3;  // the table lists no cost for level 3
  EXPECT_EQ(skill.GetUpgradeCost(), 0);
  skill.Level = 0;  // below the first level reads the first cost, never index -1
  EXPECT_EQ(skill.GetUpgradeCost(), 3);
  skill.Upgradeskillpoints.clear();
  EXPECT_EQ(skill.GetUpgradeCost(), 0);
}

TEST(SkillDataTest, ReadsRowsWithoutRegardToKeyCaseAndLeavesMissingValuesEmpty) {
  auto rows = game::ReadSkillTable(R"([
    {"ID": 7, "skillname": "测试", "Level": 1, "LEVELMAX": 2, "SkillDamage": [1, 1.5], "Upgradeskillpoints": [3]},
    {"ID": 8}
  ])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].SkillName, "测试");
  EXPECT_EQ((*rows)[0].LevelMax, 2);
  EXPECT_FLOAT_EQ((*rows)[0].SkillDamage[1], 1.5f);
  // The second row gives only an ID. Absent arrays stay empty and absent numbers stay 0, which is
  // why the level index and the array read have to accept such a skill.
  EXPECT_TRUE((*rows)[1].SkillNumber.empty());
  EXPECT_EQ((*rows)[1].Level, 0);
}

TEST(SkillDataTest, RejectsTextsThatAreNotSkillRows) {
  std::string error;
  // In turn: an object where an array is expected, a text cut off early, a string inside a number
  // array, and a fractional ID. The third error must name the column so that the bad cell can be
  // found.
  EXPECT_FALSE(game::ReadSkillTable("{\"ID\": 1}", &error));
  EXPECT_FALSE(game::ReadSkillTable("[{\"ID\": 1", &error));
  EXPECT_FALSE(game::ReadSkillTable(R"([{"ID": 1, "ConsumeVit": [1, "two"]}])", &error));
  EXPECT_NE(error.find("ConsumeVit"), std::string::npos);
  EXPECT_FALSE(game::ReadSkillTable(R"([{"ID": 1.5}])", &error));
  // A JSON null is a valid table without rows, unlike the failures above, so the result has to
  // hold a value before it is read.
  ASSERT_TRUE(game::ReadSkillTable("null"));
  EXPECT_TRUE(game::ReadSkillTable("null")->empty());
}

// Fails on description and refuses availability, so a test can tell that the factory really asked
// this object and did not fall back to a default.
class ThrowingEffect : public game::ISkillEffect {
 public:
  engine::Routine Execute(SkillData, game::Combatant, game::Combatant, game::BattleManager*) override { co_return; }
  std::string GetDescription(const SkillData&) override { throw std::runtime_error("坏数据"); }
  bool IsAvailable(const SkillData&, game::Combatant) override { return false; }
};

// Records what it was given and takes two frames to finish.
class SlowEffect : public game::ISkillEffect {
 public:
  // Steps go 1, 2, 3: one on the start and one after each of the two waits, so the count shows how
  // far the routine has got.
  int steps = 0;
  int level = 0;
  // The skill is taken by value because a coroutine keeps its parameters across waits; a reference
  // could outlive the caller's object.
  engine::Routine Execute(SkillData skill, game::Combatant, game::Combatant, game::BattleManager*) override {
    level = skill.Level;
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  }
  std::string GetDescription(const SkillData& skill) override { return "等级" + std::to_string(skill.Level); }
  bool IsAvailable(const SkillData&, game::Combatant caster) override { return caster.IsPlayer(); }
};

class SkillEffectFactoryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Effects registered by a test would otherwise still answer for their names in the next one.
    game::SkillEffectFactory::Reset();
    engine::Engine::Shutdown();
  }
};

TEST_F(SkillEffectFactoryTest, ExecuteRunsTheEffectToItsEndOnItsFirstStep) {
  auto effect = std::make_shared<SlowEffect>();
  auto& factory = game::SkillEffectFactory::Instance();
  factory.RegisterEffect("风行", effect);
  SkillData skill;
  skill.SkillName = "风行";
  skill.Level = 4;
  // A bare component is enough to own the routine; the engine's frames then advance it.
  auto* owner = engine::GameObject::Create("Battle")->AddComponent<engine::Component>();
  engine::Routine routine = factory.ExecuteEffect(skill, game::Combatant(), nullptr, nullptr);
  skill.Level = 9;  // the routine holds its own copy of the skill
  engine::RoutineHandle handle = owner->StartRoutine(std::move(routine));
  // Starting runs the effect at once up to its first wait, with no frame in between. The level
  // seen is 4, although the caller's skill already says 9.
  EXPECT_EQ(effect->steps, 1);
  EXPECT_EQ(effect->level, 4);
  EXPECT_TRUE(owner->IsRunning(handle));
  engine::Engine::Frame(0.016f);
  engine::Engine::Frame(0.016f);
  EXPECT_EQ(effect->steps, 3);
  // One more frame after the effect's last step lets the surrounding routine finish as well before
  // the handle is checked.
  engine::Engine::Frame(0.016f);
  EXPECT_FALSE(owner->IsRunning(handle));
  EXPECT_EQ(factory.GetSkillDescription(skill), "等级9");
}

TEST_F(SkillEffectFactoryTest, UnregisteredNamesGetANewDefaultEffectEachTime) {
  auto& factory = game::SkillEffectFactory::Instance();
  auto first = factory.GetEffect("撞击");
  auto second = factory.GetEffect("撞击");
  ASSERT_NE(first, nullptr);
  // Both results are held at the same time, so different pointers prove two objects and not a
  // reused address.
  EXPECT_NE(first, second);
  EXPECT_NE(dynamic_cast<game::DefaultSkillEffect*>(first.get()), nullptr);
  EXPECT_FALSE(factory.IsSpecialSkill("撞击"));
}

// The strike test reads the list of special effects: a special skill strikes only when listed
// as a strike, whatever damage its row holds; any other skill strikes when it deals damage
// without healing.
TEST_F(SkillEffectFactoryTest, StrikesAreTheListedStrikesAndDamagingTableSkills) {
  // Level and LevelMax are both 1, so the strike test reads entry 0, the one value given for
  // damage and for healing.
  auto skill = [](const char* name, float damage, float heal) {
    SkillData s;
    s.SkillName = name;
    s.Level = s.LevelMax = 1;
    s.SkillDamage = {damage};
    s.SkillRestoresHealth = {heal};
    return s;
  };
  EXPECT_TRUE(game::SkillEffectFactory::IsStrike(skill("三连击", 0, 0)));
  EXPECT_TRUE(game::SkillEffectFactory::IsStrike(skill("快速打击", 0, 0)));
  // This special skill has damage and no healing, so the table rule alone would call it a strike;
  // the list must overrule its row.
  EXPECT_FALSE(game::SkillEffectFactory::IsStrike(skill("火域", 0.3f, 0)));
  EXPECT_FALSE(game::SkillEffectFactory::IsStrike(skill("格挡反击", 0.5f, 0)));
  EXPECT_TRUE(game::SkillEffectFactory::IsStrike(skill("撞击", 1, 0)));
  EXPECT_FALSE(game::SkillEffectFactory::IsStrike(skill("撞击", 1, 0.2f)));
  EXPECT_FALSE(game::SkillEffectFactory::IsStrike(skill("撞击", 0, 0)));
  size_t strikes = 0;
  for (const auto& special : game::SkillEffectFactory::SpecialEffects()) {
    const bool listed = special.kind == game::SkillEffectFactory::Kind::Strike;
    strikes += listed;
    // Damage 1 without healing would pass as a strike for an ordinary skill, so an entry of
    // another kind gives false here only if the list is consulted first.
    EXPECT_EQ(game::SkillEffectFactory::IsStrike(skill(std::string(special.name).c_str(), 1, 0)), listed)
        << special.name;
  }
  // Guards the loop above, which would also succeed with an empty list or one without strikes.
  EXPECT_GE(strikes, 2u);
}

TEST_F(SkillEffectFactoryTest, ARegisteredEffectIsOneSharedObject) {
  auto& factory = game::SkillEffectFactory::Instance();
  auto effect = std::make_shared<ThrowingEffect>();
  factory.RegisterEffect("冰盾", effect);
  EXPECT_TRUE(factory.IsSpecialSkill("冰盾"));
  EXPECT_EQ(factory.GetEffect("冰盾"), effect);
  EXPECT_EQ(factory.GetEffect("冰盾"), factory.GetEffect("冰盾"));
  SkillData skill;
  skill.SkillName = "冰盾";
  EXPECT_FALSE(factory.IsSkillAvailable(skill, nullptr));

  game::SkillEffectFactory::Reset();
  EXPECT_NE(game::SkillEffectFactory::Instance().GetEffect("冰盾"), effect) << "a reset forgets test entries";
}

TEST_F(SkillEffectFactoryTest, AFailedDescriptionIsReplacedAndLogged) {
  game::SkillEffectFactory::Instance().RegisterEffect("清神", std::make_shared<ThrowingEffect>());
  SkillData skill;
  skill.SkillName = "清神";
  engine::LogCapture log;
  // The exception must not leave GetFormattedEffect. The caller gets a fixed text to display,
  // while the skill name and the exception's message go to the log.
  EXPECT_EQ(skill.GetFormattedEffect(), "效果解析失败");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "技能清神效果计算失败：坏数据"));
}

TEST_F(SkillEffectFactoryTest, CreationLogsTheNumberOfSpecialEffects) {
  // The log entry is written when the factory is created, so an existing one has to go first, and
  // the capture has to be in place before Instance makes the new one.
  game::SkillEffectFactory::Reset();
  engine::LogCapture log;
  game::SkillEffectFactory::Instance();
  const size_t count = game::SkillEffectFactory::SpecialEffects().size();
  ASSERT_GT(count, 0u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Info, "[SkillEffectFactory] 已注册 " + std::to_string(count) + " 个特殊技能效果"));
}

}  // namespace
