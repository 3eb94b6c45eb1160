/*
 * Checks the skill effects that have a class of their own: that the factory lists them, how they
 * describe themselves, who may choose them and what they do to the status lists and the battle
 * log. Most tests build a bare skill with Skill(name), fill in only the arrays that matter and
 * cast it through Use(), with Me() as the player and Foe() as the enemy. The descriptions of the
 * first level are read from the real skill table instead. Where chance decides, the draws are
 * scripted just before the cast.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <typeinfo>

#include "battle/BattleStepFixture.h"
#include "engine/Resources.h"
#include "game/skill/QuickStrikeEffect.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::Combatant;
using game::SkillData;
using game::StatusType;

// The special effects as the factory hands them out, on a controller without its scene.
class SpecialEffectTest : public BattleStepTest {
 protected:
  // The row of the skill table with that name.
  static SkillData Row(const std::string& name) {
    // Read once, on the first call, and kept for the whole run, so a table override set later is
    // not seen here. A table that cannot be loaded counts as an empty one, and each lookup then
    // fails by name.
    static const auto rows = [] {
      auto text = engine::Resources::LoadText("SkillTable");
      return game::ReadSkillTable(text ? *text : "[]");
    }();
    EXPECT_TRUE(rows);
    if (rows)
      for (const SkillData& row : *rows)
        if (row.SkillName == name) return row;
    // Records the failure without stopping the test; the bare skill returned lets the caller go on
    // to the remaining names.
    ADD_FAILURE() << "no row " << name;
    return Skill(name);
  }
};

// The class of an effect object without its namespace ("WindWalkEffect").
std::string ClassOf(const game::ISkillEffect& effect) {
  // typeid on a reference to a polymorphic object names its real class, but in mangled form. The
  // demangler returns a malloc'ed buffer, so it is copied into a string and then freed; if it
  // fails the mangled name is used, and freeing null does nothing.
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(effect).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(effect).name();
  std::free(demangled);
  // Cutting after the last "::" drops nested and unnamed namespaces too.
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A skill effect class declared in the skill sources and missing from the special effect list
// would leave its skill to the table-driven default.
TEST(SpecialEffectListTest, EveryEffectClassOfTheSkillSourcesIsListed) {
  // Finds only classes written as "class X : public ISkillEffect", with or without final. A new
  // effect has to be declared in that form, directly on the interface, or the comparison below
  // fails or misses it.
  const std::regex declaration(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+ISkillEffect\b)");
  std::set<std::string> declared;
  // Subdirectories are not entered, so effect classes must sit directly in this directory to be
  // found.
  for (const auto& entry : std::filesystem::directory_iterator(SURVIVAL_RPG_SKILL_SOURCES_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    // The iterator points into the searched text, so the text needs a named string that outlives
    // the loop; a default-made iterator marks the end.
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
      declared.insert((*it)[1]);
  }
  // The default effect proves that the sources were really read. It is taken out because it is the
  // fallback and does not belong on the special list.
  ASSERT_TRUE(declared.erase("DefaultSkillEffect")) << "the sources were not found or no longer declare the default";
  ASSERT_FALSE(declared.empty());

  std::set<std::string> listed;
  for (const auto& special : game::SkillEffectFactory::SpecialEffects()) {
    // An entry without a create function becomes null and fails under its skill's name instead of
    // being called.
    auto effect = special.create ? special.create() : nullptr;
    ASSERT_TRUE(effect) << special.name;
    EXPECT_TRUE(listed.insert(ClassOf(*effect)).second) << ClassOf(*effect) << " is listed twice";
  }
  for (const std::string& name : declared)
    EXPECT_TRUE(listed.contains(name)) << name
                                       << " is not in SpecialSkillEffects.cpp: its skill would get the default effect";
  // The reverse check: a listed class that the scan did not find also fails, which shows when the
  // pattern no longer fits the sources.
  for (const std::string& name : listed) EXPECT_TRUE(declared.contains(name)) << name;
}

TEST_F(SpecialEffectTest, EveryTableSkillDescribesItsFirstLevel) {
  // The numbers come from the first level of the table rows, so a balance change there has to be
  // repeated here.
  const std::map<std::string, std::string> expected = {
      {"风行", "提升20%速度，持续3回合[消耗8精神力]"},
      {"火域", "开启一片火域，每回合对敌人造成攻击力30%的伤害[每回合消耗6精神力]"},
      {"振奋", "提升15%攻击力和10%速度，持续3回合[消耗10精神力]"},
      {"恐吓", "恐吓敌人，有40%概率附加[惊吓][消耗6体力]"},
      {"淬毒", "使自身获得2层[淬毒]，攻击后使敌人中毒[消耗10精神力]"},
      {"冰盾", "获得2层[冰盾]，每层抵挡20%伤害[消耗10精神力]"},
      {"治愈光环", "获得[治愈光环]，每回合恢复5%生命，持续3回合[消耗12精神力]"},
      {"飘影", "闪避率提升20%，攻击或受击后解除[消耗5体力+5精神力]"},
      {"冰场", "创造一片冰场，降低敌人15%的速度[每回合消耗5精神力]"},
      {"念力场", "创造一片力场压制敌人，降低敌人20%的速度[每回合消耗7精神力]"},
      {"水盾", "获得2层[水盾]，每层抵挡25%伤害[消耗12精神力]"},
      {"清神", "随机清除自身1层负面状态[消耗8精神力]"},
      {"三连击", "对敌人进行三次攻击，每次造成50%伤害[消耗10体力]"},
      {"快速打击", "爆发速度先攻击敌人，造成100%伤害（必中）[消耗6体力]"},
      {"格挡反击", "进入格挡反击姿态，下一次受到攻击时减免30%伤害，并造成50%的反击伤害[消耗6体力]"},
  };
  auto& factory = game::SkillEffectFactory::Instance();
  for (const auto& special : game::SkillEffectFactory::SpecialEffects()) {
    const std::string name(special.name);
    SCOPED_TRACE(name);
    // Registered, so the factory hands out the skill's own effect and not the default one.
    EXPECT_TRUE(factory.IsSpecialSkill(name));
    // Every special skill describes itself; the texts known here are held to the letter.
    const std::string text = Row(name).GetFormattedEffect();
    EXPECT_FALSE(text.empty()) << name << " has no description";
    // The parse failure text is not empty, so the check above would let it through.
    EXPECT_NE(text, "效果解析失败") << name;
    if (auto it = expected.find(name); it != expected.end()) {
      EXPECT_EQ(text, it->second) << name;
    }
  }
  // The loop above walks the factory's own list and would not notice a name that vanished from it;
  // this one starts from the expected names.
  for (const auto& [name, text] : expected) EXPECT_TRUE(factory.IsSpecialSkill(name)) << name << " lost its effect";
}

TEST_F(SpecialEffectTest, DescriptionsReadTheirDefaultsWithoutArrays) {
  struct Case {
    const char* name;
    const char* text;
  };
  // With no arrays filled in, costs read 0 and layers 1. The two shields differ in their fallback:
  // 水盾 lessens by 20%, 冰盾 by 0%.
  const Case cases[] = {
      {"三连击", "对敌人进行三次攻击，每次造成50%伤害[消耗0体力]"},
      {"快速打击", "爆发速度先攻击敌人，造成100%伤害（必中）[消耗0体力]"},
      {"水盾", "获得1层[水盾]，每层抵挡20%伤害[消耗0精神力]"},
      {"冰盾", "获得1层[冰盾]，每层抵挡0%伤害[消耗0精神力]"},
      {"清神", "随机清除自身1层负面状态[消耗0精神力]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Skill(c.name).GetFormattedEffect(), c.text);
}

TEST_F(SpecialEffectTest, WhoMayChooseEachSkill) {
  struct Case {
    const char* name;
    bool forPlayer;  // with enough stamina and mental power
    bool forEnemy;
  };
  const Case cases[] = {
      {"风行", true, true},    {"振奋", true, true},      {"恐吓", true, true},      {"淬毒", true, true},
      {"冰盾", true, true},    {"治愈光环", true, true},  {"飘影", true, true},      {"火域", true, true},
      {"冰场", true, true},    {"念力场", true, true},    {"水盾", true, false},     {"清神", true, false},
      {"三连击", true, false}, {"快速打击", true, false}, {"格挡反击", true, false},
  };
  auto& factory = game::SkillEffectFactory::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkillData skill = Skill(c.name);
    // Both costs are set, so the check has a price to compare whichever resource a skill uses.
    // Both sides can pay 10, which leaves the caster's side as the reason for a refusal.
    skill.ConsumeVit = {10};
    skill.ConsumeMny = {10};
    EXPECT_EQ(factory.IsSkillAvailable(skill, Me()), c.forPlayer);
    EXPECT_EQ(factory.IsSkillAvailable(skill, Foe()), c.forEnemy);
  }
  // The player's own checks: mental power for the water shield and the cleansing, stamina for the strikes.
  SkillData water = Skill("水盾");
  water.ConsumeMny = {10};
  // One point short is refused and the exact cost is enough: 9 against 10 fails, 10 against 10
  // passes.
  player.playermny = 9;
  EXPECT_FALSE(factory.IsSkillAvailable(water, Me()));
  player.playermny = 10;
  EXPECT_TRUE(factory.IsSkillAvailable(water, Me()));
  SkillData triple = Skill("三连击");
  triple.ConsumeVit = {10};
  player.playervit = 9;
  EXPECT_FALSE(factory.IsSkillAvailable(triple, Me()));
  EXPECT_FALSE(factory.IsSkillAvailable(triple, nullptr));
}

TEST_F(SpecialEffectTest, CasterBuffsGoOnTheCastersOwnList) {
  for (bool playerCasts : {true, false}) {
    SCOPED_TRACE(playerCasts);
    // Without clearing, the buffs of the player's round would still be there in the enemy's round
    // and break the check that the other side stays empty.
    bm->playerStatuses.clear();
    bm->enemyStatuses.clear();
    const Combatant caster = playerCasts ? Me() : Foe();
    const Combatant target = playerCasts ? Foe() : Me();
    BattleManager::StatusList& own = playerCasts ? bm->playerStatuses : bm->enemyStatuses;

    SkillData wind = Skill("风行");
    wind.SkillSpeedBonus = {0.2f};
    Use(wind, caster, target);
    auto speed = BattleManager::FindStatus(own, "速度增强");
    ASSERT_TRUE(speed);
    EXPECT_FLOAT_EQ(speed->SpeedBonus, 0.2f);
    EXPECT_EQ(speed->RemainingTurns, 3);
    EXPECT_EQ(speed->Type, StatusType::Buff);
    EXPECT_TRUE(Logged("速度提升了20%！"));

    SkillData inspire = Skill("振奋");
    inspire.SkillAttackBonus = {0.15f};
    inspire.SkillSpeedBonus = {0.1f};
    // 振奋 brings a 速度增强 of its own, so the one left by 风行 has to go before size and order are
    // checked.
    own.clear();
    Use(inspire, caster, target);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->StatusName, "攻击增强");
    EXPECT_FLOAT_EQ(own[0]->AttackBonus, 0.15f);
    EXPECT_EQ(own[1]->StatusName, "速度增强");
    EXPECT_FLOAT_EQ(own[1]->SpeedBonus, 0.1f);
    EXPECT_TRUE(Logged("攻击力和速度提升了！"));

    SkillData aura = Skill("治愈光环");
    aura.SkillRestoresHealth = {0.05f};
    Use(aura, caster, target);
    auto heal = BattleManager::FindStatus(own, "治愈光环");
    ASSERT_TRUE(heal);
    EXPECT_FLOAT_EQ(heal->HealPerTurnRatio, 0.05f);
    EXPECT_EQ(heal->RemainingTurns, 3);
    EXPECT_TRUE(Logged("获得了治愈光环，每回合恢复5%生命！"));

    SkillData step = Skill("飘影");
    // As a float, 0.24 lies slightly below 24 hundredths; cutting it off in double precision would
    // print 23%, while the line must say 24%.
    step.SkillEvasionBonus = {0.24f};
    Use(step, caster, target);
    auto shade = BattleManager::FindStatus(own, "飘影");
    ASSERT_TRUE(shade);
    EXPECT_FLOAT_EQ(shade->EvasionBonus, 0.24f);
    // A value of -1 stands in place of a turn count: by its description this status ends on an
    // attack or a hit, not after some turns.
    EXPECT_EQ(shade->RemainingTurns, -1);
    EXPECT_TRUE(Logged("身形模糊，闪避率提升24%！"));

    EXPECT_TRUE((playerCasts ? bm->enemyStatuses : bm->playerStatuses).empty()) << "nothing on the other side";
    EXPECT_EQ(player.playermny, 100) << "effects charge nothing";
    EXPECT_EQ(enemy->EnemyMny, 50);
  }
}

TEST_F(SpecialEffectTest, IntimidateFrightensByChance) {
  SkillData skill = Skill("恐吓");
  skill.SkillHit = {0};
  // The lowest possible draw against a chance of 0 must still fail, which holds for "draw <
  // chance" but not for "draw <= chance". The high draw against a chance of 1 below covers the
  // other end.
  engine::Random::Script({0.0});
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("恐吓失败了！"));
  EXPECT_TRUE(bm->enemyStatuses.empty());

  skill.SkillHit = {1};
  engine::Random::Script({0.99});
  Use(skill, Me(), Foe());
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "惊吓"));
  EXPECT_TRUE(Logged("敌人受到了惊吓！"));

  // An enemy frightens the player the same way.
  engine::Random::Script({0.5});
  // The chance is still 1 from above, so the draw of 0.5 succeeds.
  Use(skill, Foe(), Me());
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "惊吓"));
}

TEST_F(SpecialEffectTest, QuenchPoisonGivesLayersThatMergeWithHeldOnes) {
  SkillData skill = Skill("淬毒");
  skill.SkillNumber = {3};
  Use(skill, Me(), Foe());
  auto coat = BattleManager::FindStatus(bm->playerStatuses, "淬毒");
  ASSERT_TRUE(coat);
  EXPECT_EQ(coat->Stacks, 3);
  EXPECT_EQ(coat->OnAttackApplyStatus, "中毒");
  EXPECT_TRUE(Logged("获得了3层淬毒！"));

  // A second cast adds its layers to the held status, 3 + 3 = 6, and the list keeps a single entry
  // of that name. The status is looked up anew, so the check does not depend on the old pointer.
  Use(skill, Me(), Foe());
  EXPECT_EQ(BattleManager::FindStatus(bm->playerStatuses, "淬毒")->Stacks, 6);
  EXPECT_EQ(std::count_if(bm->playerStatuses.begin(), bm->playerStatuses.end(),
                          [](const auto& s) { return s->StatusName == "淬毒"; }),
            1);
}

TEST_F(SpecialEffectTest, ShieldsGiveTheirLayersAndEachHitSpendsOne) {
  struct Case {
    const char* name;
    std::vector<float> reduction;
    float expected;
    const char* line;
  };
  const Case cases[] = {
      {"冰盾", {0.5f}, 0.5f, "获得了2层冰盾，每层减免50%伤害！"},
      {"水盾", {}, 0.2f, "获得了2层水盾，每层减免20%伤害！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool playerCasts : {true, false}) {
      bm->playerStatuses.clear();
      bm->enemyStatuses.clear();
      // Both casters produce the same line, so one left over from the round before would satisfy
      // the check for this one.
      log.Clear();
      SkillData skill = Skill(c.name);
      skill.SkillNumber = {2};
      skill.SkillDamageReduction = c.reduction;
      Use(skill, playerCasts ? Me() : Foe(), playerCasts ? Foe() : Me());
      BattleManager::StatusList& own = playerCasts ? bm->playerStatuses : bm->enemyStatuses;
      auto shield = BattleManager::FindStatus(own, c.name);
      ASSERT_TRUE(shield);
      EXPECT_EQ(shield->Stacks, 2);
      EXPECT_FLOAT_EQ(shield->DamageReduction, c.expected);
      EXPECT_TRUE(Logged(c.line));

      bool consumed = false;
      // Each hit costs one layer whatever the damage: 2 becomes 1, and the second hit removes the
      // status from the list altogether.
      bm->ApplyShieldDamage(100, own, consumed);
      EXPECT_TRUE(consumed);
      EXPECT_EQ(shield->Stacks, 1);
      bm->ApplyShieldDamage(100, own, consumed);
      EXPECT_FALSE(BattleManager::HasStatus(own, c.name)) << "the last layer is gone";
    }
  }
}

TEST_F(SpecialEffectTest, ANewShieldReplacesTheOther) {
  SkillData ice = Skill("冰盾");
  ice.SkillNumber = {2};
  ice.SkillDamageReduction = {0.3f};
  Use(ice, Me(), Foe());
  // Only shields of the same name share an entry. Ice and water make two, and casting ice again
  // still leaves one 冰盾; its layer count is not checked here.
  Use(Skill("水盾"), Me(), Foe());
  ASSERT_EQ(bm->playerStatuses.size(), 2u) << "different names stand side by side";
  Use(ice, Me(), Foe());
  EXPECT_EQ(std::count_if(bm->playerStatuses.begin(), bm->playerStatuses.end(),
                          [](const auto& s) { return s->StatusName == "冰盾"; }),
            1);
}

TEST_F(SpecialEffectTest, ClearMindTakesOnlyRemovableDebuffs) {
  auto curse = Make("诅咒");
  auto poison = Make("中毒");
  auto buff = Make("速度增强", StatusType::Buff);
  bm->playerStatuses = {curse, poison, buff};
  SkillData skill = Skill("清神");
  // Up to three may be taken, but 诅咒 cannot be removed and the buff is no debuff, so 中毒 is the
  // only candidate. The line tells the 1 really removed, not the 3 allowed.
  skill.SkillNumber = {3};
  engine::Random::Script({0});
  Use(skill, Me(), Foe());
  EXPECT_EQ(bm->playerStatuses, (BattleManager::StatusList{curse, buff}));
  EXPECT_TRUE(Logged("清除了 1 个负面状态！"));
}

TEST_F(SpecialEffectTest, ClearMindPicksAtRandomAmongTheCandidates) {
  auto a = Make("中毒");
  auto b = Make("灼烧");
  auto c = Make("流血");
  bm->playerStatuses = {a, b, c};
  SkillData skill = Skill("清神");
  skill.SkillNumber = {2};
  // Each removed status leaves the candidates before the next draw: index 2 of 中毒, 灼烧, 流血 takes
  // 流血, then index 0 of the remaining two takes 中毒, and 灼烧 stays.
  engine::Random::Script({2, 0});  // the third, then the first of the two left
  Use(skill, Me(), Foe());
  EXPECT_EQ(bm->playerStatuses, (BattleManager::StatusList{b}));
  EXPECT_TRUE(Logged("清除了 2 个负面状态！"));
}

TEST_F(SpecialEffectTest, ClearMindWithNothingToTakeOrForAnEnemy) {
  SkillData skill = Skill("清神");
  // A count of 0 removes nothing even though a removable debuff is held, and the line reads as if
  // there were none.
  skill.SkillNumber = {0};
  bm->playerStatuses = {Make("中毒")};
  Use(skill, Me(), Foe());
  EXPECT_TRUE(Logged("没有可清除的负面状态。"));
  EXPECT_EQ(bm->playerStatuses.size(), 1u);

  // Drops the line just logged, so that the count of 0 at the end speaks for the enemy's cast
  // alone.
  log.Clear();
  skill.SkillNumber = {3};
  bm->enemyStatuses = {Make("中毒")};
  // An enemy's cast does nothing at all: neither list changes and no battle line is written, in
  // keeping with the skill being open to the player only.
  Use(skill, Foe(), Me());
  EXPECT_EQ(bm->enemyStatuses.size(), 1u);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
  EXPECT_EQ(LoggedCount("[战斗信息]"), 0u);
}

}  // namespace
