/*
 * Draws items by lot, with each item's share of the total weight as its chance. SelectIndex makes
 * the draw, and both public selectors go through it, so they follow the same odds. The weights
 * come from one constant table, and no state is kept between calls.
 */
#include "game/home/RarityWeightCalculator.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace game {

const std::map<int, float> RarityWeightCalculator::RarityWeights = {
    {1, 0.05f}, {2, 0.2f}, {3, 0.5f}, {4, 0.7f}, {5, 0.9f}};

// A rarity outside 1 to 5 still gets a chance: 0 or 7 weighs 0.2, the same as rarity 2.
float RarityWeightCalculator::GetWeightByRarity(int rarity) {
  auto found = RarityWeights.find(rarity);
  return found == RarityWeights.end() ? DefaultWeight : found->second;
}

float RarityWeightCalculator::CalculateTotalWeight(const std::vector<ItemData>& items) {
  float total = 0;
  for (const auto& item : items) total += GetWeightByRarity(item.Rarity);
  return total;
}

std::optional<size_t> RarityWeightCalculator::SelectIndex(const std::vector<ItemData>& items) {
  if (items.empty()) return std::nullopt;
  float total = CalculateTotalWeight(items);
  float r = engine::Random::Range(0.0f, total);
  float running = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    float weight = GetWeightByRarity(items[i].Rarity);
    running += weight;
    // Rarities 1, 3 and 5 weigh 0.05, 0.5 and 0.9, 1.45 in total. A roll of 0.3 passes the first
    // sum, 0.05, and stops at the second, 0.55, giving index 1.
    if (running > r) {
      engine::Log::Info("根据稀有度权重选中物品: " + items[i].ItemName + " (稀有度:" + std::to_string(items[i].Rarity) +
                        ", 权重:" + engine::FloatToString(weight) + ")");
      return i;
    }
  }
  return 0;  // r landed on the total itself
}

std::optional<RarityWeightCalculator::ItemData> RarityWeightCalculator::SelectByWeightedRandom(
    const std::vector<ItemData>& items) {
  auto index = SelectIndex(items);
  if (!index) return std::nullopt;
  return items[*index];
}

std::vector<RarityWeightCalculator::ItemData> RarityWeightCalculator::SelectMultipleByWeightedRandom(
    const std::vector<ItemData>& source, int count) {
  std::vector<ItemData> remaining = source;
  std::vector<ItemData> picked;
  for (int n = 0; n < count && !remaining.empty(); ++n) {
    // The loop condition keeps remaining non-empty, so SelectIndex has a value here. Erasing the
    // pick makes the next draw total the weights afresh over what is left. A count of zero or less
    // picks nothing.
    size_t index = *SelectIndex(remaining);
    picked.push_back(remaining[index]);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return picked;
}

}  // namespace game
