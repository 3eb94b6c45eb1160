/*
 * Checks crafting against the real item storage: recipes come from the synthesis table, a recipe
 * may be listed without being craftable, and a refused craft leaves the backpack untouched. Give
 * stocks items by name, Recipe picks a row by its product, and Count and Messages read back what
 * happened. The manager is destroyed after each test, so the burning fire and a replaced table do
 * not reach the next one.
 */
#include <gtest/gtest.h>

#include "support/StateFixture.h"
#include "game/backpack/CraftingManager.h"

namespace {

using game::CraftingManager;
using game::CraftingRecipe;
using game::ItemStorage;

class CraftingManagerTest : public testing_state::StateTest {
 protected:
  void TearDown() override {
    CraftingManager::DestroyInstance();
    StateTest::TearDown();
  }
  static ItemStorage* Store() { return ItemStorage::Instance(); }
  // The ASSERT returns only from this helper: after a short add the test body runs on, with the
  // item name in the failure.
  static void Give(const std::string& name, int count) {
    auto* store = Store();
    ASSERT_EQ(store->AddItem(store->GetItemDataById(store->GetItemIdByName(name)), count), count) << name;
  }
  static int Count(const std::string& name) { return Store()->GetItemCount(Store()->GetItemIdByName(name)); }
  // Returns a reference into the list behind GetAllRecipes, so that list has to outlive the
  // caller's use. An unknown product records a failure and yields an empty recipe, which gives
  // callers something to bind to.
  static const CraftingRecipe& Recipe(const std::string& product) {
    for (const auto& recipe : CraftingManager::Instance()->GetAllRecipes())
      if (recipe.finishedItemName == product) return recipe;
    static CraftingRecipe none;
    ADD_FAILURE() << "no recipe for " << product;
    return none;
  }
  static std::string Messages() { return game::Information::Instance()->GetAllMessages(); }
};

TEST_F(CraftingManagerTest, CookingNeedsTheCampfireForSixtySeconds) {
  Give("生肉", 2);
  CraftingManager* crafting = CraftingManager::Instance();
  const CraftingRecipe& roast = Recipe("烤肉");
  std::string reason;
  // Two pieces of raw meat are already held, so the fire alone is what refuses.
  EXPECT_FALSE(crafting->CanDisplayRecipe(roast, reason));
  EXPECT_EQ(reason, "需要先使用营火才能进行烹饪");
  EXPECT_FALSE(crafting->Craft(roast));
  EXPECT_EQ(Count("生肉"), 2);

  crafting->EnableCooking();
  EXPECT_TRUE(crafting->Craft(roast));
  EXPECT_EQ(Count("生肉"), 1);
  EXPECT_EQ(Count("烤肉"), 1);
  EXPECT_NE(Messages().find("成功制作 烤肉 x1"), std::string::npos);

  // The fire burns on frame time only; a pause holds it.
  engine::Time::SetTimeScale(0);
  // These 120 one-second frames are twice the burning time, yet at time scale 0 they must use up
  // none of it.
  for (int i = 0; i < 120; ++i) engine::Engine::Frame(1);
  EXPECT_TRUE(crafting->IsCookingEnabled());
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 59; ++i) engine::Engine::Frame(1);
  EXPECT_TRUE(crafting->IsCookingEnabled());
  // The total becomes 59 + 1.01 = 60.01 seconds; the extra hundredth keeps float rounding from
  // deciding the result.
  engine::Engine::Frame(1.01f);
  EXPECT_FALSE(crafting->IsCookingEnabled());
  EXPECT_FALSE(crafting->CanDisplayRecipe(roast, reason));
}

