/*
 * Checks how the talent catalogue is loaded, searched and drawn from at random. The table is read
 * on the first lookup and then kept in static state, so each test begins and ends with a reset. A
 * small in-memory table replaces the resource file, except in the last test, which looks on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/talent/TalentDataManager.h"

namespace {

using game::TalentDataManager;

class TalentDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    TalentDataManager::Reset();
    // The rows mix key spellings, leave fields out and use id 1 twice, so one table covers the
    // lenient reading and the duplicate rule.
    engine::Resources::SetOverride("TalentTree", R"([
      {"id": 1, "Race": "史莱姆", "TalentName": "甲", "Talenteffect": "a", "TalentLevel": "1"},
      {"ID": 2, "race": "史莱姆", "talentname": "乙"},
      {"id": 1, "Race": "哥布林", "TalentName": "丙"},
      {"id": 3, "Race": "骷髅", "TalentName": "丁"}
    ])");
  }
  // The cached rows must go too, or the next test would see this table.
  void TearDown() override {
    engine::Resources::ClearOverrides();
    engine::Random::ClearScript();
    TalentDataManager::Reset();
  }
};

TEST_F(TalentDataManagerTest, FirstLookupLoadsAndKeysIgnoreCase) {
  auto slimes = TalentDataManager::GetTalentsByRace("史莱姆");
  ASSERT_EQ(slimes.size(), 2u);
  EXPECT_EQ(slimes[0]->TalentName, "甲");
  EXPECT_EQ(slimes[1]->id, 2);
  EXPECT_EQ(slimes[1]->TalentName, "乙");
  EXPECT_EQ(slimes[1]->Talenteffect, "");
}

TEST_F(TalentDataManagerTest, DuplicateIdGivesTheEarlierRowAndBothRoll) {
  EXPECT_EQ(TalentDataManager::GetTalentById(1)->TalentName, "甲");
  // The goblin race has a single row, so no draw needs scripting; its repeated id hides it from
  // lookup by id, not from the roll.
  EXPECT_EQ(TalentDataManager::GetRandomTalentByRace("哥布林")->TalentName, "丙");
  EXPECT_EQ(TalentDataManager::GetTalentById(99), nullptr);
}

TEST_F(TalentDataManagerTest, RaceMatchesExactlyAndMissingRaceWarns) {
  engine::LogCapture log;
  // The trailing space alone makes this a different race.
  EXPECT_TRUE(TalentDataManager::GetTalentsByRace("史莱姆 ").empty());
  EXPECT_EQ(TalentDataManager::GetRandomTalentByRace("史莱姆王"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "种族史莱姆王没有对应的天赋数据！"));
}

TEST_F(TalentDataManagerTest, RandomPickIsUniformOverTheRace) {
  // The draw is an index into the race's rows in table order.
  engine::Random::Script({1});
  EXPECT_EQ(TalentDataManager::GetRandomTalentByRace("史莱姆")->TalentName, "乙");
  engine::Random::Script({0});
  EXPECT_EQ(TalentDataManager::GetRandomTalentByRace("史莱姆")->TalentName, "甲");
}

TEST_F(TalentDataManagerTest, OwnersKeepTheSameRowObject) {
  auto a = TalentDataManager::GetTalentById(3);
  EXPECT_EQ(a, TalentDataManager::GetRandomTalentByRace("骷髅"));
  TalentDataManager::Reset();
  EXPECT_EQ(a->TalentName, "丁");  // still alive with its owner after a reset
}

TEST_F(TalentDataManagerTest, MissingTableLeavesAnEmptyCatalogueThatIsNotReloaded) {
  // With the override gone, the manager has to look under the resource root, which is pointed at
  // an empty folder.
  engine::Resources::ClearOverrides();
  std::string root = engine::Resources::Root();
  auto empty = std::filesystem::temp_directory_path() / "talent-empty-res";
  std::filesystem::create_directories(empty);
  engine::Resources::SetRoot(empty.string());
  engine::LogCapture log;
  EXPECT_EQ(TalentDataManager::GetTalentById(1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resources文件夹中未找到TalentTree.json文件！"));
  engine::Resources::SetRoot(root);
  // The real root is back, yet the empty result still stands; it takes the reset below to make the
  // next lookup read the file.
  EXPECT_EQ(TalentDataManager::GetTalentById(40265), nullptr);  // not read again
  TalentDataManager::Reset();
  EXPECT_NE(TalentDataManager::GetTalentById(40265), nullptr);
}

}  // namespace
