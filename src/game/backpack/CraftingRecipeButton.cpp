/*
 * Ties a list entry to its recipe: Initialize fills the label and installs the tap, which passes
 * the stored recipe to the panel.
 */
#include "game/backpack/CraftingRecipeButton.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "game/backpack/CraftingUIManager.h"

namespace game {

void CraftingRecipeButton::Initialize(const CraftingRecipe& recipe, CraftingUIManager* manager) {
  // A copy, so a later tap does not depend on the caller's object still existing.
  boundRecipe = recipe;
  uiManager = manager;
  if (!recipeNameText) {
    for (const auto& child : gameObject()->children()) {
      if (engine::Text* label = child->GetComponentInChildren<engine::Text>(true)) {
        recipeNameText = label;
        break;
      }
    }
    if (!recipeNameText) engine::Log::Error("配方按钮 " + gameObject()->name + " 上未找到名称文本组件！");
  }
  if (engine::Text* label = recipeNameText.get()) label->SetText(recipe.finishedItemName);
  if (auto* button = gameObject()->GetComponent<engine::Button>()) {
    // Without this, a second Initialize would add another listener and one tap would select twice.
    button->RemoveAllListeners();
    button->AddListener([this] { OnClick(); }, this);
  }
}

void CraftingRecipeButton::OnClick() {
  if (CraftingUIManager* manager = uiManager.get()) manager->SelectRecipe(boundRecipe);
}

}  // namespace game
