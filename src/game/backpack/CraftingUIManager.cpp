/*
 * Builds the recipe list from CraftingManager's recipes, tracks the chosen one and writes its
 * details into the text fields. RefreshRecipeList is the hub: opening the panel, crafting and
 * RefreshUI lead to it, and it always ends with no selection, so callers that want to keep one
 * remember it first and select again afterwards. SelectRecipe accepts a recipe only if it is in
 * visibleRecipes, so the list must be rebuilt before selecting. UpdateSelectedInfo reads
 * currentSelectedRecipe, which therefore has to be set or reset before the call. UI references may
 * be empty, and the parts that use them are then skipped.
 */
#include "game/backpack/CraftingUIManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/backpack/BackpackUIManager.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/CraftingRecipeButton.h"
#include "game/backpack/ItemStorage.h"

namespace game {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->activeSelf();
}

}  // namespace

void CraftingUIManager::Start() {
  backpackUIManager = engine::SceneManager::FindObjectOfType<BackpackUIManager>(true);
  if (engine::GameObject* panel = craftingPanel.get())
    panel->SetActive(false);
  else
    engine::Log::Warning("未指定craftingPanel引用！");
  if (engine::Button* close = closeButton.get()) close->AddListener([this] { ClosePanel(); }, this);
  if (engine::Button* craft = craftButton.get()) craft->AddListener([this] { OnCraftButtonClicked(); }, this);
  if (engine::GameObject* detail = detailPanel.get())
    detail->SetActive(false);
  else
    engine::Log::Warning("未指定detailPanel引用，详情面板无法自动隐藏/显示！");
}

void CraftingUIManager::OnEnable() {
  HideBackpackInfo();
  RefreshRecipeList();
}

// Does nothing while backpackUIManager is empty, so a call before Start has looked it up is
// harmless.
void CraftingUIManager::HideBackpackInfo() {
  if (BackpackUIManager* list = backpackUIManager.get()) list->HideItemInfoPanel();
}

void CraftingUIManager::RefreshRecipeList() {
  engine::GameObject* parent = recipeButtonParent.get();
  if (parent) engine::DestroyChildren(parent);
  CraftingManager* crafting = CraftingManager::Instance();
  std::vector<CraftingRecipe> listed;
  for (const CraftingRecipe& recipe : crafting->GetAllRecipes()) {
    std::string reason;
    // CanDisplayRecipe fills reason when it refuses, and the log line below reports it.
    if (!crafting->CanDisplayRecipe(recipe, reason)) {
      engine::Log::Info("配方 " + recipe.finishedItemName + " 不满足显示条件: " + reason);
      continue;
    }
    // Without a parent or template no entry is made, but the recipe still goes into the list below
    // and stays selectable from code.
    if (engine::GameObject* entry =
            parent && recipeButtonTemplate ? engine::Instantiate(recipeButtonTemplate, parent) : nullptr) {
      entry->name = "RecipeButton_" + recipe.finishedItemName;
      auto* button = entry->GetComponent<CraftingRecipeButton>();
      if (!button) button = entry->AddComponent<CraftingRecipeButton>();
      button->Initialize(recipe, this);
    }
    listed.push_back(recipe);
  }
  if (engine::Text* empty = emptyListText.get()) empty->SetText(listed.empty() ? NothingToMakeText() : "");
  // Stored before the selection is cleared and the panel hidden, so a SelectRecipe after this call
  // is checked against the new list.
  visibleRecipes = std::move(listed);
  currentSelectedRecipe.reset();
  UpdateSelectedInfo();
  HideDetailPanel();
}

// Sorts the recipes by how much they lack and names the closest ones. A recipe that waits for the
// fire goes into the campfire hint instead of the ranking, even if its materials are missing too.
std::string CraftingUIManager::NothingToMakeText() {
  CraftingManager* crafting = CraftingManager::Instance();
  const bool fireLit = crafting->IsCookingEnabled();
  std::string text = "现在没有可以制作的物品。";
  struct Near {
    const CraftingRecipe* recipe;
    CraftingManager::Shortfall missing;
  };
  std::vector<Near> nearest;
  bool cookingWaits = false;
  for (const CraftingRecipe& recipe : crafting->GetAllRecipes()) {
    if (CraftingManager::NeedsCampfire(recipe) && !fireLit) {
      cookingWaits = true;
      continue;
    }
    CraftingManager::Shortfall missing = CraftingManager::MissingMaterials(recipe);
    // A recipe that lacks no material has nothing to name here and is left out.
    if (!missing.materials.empty()) nearest.push_back({&recipe, std::move(missing)});
  }
  if (cookingWaits) text += "\n烹饪需要点燃的营火：先在背包里使用营火。";
  // The stable sort keeps recipe order among equal totals: shortfalls of 4, 1, 4 and 2 become 1,
  // 2, 4, 4, and the cut to three keeps the first of the two fours.
  std::stable_sort(nearest.begin(), nearest.end(),
                   [](const Near& a, const Near& b) { return a.missing.total < b.missing.total; });
  if (nearest.size() > kNearestShown) nearest.resize(kNearestShown);
  if (!nearest.empty()) text += "\n最接近的配方还缺：";
  for (const Near& near : nearest) {
    text += "\n" + near.recipe->finishedItemName + "：";
    for (size_t i = 0; i < near.missing.materials.size(); ++i) {
      if (i > 0) text += "、";
      text += near.missing.materials[i];
    }
  }
  return text;
}

