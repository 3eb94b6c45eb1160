#pragma once

#include <map>
#include <optional>
#include <vector>

#include "game/backpack/ItemStorage.h"

namespace game {

// Picks items by a weight that grows with the rarity number (1 rarest, 5 most common). Used by
// exploration and gathering; the weights are fixed for the life of the program.
class RarityWeightCalculator {
 public:
  using ItemData = ItemStorage::ItemData;

  static constexpr float DefaultWeight = 0.2f;
  static const std::map<int, float> RarityWeights;

  static float GetWeightByRarity(int rarity);
  static float CalculateTotalWeight(const std::vector<ItemData>& items);
  // One item by weight, or nothing for an empty list.
  static std::optional<ItemData> SelectByWeightedRandom(const std::vector<ItemData>& items);
  // Up to count distinct entries of source, in pick order.
  static std::vector<ItemData> SelectMultipleByWeightedRandom(const std::vector<ItemData>& source, int count);

 private:
  static std::optional<size_t> SelectIndex(const std::vector<ItemData>& items);
};

}  // namespace game