TEST_F(CraftingManagerTest, PlainCraftingNeedsEveryMaterialAndRoom) {
  CraftingManager* crafting = CraftingManager::Instance();
  const CraftingRecipe& fire = Recipe("营火");  // 木材 x2, 树枝 x3, 燧石 x1
  Give("木材", 2);
  Give("树枝", 1);
  Give("燧石", 1);
  std::string reason;
  EXPECT_FALSE(crafting->CanCraft(fire, reason));
  // The message names the shortfall, not the requirement: 3 needed less 1 held is 2.
  EXPECT_EQ(reason, "缺少材料：树枝 x2");
  EXPECT_FALSE(crafting->Craft(fire));
  EXPECT_EQ(Count("木材"), 2);
  EXPECT_EQ(Count("树枝"), 1);

  // A full backpack refuses before anything is taken, even though the recipe is listed.
  Give("树枝", 2);
  // With 2 + 3 + 1 = 6 materials held and 99 places, this adds 93 stones.
  Give("石块", ItemStorage::MAX_BACKPACK_CAPACITY - Store()->GetTotalItemCount());
  EXPECT_TRUE(crafting->CanDisplayRecipe(fire, reason));
  // The six places the materials would free are not counted in advance: one free place must exist
  // before crafting.
  EXPECT_FALSE(crafting->CanCraft(fire, reason));
  EXPECT_EQ(reason, "背包空间不足，无法制作");
  EXPECT_FALSE(crafting->Craft(fire));
  EXPECT_EQ(Count("木材"), 2);
  EXPECT_EQ(Count("树枝"), 3);
  EXPECT_EQ(Count("燧石"), 1);
  EXPECT_EQ(Count("营火"), 0);

  Store()->RemoveItem(Store()->GetItemIdByName("石块"), 1);
  EXPECT_TRUE(crafting->Craft(fire));
  EXPECT_EQ(Count("营火"), 1);
  EXPECT_EQ(Count("木材") + Count("树枝") + Count("燧石"), 0);
}

TEST_F(CraftingManagerTest, BadRowsAreSkipped) {
  // Each of the first four rows breaks one rule: too few quantities, unknown product, empty
  // material name, unknown material. The third has two quantities, so it passes the length check
  // and fails on the name.
  engine::Resources::SetOverride("SynthesisTable", R"([
    {"MethodOfProduction": "制作", "FinishedProduct": "麻绳", "Recipe": "[藤蔓,树枝]", "RequiredQuantity": [3]},
    {"MethodOfProduction": "制作", "FinishedProduct": "不存在", "Recipe": "[藤蔓]", "RequiredQuantity": [1]},
    {"MethodOfProduction": "制作", "FinishedProduct": "麻绳", "Recipe": "[藤蔓, ]", "RequiredQuantity": [1, 1]},
    {"MethodOfProduction": "制作", "FinishedProduct": "麻绳", "Recipe": "[藤蔓,无名]", "RequiredQuantity": [1, 1]},
    {"MethodOfProduction": "制作", "FinishedProduct": "铁锭", "Recipe": "[[铁矿石, 煤炭, 铁矿石]]", "RequiredQuantity": [1, 1, 4]}
  ])");
  // Capturing starts before the manager is first asked for, because the rows are reported while
  // they load.
  engine::LogCapture log;
  const auto& recipes = CraftingManager::Instance()->GetAllRecipes();
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(recipes[0].finishedItemName, "铁锭");
  // A material named twice keeps its place and the later quantity.
  ASSERT_EQ(recipes[0].requiredMaterials.size(), 2u);
  EXPECT_EQ(recipes[0].requiredMaterials[0], std::make_pair(Store()->GetItemIdByName("铁矿石"), 4));
  // The display list keeps all three entries as written, while the required list merges the
  // repeated ore.
  EXPECT_EQ(recipes[0].materialDisplayList.size(), 3u);
  EXPECT_TRUE(log.Contains("配方 麻绳 错误：材料数量(2) 与数量数组长度(1)不一致！跳过此配方。"));
  EXPECT_TRUE(log.Contains("配方 麻绳 中第2个材料名称为空，跳过此配方。"));
  EXPECT_TRUE(log.Contains("未找到材料 无名 的物品ID，跳过配方 麻绳"));
  EXPECT_TRUE(log.Contains("未找到成品 不存在 的物品ID，跳过配方"));
}

}  // namespace
