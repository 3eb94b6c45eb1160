#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/backpack/CraftingRecipe.h"
#include "game/core/single.h"
#include "game/json/TableShape.h"

namespace game {

// The recipes of "SynthesisTable", the campfire and the crafting step. Cooking recipes ("烹饪")
// need a burning campfire, which a used campfire item lights for 60 seconds of frame time (it
// stands still while the game is paused). Persistent: created on first use, kept across scene
// loads until the save game's teardown; the next use reads the recipes again with no campfire.
class CraftingManager : public single<CraftingManager> {
 public:
  // One row of the recipe table.
  struct SynthesisEntry {
    std::string MethodOfProduction;
    std::string FinishedProduct;
    std::string Recipe;
    std::vector<int> RequiredQuantity;
  };
  // The wrapper through which the table is read.
  struct SynthesisEntryArray {
    std::vector<SynthesisEntry> entries;
  };

  static constexpr float COOKING_DURATION_SECONDS = 60;
  static constexpr const char* COOKING_METHOD = "烹饪";
  static constexpr const char* CRAFTING_METHOD = "制作";
  // Only a recipe made by hand (制作) goes without a campfire: cooking, and a method the table
  // misspells, need one (the load-time checks tell about the misspelling).
  static bool NeedsCampfire(const CraftingRecipe& recipe) { return recipe.methodOfProduction != CRAFTING_METHOD; }

  void LoadAllRecipes();
  const std::vector<CraftingRecipe>& GetAllRecipes() const { return allRecipes; }
  bool IsCookingEnabled() const { return isCookingEnabled; }
  float CookingRemainingSeconds() const { return cookingRemainingSeconds; }
  // Lights the campfire (again): 60 seconds from now.
  void EnableCooking();
  // Whether the recipe may be listed: the campfire for cooking, and every material owned.
  bool CanDisplayRecipe(const CraftingRecipe& recipe, std::string& failReason);
  // The materials the player is short of for the recipe, each as "木材 x2" (the amount missing),
  // in the recipe's order, and their total; nothing when every material is owned.
  struct Shortfall {
    std::vector<std::string> materials;
    int total = 0;
  };
  static Shortfall MissingMaterials(const CraftingRecipe& recipe);
  // As CanDisplayRecipe, and room in the backpack for the product.
  bool CanCraft(const CraftingRecipe& recipe, std::string& failReason);
  // Crafts one product. Everything is checked before anything is taken: a refusal or a failure
  // leaves the backpack as it was. The player reads the outcome in the message log.
  bool Craft(const CraftingRecipe& recipe);

  // The material names of a recipe text: brackets at both ends dropped, split at ",", untrimmed.
  static std::vector<std::string> SplitRecipeNames(const std::string& recipe);
  // Reads the table text (a bare array) through its wrapper; nothing when it is not an array.
  static std::optional<SynthesisEntryArray> ReadSynthesisTable(const std::string& text);

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<CraftingRecipe> allRecipes;
  bool isCookingEnabled = false;
  float cookingRemainingSeconds = 0;
};

bool ReadSimple(const engine::json::Json& json, CraftingManager::SynthesisEntry& out);
// The recipe table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<CraftingManager::SynthesisEntry>& SynthesisTableShape();

}  // namespace game