void CraftingUIManager::SelectRecipe(const CraftingRecipe& recipe) {
  bool visible = false;
  // Product id, name and materials must all match, since several recipes can share a product.
  // Materials compare as a list, so their order counts as well.
  for (const CraftingRecipe& r : visibleRecipes)
    if (r.finishedItemId == recipe.finishedItemId && r.finishedItemName == recipe.finishedItemName &&
        r.requiredMaterials == recipe.requiredMaterials)
      visible = true;
  if (!visible) {
    engine::Log::Warning("尝试选中不可见的配方 " + recipe.finishedItemName);
    return;
  }
  HideBackpackInfo();
  currentSelectedRecipe = recipe;
  UpdateSelectedInfo();
  ShowDetailPanel(true);
}

void CraftingUIManager::UpdateSelectedInfo() {
  engine::Text* name = selectedRecipeNameText.get();
  engine::Text* description = selectedRecipeDescriptionText.get();
  engine::Text* materials = selectedRecipeMaterialsText.get();
  if (currentSelectedRecipe) {
    const CraftingRecipe& recipe = *currentSelectedRecipe;
    ItemStorage* storage = ItemStorage::Instance();
    if (name) name->SetText(recipe.finishedItemName);
    if (description) {
      auto record = storage->GetItemDataById(recipe.finishedItemId);
      description->SetText(record && !record->ItemDescription.empty() ? record->ItemDescription : "暂无简介");
    }
    if (materials) {
      std::string text;
      for (const auto& line : recipe.materialDisplayList) {
        // Counted from the backpack at this moment instead of taken from the line's hasEnough. An
        // id that is not owned counts as 0, so the material is marked as short if any is required.
        int owned = storage->GetItemCount(storage->GetItemIdByName(line.materialName));
        text +=
            line.materialName + " x" + std::to_string(line.requiredAmount) + " (拥有:" + std::to_string(owned) + ")";
        if (owned < line.requiredAmount) text += " <color=red>不足</color>";
        text += "\n";
      }
      materials->SetText(text);
    }
  } else {
    if (name) name->SetText("");
    if (description) description->SetText("");
    if (materials) materials->SetText("");
  }
  // The button stays clickable with no selection too; OnCraftButtonClicked returns early in that
  // case.
  if (engine::Button* craft = craftButton.get()) craft->SetInteractable(true);
}

void CraftingUIManager::ShowDetailPanel(bool show) {
  if (engine::GameObject* detail = detailPanel.get()) detail->SetActive(show);
}

// Takes the first listed recipe for the product. If none is listed any more, the selection stays
// empty and the detail panel hidden, as the refresh left them.
void CraftingUIManager::SelectFirstWithProduct(int productId) {
  for (const CraftingRecipe& recipe : visibleRecipes)
    if (recipe.finishedItemId == productId) {
      SelectRecipe(recipe);
      return;
    }
}

void CraftingUIManager::OnCraftButtonClicked() {
  if (!currentSelectedRecipe) return;
  // A copy, because RefreshRecipeList resets currentSelectedRecipe while the product id is still
  // needed to select it again.
  CraftingRecipe chosen = *currentSelectedRecipe;
  if (!CraftingManager::Instance()->Craft(chosen)) return;
  RefreshRecipeList();
  SelectFirstWithProduct(chosen.finishedItemId);
  if (BackpackUIManager* list = engine::SceneManager::FindObjectOfType<BackpackUIManager>(true))
    list->RefreshBackpackUI();
}

void CraftingUIManager::RefreshUI() {
  // A hidden panel needs no work here, as OnEnable rebuilds the list when it is next shown.
  if (!Shown(craftingPanel)) return;
  std::optional<int> selected;
  if (currentSelectedRecipe) selected = currentSelectedRecipe->finishedItemId;
  RefreshRecipeList();
  if (selected) SelectFirstWithProduct(*selected);
}

void CraftingUIManager::OpenCraftingPanel() {
  if (engine::GameObject* panel = craftingPanel.get()) panel->SetActive(true);
}

void CraftingUIManager::ClosePanel() {
  if (engine::GameObject* panel = craftingPanel.get()) panel->SetActive(false);
  // Reset first, so that UpdateSelectedInfo takes its empty branch and blanks the texts.
  currentSelectedRecipe.reset();
  UpdateSelectedInfo();
  HideDetailPanel();
}

}  // namespace game
