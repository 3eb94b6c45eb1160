/*
 * Checks how rows of an exploration table become lists of items, from splitting one cell's text up
 * to random picks. The fixture replaces the table with a small one held in memory, and the tests
 * query the loader singleton by environment, season and method. Names found in the matching rows
 * are joined into one list and looked up in the item data, and the random picks draw from that
 * list. Scripted draws make the picks exact, and captured log lines show which names or queries
 * were turned down.
 */
#include <gtest/gtest.h>

#include "home/ExpeditionFixture.h"

namespace {

using game::ExplorationTableLoader;

// Keeps order and repeats, so comparing against a plain vector also checks the sequence and that
// nothing came back twice.
std::vector<std::string> Names(const std::vector<game::ItemStorage::ItemData>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.ItemName);
  return out;
}

class ExplorationTableLoaderTest : public testing_expedition::ExpeditionTest {
 protected:
  void SetUp() override {
    ExpeditionTest::SetUp();
    // The text starts with the UTF-8 byte order mark, so the rows can only be found if the reader
    // copes with it. The cells mix bracketed and bare lists, the two comma widths, and the
    // placeholders 无 and null.
    engine::Resources::SetOverride("ExplorationTable",
                                   "\xEF\xBB\xBF"
                                   R"([
      {"Environment": "溪谷密林", "Season": "夏", "AcquisitionMethod": "探索", "ObtainableItems": "[野莓, 蘑菇,无]"},
      {"Environment": "溪谷密林", "Season": "夏", "AcquisitionMethod": "探索", "ObtainableItems": "蘑菇,草药,不存在,null"},
      {"Environment": "溪谷密林", "Season": "夏", "AcquisitionMethod": "采集", "ObtainableItems": "无"},
      {"Environment": "溪谷密林", "Season": "秋", "AcquisitionMethod": "探索", "ObtainableItems": "[野莓，蘑菇]"},
      {"Environment": "溪谷密林", "Season": "冬", "AcquisitionMethod": "探索", "ObtainableItems": "[龙鳞,野莓]"}])");
  }
};

TEST_F(ExplorationTableLoaderTest, ListFormTable) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"[野莓, 蘑菇,无]", {"野莓", "蘑菇"}},
      {"  [ 野莓 ,野莓]  ", {"野莓", "野莓"}},  // repeats stay
      {"野莓,,蘑菇,", {"野莓", "蘑菇"}},
      {"[野莓，蘑菇]", {"野莓，蘑菇"}},  // a full-width comma does not split
      {"[]", {}},
      {"无", {}},
      {"", {}},
      {"[野莓", {"[野莓"}},  // brackets are dropped only in pairs
      {"[", {"["}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExplorationTableLoader::ParseItemList(c.text), c.names) << c.text;
}

TEST_F(ExplorationTableLoaderTest, MatchingRowsAddUpToDistinctKnownItems) {
  ExplorationTableLoader* loader = ExplorationTableLoader::Instance();
  engine::LogCapture capture;
  // Two rows match. The first gives 野莓 and 蘑菇, the second repeats 蘑菇 and adds 草药; 无, null and the
  // unknown name leave no entry.
  EXPECT_EQ(Names(loader->GetObtainableItems("溪谷密林", "夏", "探索")),
            (std::vector<std::string>{"野莓", "蘑菇", "草药"}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "未找到物品数据：不存在！请检查Item.json中是否有该物品"));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "重复物品名称: 野莓, ID:6"));
  EXPECT_EQ(loader->GetObtainableItems("溪谷密林", "夏", "探索")[0].ID, 1) << "the first row of a name wins";
  EXPECT_TRUE(loader->GetObtainableItems("溪谷密林", "夏", "采集").empty());
  EXPECT_TRUE(loader->GetObtainableItems("溪谷密林", "秋", "探索").empty()) << "full-width comma joins one name";
  // Drops the earlier lines, so the warning expected next must come from the 春 query.
  capture.Clear();
  EXPECT_TRUE(loader->GetObtainableItems("溪谷密林", "春", "探索").empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "未找到匹配的探索表条目：环境=溪谷密林, 季节=春, 方式=探索"));
  EXPECT_TRUE(loader->GetObtainableItems("溪谷密林", "夏", "探索 ").empty()) << "exact comparison";
}

TEST_F(ExplorationTableLoaderTest, RandomPicksAreDistinctAndCapped) {
  ExplorationTableLoader* loader = ExplorationTableLoader::Instance();
  // Weighted: 龙鳞 (0.05) then 野莓 (0.9); asking for more than there are returns both.
  engine::Random::Script({0.0, 0.0});
  EXPECT_EQ(Names(loader->GetRandomItemsByWeight("溪谷密林", "冬", "探索", 5)),
            (std::vector<std::string>{"龙鳞", "野莓"}));
  // 0.5 is past 龙鳞's running sum of 0.05 but below 0.95, so the second item is taken.
  engine::Random::Script({0.5});
  EXPECT_EQ(Names(loader->GetRandomItemsByWeight("溪谷密林", "冬", "探索", 1)), (std::vector<std::string>{"野莓"}));
  EXPECT_TRUE(loader->GetRandomItemsByWeight("溪谷密林", "春", "探索", 3).empty());
  // Uniform: index draws among what is left.
  engine::Random::Script({2, 0});
  // Index 2 of 野莓, 蘑菇, 草药 is 草药; index 0 of the two left is 野莓.
  EXPECT_EQ(Names(loader->GetRandomItems("溪谷密林", "夏", "探索", 2)), (std::vector<std::string>{"草药", "野莓"}));
  EXPECT_EQ(loader->GetRandomItems("溪谷密林", "夏", "探索", 9).size(), 3u);
}

TEST_F(ExplorationTableLoaderTest, MissingTableIsTriedAgain) {
  engine::Resources::ClearOverrides();
  engine::Resources::SetOverride("Item", testing_expedition::kItems);
  const std::string root = engine::Resources::Root();
  // With no override and a root that does not exist, the table can be found neither in memory nor
  // on disk. The old root is put back at the end, which failed EXPECT checks do not prevent.
  engine::Resources::SetRoot("/nonexistent");
  ExplorationTableLoader* loader = ExplorationTableLoader::Instance();
  engine::LogCapture capture;
  EXPECT_TRUE(loader->GetObtainableItems("溪谷密林", "夏", "探索").empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "找不到 Resources/ExplorationTable.json 文件！"));
  EXPECT_FALSE(loader->IsLoaded());
  engine::Resources::SetOverride(
      "ExplorationTable",
      R"([{"Environment": "甲", "Season": "夏", "AcquisitionMethod": "采集", "ObtainableItems": "野莓"}])");
  // The same instance finds the row without any explicit reload: a failed load leaves IsLoaded
  // false, and the next query reads again.
  EXPECT_EQ(Names(loader->GetObtainableItems("甲", "夏", "采集")), (std::vector<std::string>{"野莓"}));
  EXPECT_TRUE(loader->IsLoaded());
  engine::Resources::SetRoot(root);
}

}  // namespace
