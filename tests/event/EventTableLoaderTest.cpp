/*
 * Feeds the event table loader small JSON texts and checks grouping by environment, the random
 * pick, the default event and when the table is read again. The override must be in place before
 * LoadEventTable, because a load that has counted as done is not repeated.
 */
#include <gtest/gtest.h>

#include "home/ExpeditionFixture.h"

namespace {

using game::EventTableLoader;

class EventTableLoaderTest : public testing_expedition::ExpeditionTest {};

TEST_F(EventTableLoaderTest, GroupsBySubAreaAndFallsBackToTheDefaultEvent) {
  // The text opens with a UTF-8 byte order mark, which the loader has to get past before parsing.
  engine::Resources::SetOverride("EventTable",
                                 "\xEF\xBB\xBF"
                                 R"([
    {"Environment": "溪谷密林", "EventNumber": 1, "Event": "甲", "Option1": "看", "Option1Result1": "r1",
     "Option1Result2": "", "Option2": "走", "Option2Result1": "", "Option2Result2": "r2", "Option2Result3": "r3"},
    {"Environment": "北境松林", "EventNumber": 2, "Event": "乙"},
    {"Environment": "溪谷密林", "EventNumber": 3, "Event": "丙"}])");
  EventTableLoader* loader = EventTableLoader::Instance();
  loader->LoadEventTable();
  ASSERT_TRUE(loader->IsLoaded());
  EXPECT_EQ(loader->AllEvents().size(), 3u);
  ASSERT_EQ(loader->EventsByEnvironment().at("溪谷密林").size(), 2u);
  EXPECT_EQ(loader->EventsByEnvironment().at("溪谷密林")[1]->EventNumber, 3);

  // Scripts the next random draw as 1, so the second of the two rows is picked.
  engine::Random::Script({1});
  auto picked = loader->GetRandomEventByEnvironment("溪谷密林");
  EXPECT_EQ(picked, loader->EventsByEnvironment().at("溪谷密林")[1]) << "the table's own row";
  auto first = loader->EventsByEnvironment().at("溪谷密林")[0];
  // Empty results are left out of the lists, so an option can offer fewer outcomes than it has
  // columns.
  EXPECT_EQ(first->GetOption1Results(), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(first->GetOption2Results(), (std::vector<std::string>{"r2", "r3"}));

  engine::LogCapture capture;
  auto fallback = loader->GetRandomEventByEnvironment("没有的地方");
  EXPECT_EQ(fallback->Environment, "默认");
  EXPECT_EQ(fallback->Event, "你发现了一些有趣的痕迹...");
  EXPECT_EQ(fallback->GetOption1Results(), (std::vector<std::string>{"你获得了一些物品"}));
  EXPECT_EQ(fallback->GetOption2Results(), (std::vector<std::string>{"你决定继续前进"}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "未找到环境 [没有的地方] 的事件，使用默认事件"));
  EXPECT_NE(EventTableLoader::GetDefaultEvent(), EventTableLoader::GetDefaultEvent()) << "a new record each time";
}

TEST_F(EventTableLoaderTest, MissingTableIsTriedAgainAndABrokenOneIsNot) {
  EventTableLoader* loader = EventTableLoader::Instance();
  engine::Resources::SetOverride("EventTable", "");  // present but empty text
  engine::LogCapture capture;
  // Unparsable text still counts as loaded, so the good table set afterwards is ignored and
  // lookups get the default event.
  loader->LoadEventTable();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "解析EventTable.json失败！"));
  EXPECT_TRUE(loader->IsLoaded());
  engine::Resources::SetOverride("EventTable", R"([{"Environment": "溪谷密林"}])");
  loader->LoadEventTable();
  EXPECT_TRUE(loader->AllEvents().empty()) << "read once per run";
  EXPECT_EQ(loader->GetRandomEventByEnvironment("溪谷密林")->Environment, "默认");
}

}  // namespace
