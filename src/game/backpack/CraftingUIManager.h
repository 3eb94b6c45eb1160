#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/Text.h"
#include "game/backpack/CraftingRecipe.h"

namespace game {

class BackpackUIManager;

// The crafting panel of a page: the recipes whose materials the player owns in full (cooking
// ones only while the campfire burns), a detail panel for the chosen one and the craft button.
// It sits on the panel object, so showing the panel rebuilds the list. Lives with its page.
class CraftingUIManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> craftingPanel;
  engine::Ref<engine::GameObject> recipeButtonParent;
  engine::Prefab recipeButtonTemplate;
  engine::Ref<engine::GameObject> detailPanel;
  engine::Ref<engine::Text> selectedRecipeNameText;
  engine::Ref<engine::Text> selectedRecipeDescriptionText;
  engine::Ref<engine::Text> selectedRecipeMaterialsText;
  engine::Ref<engine::Button> craftButton;
  engine::Ref<engine::Button> closeButton;
  // Shown in place of the list when it is empty: why nothing can be made.
  engine::Ref<engine::Text> emptyListText;

  std::vector<CraftingRecipe> visibleRecipes;
  std::optional<CraftingRecipe> currentSelectedRecipe;
  engine::Ref<BackpackUIManager> backpackUIManager;

  void OpenCraftingPanel();
  void ClosePanel();
  // Rebuilds the list while the panel is shown, keeping the chosen product selected if it is
  // still listed.
  void RefreshUI();
  void RefreshRecipeList();
  void SelectRecipe(const CraftingRecipe& recipe);
  void UpdateSelectedInfo();
  void ShowDetailPanel(bool show);
  void HideDetailPanel() { ShowDetailPanel(false); }
  void OnCraftButtonClicked();
  // Why no recipe can be listed: the unlit campfire for cooking, and the recipes nearest to
  // being made with what each still lacks.
  static std::string NothingToMakeText();
  static constexpr size_t kNearestShown = 3;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void SelectFirstWithProduct(int productId);
  void HideBackpackInfo();
};

}  // namespace game
