/*
 * Checks the weighted choice of items by rarity: the weight table, single picks and repeated picks
 * without replacement. A pick compares one random draw with the running sum of the weights, so
 * scripted draws can aim at exact boundaries, while a seeded run checks the overall proportions.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/home/RarityWeightCalculator.h"

namespace {

using game::RarityWeightCalculator;
using Item = game::ItemStorage::ItemData;

Item Make(int id, int rarity) {
  Item item;
  item.ID = id;
  item.ItemName = "物品" + std::to_string(id);
  item.Rarity = rarity;
  return item;
}

class RarityWeightTest : public ::testing::Test {
 protected:
  // Removes scripted draws that a test left unused, so they cannot steer the next one.
  void TearDown() override { engine::Random::ClearScript(); }
};

TEST_F(RarityWeightTest, WeightsByRarity) {
  const std::pair<int, float> cases[] = {{1, 0.05f}, {2, 0.2f}, {3, 0.5f}, {4, 0.7f},
                                         {5, 0.9f},  {0, 0.2f}, {6, 0.2f}, {-1, 0.2f}};
  // Rarities outside 1 to 5 fall back to 0.2, the weight of rarity 2.
  for (auto [rarity, weight] : cases) EXPECT_FLOAT_EQ(RarityWeightCalculator::GetWeightByRarity(rarity), weight);
  EXPECT_FLOAT_EQ(RarityWeightCalculator::CalculateTotalWeight({Make(1, 1), Make(2, 5)}), 0.95f);
  EXPECT_FLOAT_EQ(RarityWeightCalculator::CalculateTotalWeight({}), 0);
}

TEST_F(RarityWeightTest, ScriptedDrawsAtTheEdges) {
  const std::vector<Item> items = {Make(1, 1), Make(2, 5)};  // running sums 0.05 and 0.95
  struct Case {
    double draw;
    int id;
  };
  const Case cases[] = {
      {0.0, 1}, {0.049, 1},  {0.05, 2},  // the first sum must be greater than the draw
      {0.9, 2}, {0.9499, 2}, {0.95, 1},  // a draw equal to the total takes the first item
  };
  for (const Case& c : cases) {
    engine::Random::Script({c.draw});
    auto pick = RarityWeightCalculator::SelectByWeightedRandom(items);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->ID, c.id) << c.draw;
  }
  EXPECT_FALSE(RarityWeightCalculator::SelectByWeightedRandom({}));
}

TEST_F(RarityWeightTest, FrequenciesFollowTheWeights) {
  const std::vector<Item> items = {Make(1, 1), Make(2, 5)};
  engine::Random::Seed(7);
  int rare = 0;
  const int n = 20000;
  // Item 1 should come up in about 0.0526 of the picks. The tolerance of 0.01 is some six standard
  // deviations at 20000 draws, and the fixed seed makes the run repeatable.
  for (int i = 0; i < n; ++i) rare += RarityWeightCalculator::SelectByWeightedRandom(items)->ID == 1;
  EXPECT_NEAR(static_cast<double>(rare) / n, 0.05 / 0.95, 0.01);
}

TEST_F(RarityWeightTest, MultiplePicksAreDistinctInPickOrder) {
  const std::vector<Item> items = {Make(1, 1), Make(2, 5), Make(3, 3)};  // sums 0.05, 0.95, 1.45
  // 1.0 passes 0.05 and 0.95 but not 1.45, so item 3 goes first. Sums are then rebuilt over items
  // 1 and 2, where 0.0 takes item 1. The request for 10 ends when the list is empty.
  engine::Random::Script({1.0, 0.0, 0.5});  // third, then first of what is left, then the last
  auto picks = RarityWeightCalculator::SelectMultipleByWeightedRandom(items, 10);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[0].ID, 3);
  EXPECT_EQ(picks[1].ID, 1);
  EXPECT_EQ(picks[2].ID, 2);
  EXPECT_TRUE(RarityWeightCalculator::SelectMultipleByWeightedRandom(items, 0).empty());
  EXPECT_TRUE(RarityWeightCalculator::SelectMultipleByWeightedRandom({}, 3).empty());
}

}  // namespace
