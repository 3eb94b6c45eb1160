/*
 * Puts a configured list of items into the backpack when the component starts, unless hasGiven
 * says it was already done. Each entry is checked and added by itself, so a refused one does not
 * hold up the rest. Open lists are refreshed once at the end, and only if something was added.
 */
#include "game/backpack/InitialItemGiver.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/backpack/BackpackUIManager.h"
#include "game/backpack/CraftingUIManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/Information.h"

namespace game {

std::vector<InitialItemGiver::ItemEntry> InitialItemGiver::DefaultStartingItems() {
  return {{90125, 1}, {90002, 3}, {90023, 2}, {90010, 2}, {90126, 1}};
}

void InitialItemGiver::Start() {
  if (giveOnStart && !hasGiven) {
    GiveStartingItems();
    // Set whatever the outcome of the single entries, so refused items are not tried again at a
    // later start.
    hasGiven = true;
  } else if (hasGiven) {
    engine::Log::Info("[InitialItemGiver] 初始物品已发放过，跳过本次给予。");
  }
}

// Only clears the flag; items are handed out when Start next runs with giveOnStart set.
void InitialItemGiver::ResetGiveFlag() {
  hasGiven = false;
  engine::Log::Info("[InitialItemGiver] 重置发放标记，下次启动时仍会发放初始物品。");
}

void InitialItemGiver::GiveStartingItems() {
  if (startingItems.empty()) {
    engine::Log::Warning("[InitialItemGiver] 初始物品列表为空，未发放任何物品。");
    return;
  }
  ItemStorage* storage = ItemStorage::Instance();
  bool anyGiven = false;
  for (const ItemEntry& entry : startingItems) {
    if (entry.quantity <= 0) {
      engine::Log::Warning("[InitialItemGiver] 物品ID " + std::to_string(entry.itemId) + " 数量为0，跳过。");
      continue;
    }
    // The record supplies the name for the messages and is what AddItem takes, so an unknown id
    // ends this entry here.
    auto record = storage->GetItemDataById(entry.itemId);
    if (!record) {
      engine::Log::Error("[InitialItemGiver] 未找到ID为 " + std::to_string(entry.itemId) +
                         " 的物品！请检查Item.json配置。");
      continue;
    }
    // All of the entry or none of it.
    if (!storage->CanAddItem(entry.itemId, entry.quantity) ||
        storage->AddItem(record, entry.quantity) < entry.quantity) {
      engine::Log::Warning("[InitialItemGiver] 添加物品失败：" + record->ItemName + " x" +
                           std::to_string(entry.quantity) + "，请检查背包容量或单物品上限。");
      continue;
    }
    std::string line = record->ItemName + " x" + std::to_string(entry.quantity);
    engine::Log::Info("[InitialItemGiver] 获得 " + line);
    single<Information>::Instance()->ShowInformation("获得 " + line);
    anyGiven = true;
  }
  if (anyGiven && refreshUIs) RefreshGameUI();
}

void InitialItemGiver::RefreshGameUI() {
  if (auto* list = engine::SceneManager::FindObjectOfType<BackpackUIManager>(true)) {
    list->RefreshBackpackUI();
    engine::Log::Info("[InitialItemGiver] 已刷新背包界面");
  }
  // New items can complete a recipe's materials, so the crafting list is refreshed as well.
  if (auto* panel = engine::SceneManager::FindObjectOfType<CraftingUIManager>(true)) {
    panel->RefreshUI();
    engine::Log::Info("[InitialItemGiver] 已刷新制作界面");
  }
}

}  // namespace game
