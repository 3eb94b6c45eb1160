#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/Text.h"
#include "game/backpack/ItemStorage.h"

namespace game {

class CraftingUIManager;

// The backpack page's list of item buttons ("ItemButton_{id}_{name}", one per owned stack in
// the backpack's order) and its information panel for the item tapped last. Lives with the page.
class BackpackUIManager : public engine::Component {
 public:
  engine::Prefab itemButtonTemplate;
  engine::Ref<engine::GameObject> buttonParent;
  std::string nameTextComponentName = "NameText";
  std::string quantityTextComponentName = "QuantityText";
  std::vector<engine::Ref<engine::GameObject>> spawnedButtons;
  engine::Ref<engine::GameObject> backpackInformationPanel;
  engine::Ref<engine::Text> itemNameText, itemInformationText, itemEffectText;
  bool enableDebugLog = true;
  engine::Ref<CraftingUIManager> craftingUIManager;

  void RefreshBackpackUI();
  void ForceRefresh() { RefreshBackpackUI(); }
  void OnItemButtonClick(int itemId);
  void ShowItemInfo(const ItemStorage::ItemInfo& itemInfo);
  // The effect line of a food that gives stamina or hunger: those two first ("体力+5 饥饿值+8"),
  // then every other change eating it makes, in the order eating applies them.
  static std::string FoodEffectText(const ItemStorage::ItemData& food);
  void HideItemInfoPanel();
  void ClearAllItemButtons();
  void CreateItemButton(const ItemStorage::ItemInfo& itemInfo, int index);
  bool SetButtonText(engine::GameObject* buttonObj, const std::string& itemName, int quantity);

  // A label under target: the named one (direct child first, then anywhere below), then the
  // fallback name, then the first label at all (inactive objects included).
  static engine::Text* FindTextComponent(engine::GameObject* target, const std::string& specificName,
                                         const std::string& fallbackName);
  // The first child of that name carrying a label, depth first.
  static engine::Text* FindComponentInChildrenRecursive(engine::GameObject* parent, const std::string& childName);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine RefreshNextFrame();
};

}  // namespace game
