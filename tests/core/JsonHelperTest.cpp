/*
 * Checks two readers that turn a JSON array into a list of rows. Both return an empty result on
 * failure, and they differ in how they treat a leading byte order mark.
 */
#include <gtest/gtest.h>

#include "game/json/JsonHelper.h"
#include "game/json/JsonHelper2.h"

namespace {

struct Row {
  int id = 0;
  std::string name = "none";
};
// Returns true even when keys are absent, and the fields then keep their defaults: {"ID": 4} gives
// id 0 and name "none".
bool ReadSimple(const engine::json::Json& j, Row& row) {
  engine::json::Get(j, "id", row.id);
  engine::json::Get(j, "name", row.name);
  return true;
}

TEST(JsonHelperTest, ReadsBareArraysAndRejectsObjects) {
  auto rows = game::JsonHelper::FromJson<Row>(R"([{"id": 3, "name": "浆果"}, {"ID": 4}])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].name, "浆果");
  EXPECT_EQ((*rows)[1].id, 0) << "keys are exact";
  EXPECT_EQ((*rows)[1].name, "none");
  // An empty array is a success with no rows, unlike the failures below.
  EXPECT_TRUE(game::JsonHelper::FromJson<Row>("[]")->empty());
  EXPECT_FALSE(game::JsonHelper::FromJson<Row>(R"({"id": 1})"));
  EXPECT_FALSE(game::JsonHelper::FromJson<Row>("[{"));
}

TEST(JsonHelperTest, OnlyTheFirstHelperStripsAByteOrderMark) {
  std::string withBom = "\xEF\xBB\xBF[{\"id\": 7}]";
  auto first = game::JsonHelper::FromJson<Row>(withBom);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)[0].id, 7);
  EXPECT_FALSE(game::JsonHelper2::FromJson<Row>(withBom));
  EXPECT_EQ((*game::JsonHelper2::FromJson<Row>("[{\"id\": 8}]"))[0].id, 8);
}

}  // namespace
