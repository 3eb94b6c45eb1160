#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// One recipe as the crafting code uses it: the product, how it is made, and the materials by item
// id with their quantities (in the order the recipe names them). Built by CraftingManager when it
// reads the recipe table and kept by it for the run.
struct CraftingRecipe {
  // One material line of the recipe's detail text.
  struct MaterialDisplay {
    std::string materialName;
    int requiredAmount = 0;
    bool hasEnough = false;
  };

  int finishedItemId = -1;
  std::string finishedItemName;
  std::string methodOfProduction;
  // item id -> quantity, in first-insertion order (a material named twice keeps the later quantity).
  std::vector<std::pair<int, int>> requiredMaterials;
  std::vector<MaterialDisplay> materialDisplayList;

  void SetRequired(int itemId, int quantity) {
    for (auto& [id, amount] : requiredMaterials)
      if (id == itemId) {
        amount = quantity;
        return;
      }
    requiredMaterials.emplace_back(itemId, quantity);
  }
};

}  // namespace game
