/*
 * Checks that the crafting recipes are well formed and that their products can really be obtained
 * in play. The first test reads SynthesisTable directly, resolves its names through ItemStorage
 * and then confirms that CraftingManager keeps as many recipes. The second starts from the items
 * in the exploration table and applies recipes until the set stops growing. Both lean on
 * singletons, which the fixture destroys after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/backpack/BackpackButton.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/home/ExplorationTableLoader.h"

namespace {

using game::CraftingManager;

class SynthesisTableDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetQuiet(true); }
  void TearDown() override {
    // The managers are destroyed while the engine is still up, and the engine is shut down last.
    // The next test then builds them again from the tables.
    CraftingManager::DestroyInstance();
    game::ExplorationTableLoader::DestroyInstance();
    game::ItemStorage::DestroyInstance();
    engine::Engine::Shutdown();
  }
};

TEST_F(SynthesisTableDataTest, EveryRowNamesRealItemsWithOneQuantityEach) {
  auto text = engine::Resources::LoadText("SynthesisTable");
  ASSERT_TRUE(text);
  auto table = CraftingManager::ReadSynthesisTable(*text);
  ASSERT_TRUE(table) << "SynthesisTable does not read";
  ASSERT_FALSE(table->entries.empty());
  game::ItemStorage* items = game::ItemStorage::Instance();
  // Each row sets one of these: the cooking method sets cooking, and any other text sets crafting.
  // Both must be true at the end.
  bool cooking = false, crafting = false;
  std::set<std::string> products;
  for (const auto& row : table->entries) {
    const std::string& product = row.FinishedProduct;
    // GetItemIdByName answers -1 for an unknown name, which is the sign used here for products and
    // materials alike.
    EXPECT_NE(items->GetItemIdByName(product), -1) << "no item " << product;
    EXPECT_TRUE(products.insert(product).second) << "two recipes for " << product;
    (row.MethodOfProduction == CraftingManager::COOKING_METHOD ? cooking : crafting) = true;
    auto names = CraftingManager::SplitRecipeNames(row.Recipe);
    // Names and quantities are matched by position. The assertion is fatal because the loop below
    // indexes RequiredQuantity with positions taken from names.
    ASSERT_EQ(names.size(), row.RequiredQuantity.size()) << product;
    std::set<std::string> distinct;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_NE(items->GetItemIdByName(names[i]), -1) << product << ": no material '" << names[i] << "'";
      EXPECT_GT(row.RequiredQuantity[i], 0) << product << ": " << names[i];
      EXPECT_TRUE(distinct.insert(names[i]).second) << product << " names " << names[i] << " twice";
    }
  }
  EXPECT_TRUE(cooking && crafting) << "both cooking and plain crafting recipes";

  // The game's own load keeps every row.
  engine::LogCapture log;
  // The first use of the manager loads the table, so the capture above has to exist already for
  // its messages to be counted.
  CraftingManager* manager = CraftingManager::Instance();
  EXPECT_EQ(manager->GetAllRecipes().size(), table->entries.size());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

// Starting from what exploring and gathering find (and what an opened oyster gives), recipes are
// applied until nothing new comes: every product must be makeable, and every battle item of the
// next-battle list must be findable or makeable.
TEST_F(SynthesisTableDataTest, EveryProductIsReachableFromFindableMaterials) {
  game::ExplorationTableLoader* loader = game::ExplorationTableLoader::Instance();
  loader->LoadExplorationTable();
  ASSERT_FALSE(loader->Table().empty());
  // Item ids known to be obtainable. It starts with what exploring yields and only grows from
  // there.
  std::set<int> reachable;
  game::ItemStorage* items = game::ItemStorage::Instance();
  for (const auto& row : loader->Table())
    for (const auto& name : game::ExplorationTableLoader::ParseItemList(row.ObtainableItems))
      reachable.insert(items->GetItemIdByName(name));
  // An opened oyster gives meat and a pearl. Neither comes from a recipe, so they are added by
  // hand, and only if the oyster itself can be found.
  if (reachable.count(game::BackpackButton::OYSTER_ID)) {
    reachable.insert(game::BackpackButton::OYSTER_MEAT_ID);
    reachable.insert(game::BackpackButton::PEARL_ID);
  }

  const auto& recipes = CraftingManager::Instance()->GetAllRecipes();
  ASSERT_FALSE(recipes.empty());
  // Repeats whole passes until one adds nothing, so recipe order does not matter. If A needs B, B
  // needs a found C, and A is listed first, pass one adds B, pass two adds A and pass three adds
  // nothing and ends the loop. It must end, because each further pass requires a newly added
  // product.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& recipe : recipes) {
      if (reachable.count(recipe.finishedItemId)) continue;
      bool all = true;
      for (const auto& [id, amount] : recipe.requiredMaterials) all = all && reachable.count(id);
      // The insert stands on the left of the || so that it runs even when grew is already true;
      // swapped round, later products of the same pass would be skipped.
      if (all) grew = reachable.insert(recipe.finishedItemId).second || grew;
    }
  }
  for (const auto& recipe : recipes)
    EXPECT_TRUE(reachable.count(recipe.finishedItemId)) << recipe.finishedItemName << " cannot be made";
  for (int id : {90139, 90140, 90143, 90151, 90155, 90156, 90167, 90169, 90172, 90175, 90177, 90182, 90187, 90196,
                 90204, 90207, 90213, 90221, 90125})
    EXPECT_TRUE(reachable.count(id)) << "battle item " << id << " can be neither found nor made";
  // Goes over the whole item table, so a food or medicine added to it also needs a place to be
  // found or a recipe.
  for (const auto& [id, record] : items->GetAllItemDataCache()) {
    if (record.ItemCategories == "食物" || record.ItemCategories == "药物") {
      EXPECT_TRUE(reachable.count(id)) << record.ItemName << " can be neither found nor made";
    }
  }
}

}  // namespace
