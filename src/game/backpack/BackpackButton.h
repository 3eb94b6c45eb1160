#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "game/backpack/ItemStorage.h"

namespace game {

class BackpackUIManager;

// The actions of the backpack page: the selected item is used by its category (foods eaten at
// once, potions refused outside battle, the campfire lit, the oyster opened, other miscellaneous
// items queued for the next battle) or discarded. Lives with the page; the selection starts empty.
class BackpackButton : public engine::Component {
 public:
  static constexpr int CAMPFIRE_ID = 90125;
  static constexpr int OYSTER_ID = 90069;
  static constexpr int OYSTER_MEAT_ID = 90070;
  static constexpr int PEARL_ID = 90118;
  static constexpr int BREAD_ID = 90161;
  static constexpr int TEA_ID = 90173;
  static constexpr float PEARL_CHANCE = 0.1f;
  // What the bread and the tea do beyond their meters, for as long as it lasts.
  static constexpr const char* kBreadEffect = "采集和探索所需体力、饥饿值减少70%，持续4小时";
  static constexpr const char* kTeaEffect = "12小时内饥饿值不再消耗";

  int currentSelectedItemId = -1;
  engine::Ref<BackpackUIManager> backpackUIManager;
  engine::Ref<engine::GameObject> itemInfoPanel;
  // The question 全部丢弃 asks first, over the page, with its text.
  engine::Ref<engine::GameObject> discardAllPanel;
  engine::Ref<engine::Text> discardAllText;

  void UseItem();
  void DiscardItem();
  void DiscardAllItem();
  // 全部丢弃 asks first, naming the item and the count; the answer throws the stack away or
  // keeps it. Without the question's panel the stack goes at once.
  void AskDiscardAll();
  void ConfirmDiscardAll();
  void CancelDiscardAll();
  bool IsDiscardAllAsked() const;
  void Return();
  void ClearSelectedItem();
  void SetSelectedItemId(int itemId);

  void UseFoodEffect(const ItemStorage::ItemData& foodData);
  void OpenOyster(const ItemStorage::ItemInfo& oysterInfo);
  void UseMiscItem(const ItemStorage::ItemData& miscData);
  static bool IsSpecialMiscItem(int itemId);
  std::optional<ItemStorage::ItemData> GetItemDataById(int itemId);
  void RefreshBackpackUI();
  void HideItemInfoPanel();
  void RefreshCraftingUI();

 protected:
  void Start() override;
  // The back key: the open question first, then the page.
  void Update() override;

 private:
  int askedDiscardId = -1;
};

}  // namespace game
