/*
 * Covers the life of a player record: the rolled start values, the clamped changes to its
 * resources, level-ups and evolutions. Small race and talent tables replace the real ones, and
 * random draws are scripted in the order in which the code asks for them, so that order is part of
 * what is tested. Most tests begin with the record from Fixed(), whose round numbers make each
 * percentage easy to follow. Messages and new skills go to shared managers, which are destroyed
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/Information.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillManager.h"

namespace {

using game::playerattributes;

// The first race has real ranges to roll in; the second has equal bounds, so its result is known
// without scripting the rolls. The second row also varies the case of its keys, which the loader
// has to accept.
constexpr const char* kRaces = R"([
  {"ID": 1, "playerrace": "史莱姆", "minplayermaxhp": 90, "maxplayermaxhp": 130, "minplayeratk": 8, "maxplayeratk": 12,
   "minplayerdef": 6, "maxplayerdef": 10, "minplayerspd": 6, "maxplayerspd": 10, "minplayermaxvit": 90,
   "maxplayermaxvit": 120, "minplayermaxmny": 80, "maxplayermaxmny": 110, "minplayermaxres": 90,
   "maxplayermaxres": 120, "minplayermaxsan": 90, "maxplayermaxsan": 110},
  {"id": 2, "PlayerRace": "石像", "MinPlayerMaxHp": 50, "MaxPlayerMaxHp": 50, "minplayeratk": 7, "maxplayeratk": 7,
   "minplayerdef": 9, "maxplayerdef": 9, "minplayerspd": 3, "maxplayerspd": 3, "minplayermaxvit": 40,
   "maxplayermaxvit": 40, "minplayermaxmny": 30, "maxplayermaxmny": 30, "minplayermaxres": 20,
   "maxplayermaxres": 20, "minplayermaxsan": 10, "maxplayermaxsan": 10}
])";

// Id 40020 is absent, and the slime god test relies on that gap. The goblin race has no talent
// here either.
constexpr const char* kTalents = R"([
  {"id": 40001, "Race": "史莱姆", "TalentName": "变形模仿"},
  {"id": 40265, "Race": "史莱姆神", "TalentName": "一族同源"},
  {"id": 40019, "Race": "史莱姆神", "TalentName": "分裂"},
  {"id": 40021, "Race": "史莱姆神", "TalentName": "吞噬"},
  {"id": 40300, "Race": "石像", "TalentName": "坚石"},
  {"id": 40400, "Race": "酸液史莱姆", "TalentName": "酸液"}
])";

class PlayerAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    // Drops talents loaded earlier, so that the next lookup reads the table set below.
    game::TalentDataManager::Reset();
    engine::Resources::SetOverride("PlayerAttributes", kRaces);
    engine::Resources::SetOverride("TalentTree", kTalents);
  }
  void TearDown() override {
    engine::Random::ClearScript();
    engine::Resources::ClearOverrides();
    game::TalentDataManager::Reset();
    game::Information::DestroyInstance();
    game::SkillManager::DestroyInstance();
    engine::Engine::Shutdown();
  }
  // A plain record with chosen values, as a test fixture.
  static playerattributes Fixed() {
    // The default constructor does not roll anything, so a test that uses this record spends no
    // scripted draws on creating it.
    playerattributes p;
    p.playername = "测试";
    p.playerlevel = 1;
    p.playermaxexp = 100;
    p.playermaxhp = p.playerhp = 100;
    p.playeratk = p.playerdef = p.playerspd = 10;
    p.playermaxvit = p.playervit = 100;
    p.playermaxmny = p.playermny = 100;
    p.playermaxres = p.playerres = 100;
    p.playermaxsan = p.playersan = 100;
    p.playercri = 0.1f;
    p.playerdmg = 1.5f;
    return p;
  }
};

TEST_F(PlayerAttributesTest, NewPlayerRollsEachValueInItsRangeInOrder) {
  // template, maxhp, atk, def, spd, maxvit, maxmny, maxres, maxsan, then the talent pick
  engine::Random::Script({0, 130, 8, 10, 7, 90, 111, 90, 100, 0});
  // This constructor does the rolling. The first draw is the index of the template, and each later
  // one is taken as the value itself, so 130 becomes a maximum health of 130.
  playerattributes p("无");
  EXPECT_EQ(p.playerrace, "史莱姆");
  EXPECT_EQ(p.playermaxhp, 130);
  // Current values start at the rolled maxima.
  EXPECT_EQ(p.playerhp, 130);
  EXPECT_EQ(p.playeratk, 8);
  EXPECT_EQ(p.playerdef, 10);
  EXPECT_EQ(p.playerspd, 7);
  EXPECT_EQ(p.playermaxvit, 90);
  EXPECT_EQ(p.playermaxmny, 110);  // a draw past the range is held to its bound
  EXPECT_EQ(p.playermny, 110);
  EXPECT_EQ(p.playermaxres, 90);
  EXPECT_EQ(p.playersan, 100);
  EXPECT_EQ(p.playerlevel, 1);
  EXPECT_EQ(p.playermaxexp, 100);
  EXPECT_FLOAT_EQ(p.playercri, 0.1f);
  EXPECT_FLOAT_EQ(p.playerdmg, 1.5f);
  ASSERT_EQ(p.playerTalents.size(), 1u);
  EXPECT_EQ(p.playerTalents[0]->TalentName, "变形模仿");
  // The player holds the pointer to the table's own record, not a copy of it.
  EXPECT_EQ(p.playerTalents[0], game::TalentDataManager::GetTalentById(40001));
}

TEST_F(PlayerAttributesTest, TemplateWithEqualBoundsGivesExactlyThoseValues) {
  // Only the template is scripted. Equal bounds fix every stat whatever is drawn, and this race
  // has a single talent to pick from.
  engine::Random::Script({1});
  playerattributes p("无");
  EXPECT_EQ(p.playerrace, "石像");
  EXPECT_EQ(p.playermaxhp, 50);
  EXPECT_EQ(p.playeratk, 7);
  EXPECT_EQ(p.playerspd, 3);
  EXPECT_EQ(p.playermaxsan, 10);
  ASSERT_EQ(p.playerTalents.size(), 1u);
  EXPECT_EQ(p.playerTalents[0]->id, 40300);
}

TEST_F(PlayerAttributesTest, MissingRaceTableGivesTheDefaultGoblin) {
  engine::Resources::ClearOverrides();
  // The line above removed both overrides, so the talent table has to be put back; only the race
  // table is meant to be absent.
  engine::Resources::SetOverride("TalentTree", kTalents);
  std::string root = engine::Resources::Root();
  auto empty = std::filesystem::temp_directory_path() / "player-empty-res";
  std::filesystem::create_directories(empty);
  engine::Resources::SetRoot(empty.string());
  engine::LogCapture log;
  playerattributes p("无");
  // The root is global and the teardown does not restore it.
  engine::Resources::SetRoot(root);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "无法找到PlayerAttributes.json配置文件！"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "种族哥布林无可用天赋，无法添加"));
  EXPECT_EQ(p.playerrace, "哥布林");
  EXPECT_EQ(p.playerhp, 100);
  EXPECT_EQ(p.playeratk, 10);
  EXPECT_TRUE(p.playerTalents.empty());
}

TEST_F(PlayerAttributesTest, ClampedOperations) {
  playerattributes p = Fixed();
  p.playerhp = 30;
  p.ModifyHp(-1000);
  EXPECT_EQ(p.playerhp, 0);
  p.ModifyHp(1000);
  EXPECT_EQ(p.playerhp, 100);
  // The most negative int has no positive counterpart, so code that negated the amount would
  // overflow; the result must still be held at 0.
  p.ModifyHp(INT_MIN);
  EXPECT_EQ(p.playerhp, 0);
  p.SetHp(250);
  EXPECT_EQ(p.playerhp, 100);

  p.playervit = 3;
  p.ModifyVit(-5);
  EXPECT_EQ(p.playervit, 0);
  // The total counts the 5 asked for, although only 3 were there to take.
  EXPECT_EQ(p.TotalVitConsumed, 5);
  p.ModifyVit(5);
  EXPECT_EQ(p.playervit, 5);
  // A gain does not lower the consumed total.
  EXPECT_EQ(p.TotalVitConsumed, 5);
  p.ConsumeVit(8);
  EXPECT_EQ(p.playervit, 0);
  // 5 from before plus the full 8, again more than the 5 that were left.
  EXPECT_EQ(p.TotalVitConsumed, 13);

  p.ModifyMny(-20);
  EXPECT_EQ(p.playermny, 80);
  EXPECT_EQ(p.TotalMnyConsumed, 20);
  p.ConsumeVitAndRes(0, 30);
  EXPECT_EQ(p.playermny, 50);
  EXPECT_EQ(p.playerres, 100);  // the second amount comes off mental power

  p.isHungerLocked = true;
  p.playerres = 50;
  p.ModifyRes(-3);
  // The lock stops losses only; the gain below still goes through.
  EXPECT_EQ(p.playerres, 50);
  p.ModifyRes(3);
  EXPECT_EQ(p.playerres, 53);
}

TEST_F(PlayerAttributesTest, SanityLossAtZeroCostsHealthRoundedHalfToEven) {
  playerattributes p = Fixed();
  p.playermaxhp = p.playerhp = 150;
  p.playersan = 1;
  p.ModifySan(-2);
  EXPECT_EQ(p.playersan, 0);
  // Sanity only reached 0 with this loss, so health is spared; the cost begins with the next loss.
  EXPECT_EQ(p.playerhp, 150);
  p.ModifySan(-2);
  // Each point of sanity lost at 0 costs one percent of maximum health: 2 percent of 150 is 3.
  EXPECT_EQ(p.playerhp, 147);
  EXPECT_EQ(game::Information::Instance()->GetAllMessages(), "精神值已达极限，生命值减少3点！");

  p.playermaxhp = p.playerhp = 125;
  p.ModifySan(-2);
  EXPECT_EQ(p.playerhp, 123);  // 2.5 rounds to 2
  p.ModifySan(5);
  EXPECT_EQ(p.playersan, 5);
}

TEST_F(PlayerAttributesTest, SanityLossTellsOnlyTheHealthReallyTaken) {
  playerattributes p = Fixed();
  p.playermaxhp = 150;
  p.playerhp = 2;
  p.playersan = 0;
  p.ModifySan(-2);  // costs 3, but only 2 are left
  EXPECT_EQ(p.playerhp, 0);
  p.ModifySan(-2);  // nothing left to take: no line
  p.playermaxhp = p.playerhp = 20;
  p.ModifySan(-2);  // 0.4 rounds to 0: no line either
  EXPECT_EQ(p.playerhp, 20);
  // Three losses but a single line, which names the 2 points that were really taken and not the 3
  // that were due.
  EXPECT_EQ(game::Information::Instance()->GetAllMessages(), "精神值已达极限，生命值减少2点！");
}

TEST_F(PlayerAttributesTest, OneLargeGainRaisesSeveralLevels) {
  playerattributes p = Fixed();
  // The first level takes 100 and raises the requirement to 120; the second takes 120 and raises
  // it to 144. 250 - 100 - 120 leaves 30.
  p.playerexp = 250;
  EXPECT_TRUE(p.CheckAndLevelUp());
  EXPECT_EQ(p.playerlevel, 3);
  EXPECT_EQ(p.playerexp, 30);
  EXPECT_EQ(p.playermaxexp, 144);
  // Each level rounds before the next one builds on it, so a gain of 3 percent on 10 is lost both
  // times.
  EXPECT_EQ(p.playeratk, 10);      // 10.3 rounds back to 10
  EXPECT_EQ(p.playermaxhp, 106);   // 103, then 106.09
  EXPECT_EQ(p.playermaxvit, 104);  // 102, then 104.04
  EXPECT_EQ(p.playermaxres, 102);
  game::SkillManager* skills = game::SkillManager::Instance();
  EXPECT_EQ(skills->EquippedSkills.size() + skills->UnEquippedSkills.size(), 3u);  // the starter and two new
  // The 30 points left are below the new requirement of 144.
  EXPECT_FALSE(p.CheckAndLevelUp());
}

// 暴怒 leaves health past the maximum: a heal or a level-up restore does not cut it back, a hurt
// takes from it first, and the maximum binds again once the health is below it.
TEST_F(PlayerAttributesTest, HealthPastTheMaximumIsNotCutByAHealOrALevelUp) {
  playerattributes p = Fixed();
  p.playerhp = 122;  // maximum 100
  p.ModifyHp(5);
  // The heal neither adds to the extra health nor cuts it down to 100.
  EXPECT_EQ(p.playerhp, 122);
  p.ModifyHp(-10);
  EXPECT_EQ(p.playerhp, 112);
  p.playerexp = 100;
  p.CheckAndLevelUp();
  EXPECT_EQ(p.playermaxhp, 103);
  // The level-up raises the maximum to 103, still below the current 112, so its restore changes
  // nothing.
  EXPECT_EQ(p.playerhp, 112);
  p.ModifyHp(-20);
  EXPECT_EQ(p.playerhp, 92);
  p.ModifyHp(50);
  // Health is now under the maximum, so 92 + 50 stops at 103.
  EXPECT_EQ(p.playerhp, 103);
  p.playerhp = 122;
  p.ModifyHp(-1000);
  EXPECT_EQ(p.playerhp, 0);
}

// The drain at no sanity takes its share from the current health, the extra first: 212 of 100 loses
// 3, not the whole extra at once.
TEST_F(PlayerAttributesTest, SanityLossAtZeroTakesFromHealthPastTheMaximum) {
  playerattributes p = Fixed();
  p.playerhp = 212;  // maximum 100
  p.playersan = 0;
  p.ModifySan(-3);
  // The share is 3 percent of the maximum of 100, not of the current 212.
  EXPECT_EQ(p.playerhp, 209);
  EXPECT_EQ(game::Information::Instance()->GetAllMessages(), "精神值已达极限，生命值减少3点！");
}

TEST_F(PlayerAttributesTest, LevelUpRestoresFromTheNewMaximaTruncating) {
  playerattributes p = Fixed();
  p.playermaxhp = 101;
  p.playerhp = 1;
  p.playerres = 0;
  p.playerexp = 100;
  p.CheckAndLevelUp();
  EXPECT_EQ(p.playermaxhp, 104);
  // Half of the new maximum of 104 is added to the 1 that was left.
  EXPECT_EQ(p.playerhp, 1 + 52);
  // Hunger goes from 0 to a third of its new maximum: 101 / 3 is cut to 33.
  EXPECT_EQ(p.playerres, 101 / 3);
}

TEST_F(PlayerAttributesTest, NonPositiveRequirementDoesNotLoopForever) {
  for (int maxexp : {0, -5}) {
    playerattributes p;
    p.playermaxexp = maxexp;
    p.playerexp = 0;
    EXPECT_FALSE(p.CheckAndLevelUp()) << maxexp;
    // A requirement of 0 or less would be met again after every level, so it is first replaced by
    // 100, which the 0 experience here does not reach.
    EXPECT_EQ(p.playermaxexp, 100);
    EXPECT_EQ(p.playerlevel, 0);
  }
  playerattributes p;
  p.playerexp = 120;
  EXPECT_TRUE(p.CheckAndLevelUp());
  EXPECT_EQ(p.playerlevel, 1);
  EXPECT_EQ(p.playerexp, 20);
}

TEST_F(PlayerAttributesTest, SlimeTalentRollsWithTheNewLevelAsChance) {
  playerattributes p = Fixed();
  p.playerrace = "史莱姆";
  p.playerexp = 100;
  // Each level-up first draws its new skill, then the slime roll.
  engine::Random::Script({0, 0.02});  // level 2: chance 0.02, a draw of 0.02 misses
  // The roll wins only below level / 100, and it uses the level just reached.
  p.CheckAndLevelUp();
  EXPECT_FALSE(p.HasTalentId(40265));
  // Exactly the requirement, so one level is gained and one pair of draws is used.
  p.playerexp = p.playermaxexp;
  engine::Random::Script({0, 0.0299});
  engine::LogCapture log;
  p.CheckAndLevelUp();
  EXPECT_TRUE(p.HasTalentId(40265));
  EXPECT_TRUE(log.Contains("【一族同源】天赋获得！当前等级 3，概率 3"));
  // Other races never roll it.
  playerattributes goblin = Fixed();
  goblin.playerrace = "哥布林";
  goblin.playerexp = 100;
  // A roll of 0.0 would win for a slime, so a missing talent shows that the race was checked.
  engine::Random::Script({0, 0.0});
  goblin.CheckAndLevelUp();
  EXPECT_FALSE(goblin.HasTalentId(40265));
}

TEST_F(PlayerAttributesTest, EvolutionAppliesTheChosenBranchAndCountsEvenWithoutNewTalent) {
  playerattributes p = Fixed();
  p.playerhp = 1;
  p.playerres = 5;
  game::EvolutionChainData row;
  row.Race = "史莱姆";
  row.EvolutionBranch1 = "酸液史莱姆";
  row.Increaselife1 = 0.25f;
  row.IncreaseAttack1 = 0.15f;
  row.EvolutionBranch2 = "石像";
  row.IncreaseDefense2 = 0.5f;
  // The number 1 selects the fields ending in 1: health 100 * 1.25 is 125, while defense stays at
  // 10 because this branch gives it no increase. Current health and hunger are then refilled.
  p.Evolve("酸液史莱姆", row, 1);
  EXPECT_EQ(p.playermaxhp, 125);
  EXPECT_EQ(p.playerhp, 125);
  EXPECT_EQ(p.playeratk, 12);  // 11.5 rounds to 12
  EXPECT_EQ(p.playerdef, 10);
  EXPECT_EQ(p.playerres, 100);
  EXPECT_EQ(p.playerrace, "酸液史莱姆");
  EXPECT_TRUE(p.HasTalentId(40400));
  EXPECT_EQ(p.evolveCount, 1);

  // The new race comes from the first argument and the increases from the branch number, so the
  // race stays the same while defense grows by half, from 10 to 15.
  p.Evolve("酸液史莱姆", row, 2);  // same race again: its only talent is owned
  EXPECT_EQ(p.playerdef, 15);
  EXPECT_EQ(p.playerTalents.size(), 1u);
  EXPECT_EQ(p.evolveCount, 2);
  p.Evolve("石像", row, 2);
  EXPECT_EQ(p.evolveCount, 3);
  // Remembered because the refused call must change neither the count nor the stats.
  int def = p.playerdef;
  p.Evolve("石像", row, 2);  // a fourth is refused
  EXPECT_EQ(p.evolveCount, 3);
  EXPECT_EQ(p.playerdef, def);
}

TEST_F(PlayerAttributesTest, SlimeGodOnceWithItsTalents) {
  playerattributes p = Fixed();
  // Owned beforehand, to show that the evolution does not add the same talent twice.
  p.playerTalents.push_back(game::TalentDataManager::GetTalentById(40019));
  p.EvolveToSlimeGod();
  EXPECT_TRUE(p.isSlimeGod);
  EXPECT_EQ(p.playerrace, "史莱姆神");
  // The stats are multiplied by 100, critical chance included: 0.1 becomes 10.
  EXPECT_EQ(p.playermaxhp, 10000);
  EXPECT_EQ(p.playerhp, 10000);
  EXPECT_EQ(p.playeratk, 1000);
  EXPECT_FLOAT_EQ(p.playercri, 10.0f);
  ASSERT_EQ(p.playerTalents.size(), 2u);  // 40019 owned, 40020 not in the table, 40021 added
  EXPECT_EQ(p.playerTalents[1]->id, 40021);
  // The flag makes the second call do nothing; otherwise the maximum would be multiplied by 100
  // again.
  p.EvolveToSlimeGod();
  EXPECT_EQ(p.playermaxhp, 10000);
  EXPECT_EQ(p.playerTalents.size(), 2u);
}

}  // namespace
