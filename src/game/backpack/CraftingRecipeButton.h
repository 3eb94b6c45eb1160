#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "game/backpack/CraftingRecipe.h"

namespace game {

class CraftingUIManager;

// One entry of the crafting panel's recipe list: shows the product's name and selects its recipe
// when tapped. Lives with the entry, which the panel rebuilds on every refresh.
class CraftingRecipeButton : public engine::Component {
 public:
  engine::Ref<engine::Text> recipeNameText;
  CraftingRecipe boundRecipe;
  engine::Ref<CraftingUIManager> uiManager;

  void Initialize(const CraftingRecipe& recipe, CraftingUIManager* manager);
  void OnClick();
};

}  // namespace game
