/*
 * Turns the stacks held by ItemStorage into clickable buttons and fills an information panel for
 * the one that was clicked. A refresh destroys the buttons of the previous one and clones new ones
 * from the template, so a button carries nothing but the item id its click handler captured. A
 * click looks the stack up again by that id, shows it in the panel and hands the id to
 * BackpackButton as the selection. spawnedButtons ties these steps together: creating a button
 * appends to it, clearing destroys its objects and empties it. The template and the parent must be
 * assigned before a refresh can build anything.
 */
#include "game/backpack/BackpackUIManager.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/backpack/BackpackButton.h"
#include "game/backpack/CraftingUIManager.h"

namespace game {

namespace {

engine::Text* FirstLabel(engine::GameObject* target) {
  return target ? target->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

// The crafting page is looked up before the checks, so that reference is filled in even when a
// missing template or parent ends the method early.
void BackpackUIManager::Start() {
  craftingUIManager = engine::SceneManager::FindObjectOfType<CraftingUIManager>(true);
  if (!itemButtonTemplate) {
    engine::Log::Error("物品按钮模板未赋值！");
    return;
  }
  if (!buttonParent) {
    engine::Log::Error("按钮父容器未赋值！");
    return;
  }
  StartRoutine(RefreshNextFrame());
}

// The list is built one frame after Start, not within it. Until then spawnedButtons stays empty
// unless something else asks for a refresh.
engine::Routine BackpackUIManager::RefreshNextFrame() {
  co_await engine::NextFrame{};
  RefreshBackpackUI();
}

// The click handlers capture this, so the buttons must not outlive the manager.
void BackpackUIManager::OnDestroy() { ClearAllItemButtons(); }

// Rebuilds the whole list instead of patching it. The three checks stand before the clearing, so a
// refresh that cannot build leaves the old buttons in place, while an empty backpack passes them
// and ends with no buttons.
void BackpackUIManager::RefreshBackpackUI() {
  if (enableDebugLog) engine::Log::Info("=== 开始刷新背包UI ===");
  engine::Log::Info("=== RefreshBackpackUI 被调用 ===");
  ItemStorage* storage = ItemStorage::Existing() ? ItemStorage::Existing() : ItemStorage::Instance();
  if (!storage) {
    engine::Log::Error("ItemStorage.Instance 为 null，无法刷新背包！");
    return;
  }
  if (!itemButtonTemplate) {
    engine::Log::Error("物品按钮模板未赋值！");
    return;
  }
  if (!buttonParent) {
    engine::Log::Error("buttonParent 未赋值！");
    return;
  }
  ClearAllItemButtons();
  ItemStorage::ItemList stacks = storage->GetAllItems();
  int total = storage->GetTotalItemCount();
  engine::Log::Info("背包物品种类数: " + std::to_string(stacks.size()) + ", 总物品个数: " + std::to_string(total));
  if (stacks.empty()) {
    engine::Log::Info("背包为空，未生成任何按钮");
    // No stacks should mean a total of 0. A positive total shows that the two storage queries
    // disagree.
    if (total > 0) engine::Log::Error("警告：总物品个数>0，但物品种类为0，说明 GetAllItems 返回的数据异常！");
    return;
  }
  int index = 0;
  for (const auto& [id, stack] : stacks) {
    // A null entry uses up no index, so the logged numbers stay consecutive: a stack, a null and a
    // stack are logged as 0 and 1.
    if (!stack) continue;
    if (enableDebugLog)
      engine::Log::Info("生成按钮 " + std::to_string(index) + ": " + stack->data.ItemName + " x" +
                        std::to_string(stack->quantity));
    CreateItemButton(*stack, index++);
  }
  if (enableDebugLog)
    engine::Log::Info("=== 背包UI刷新完成，共生成 " + std::to_string(spawnedButtons.size()) + " 个按钮 ===");
}

void BackpackUIManager::ClearAllItemButtons() {
  int count = 0;
  // A reference that no longer gives an object is passed over and not counted, so the logged count
  // can be lower than the size of the list.
  for (auto& button : spawnedButtons)
    if (engine::GameObject* object = button.get()) {
      engine::Destroy(object);
      ++count;
    }
  spawnedButtons.clear();
  if (enableDebugLog) engine::Log::Info("清除 " + std::to_string(count) + " 个按钮");
}

// Only a finished button enters spawnedButtons. A clone without a Button component is destroyed
// right here, because ClearAllItemButtons would not know about it.
void BackpackUIManager::CreateItemButton(const ItemStorage::ItemInfo& itemInfo, int index) {
  (void)index;
  engine::GameObject* clone = engine::Instantiate(itemButtonTemplate, buttonParent.get());
  if (!clone) return;
  clone->name = "ItemButton_" + std::to_string(itemInfo.data.ID) + "_" + itemInfo.data.ItemName;
  auto* button = clone->GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("物品按钮 " + clone->name + " 上没有 Button 组件！");
    engine::Destroy(clone);
    return;
  }
  // A label that could not be set is only logged; the button still gets its handler and can be
  // clicked.
  if (!SetButtonText(clone, itemInfo.data.ItemName, itemInfo.quantity))
    engine::Log::Warning("设置按钮文本失败：" + clone->name);
  // The handler keeps a copy of the id and no reference to itemInfo, which may be gone by the time
  // of the click.
  const int itemId = itemInfo.data.ID;
  button->RemoveAllListeners();
  button->AddListener([this, itemId] { OnItemButtonClick(itemId); }, this);
  spawnedButtons.emplace_back(clone);
  if (enableDebugLog) engine::Log::Info("按钮创建成功: " + clone->name);
}

// Returns true when at least one label was written. Without a name label, a Text on the button
// itself takes both values in one line, such as "木材 x3", and the quantity label is not looked for.
bool BackpackUIManager::SetButtonText(engine::GameObject* buttonObj, const std::string& itemName, int quantity) {
  if (!buttonObj) return false;
  bool result = false;
  engine::Text* nameLabel = FindTextComponent(buttonObj, nameTextComponentName, "Name");
  if (nameLabel) {
    nameLabel->SetText(itemName);
    result = true;
  } else {
    engine::Log::Warning("按钮 " + buttonObj->name + " 缺少名称文本组件");
    if (auto* own = buttonObj->GetComponent<engine::Text>()) {
      own->SetText(itemName + " x" + std::to_string(quantity));
      return true;
    }
  }
  engine::Text* quantityLabel = FindTextComponent(buttonObj, quantityTextComponentName, "Quantity");
  // Both searches end in the first label found, so a button with a single label yields the same
  // one twice. The comparison keeps the quantity from overwriting the name.
  if (quantityLabel && quantityLabel != nameLabel) {
    quantityLabel->SetText(ItemStorage::QuantityText(quantity));
    return true;
  }
  return result;
}

engine::Text* BackpackUIManager::FindTextComponent(engine::GameObject* target, const std::string& specificName,
                                                   const std::string& fallbackName) {
  if (!target) return nullptr;
  // One name is searched at every depth before the next is tried, so a deeply nested "NameText"
  // wins over a direct child called "Name". An empty name is skipped.
  for (const std::string* name : {&specificName, &fallbackName}) {
    if (name->empty()) continue;
    if (engine::GameObject* child = target->FindChild(*name))
      if (auto* label = child->GetComponent<engine::Text>()) return label;
    if (auto* label = FindComponentInChildrenRecursive(target, *name)) return label;
  }
  // Because of this last resort, a non-null result does not prove that a label of the wanted name
  // exists.
  return FirstLabel(target);
}

engine::Text* BackpackUIManager::FindComponentInChildrenRecursive(engine::GameObject* parent,
                                                                  const std::string& childName) {
  if (!parent) return nullptr;
  for (const auto& child : parent->children()) {
    if (child->IsDestroyed()) continue;
    // A child with the right name but no Text does not end the search: it goes on below that child
    // and then through its siblings.
    if (child->name == childName)
      if (auto* label = child->GetComponent<engine::Text>()) return label;
    if (auto* label = FindComponentInChildrenRecursive(child.get(), childName)) return label;
  }
  return nullptr;
}

void BackpackUIManager::OnItemButtonClick(int itemId) {
  ItemStorage* storage = ItemStorage::Instance();
  const ItemStorage::ItemInfo* stack = nullptr;
  // The list has to stay in scope for the whole method, since stack points at one of its entries.
  ItemStorage::ItemList stacks = storage->GetAllItems();
  for (const auto& [id, info] : stacks)
    if (id == itemId && info) stack = info.get();
  // The item may have been used up since the buttons were built. The refresh then brings the list
  // up to date, and the panel and the selection stay as they were.
  if (!stack) {
    engine::Log::Warning("物品ID " + std::to_string(itemId) + " 已不存在！");
    RefreshBackpackUI();
    return;
  }
  const ItemStorage::ItemData& d = stack->data;
  engine::Log::Info("点击物品：" + d.ItemName + "\n" + "ID：" + std::to_string(d.ID) + "\n" + "分类：" +
                    d.ItemCategories + "\n描述：" + d.ItemDescription + "\n效果：" + d.ItemEffect + "\n" + "数量：" +
                    std::to_string(stack->quantity));
  ShowItemInfo(*stack);
  if (auto* buttons = engine::SceneManager::FindObjectOfType<BackpackButton>(true))
    buttons->SetSelectedItemId(itemId);
  else
    engine::Log::Warning("未找到BackpackButton组件！");
}

// The crafting detail panel is hidden first, even if this page's own panel turns out to be
// missing. The labels are filled before the panel is activated, so it does not appear with the
// previous item's text.
void BackpackUIManager::ShowItemInfo(const ItemStorage::ItemInfo& itemInfo) {
  if (CraftingUIManager* crafting = craftingUIManager.get()) crafting->HideDetailPanel();
  engine::GameObject* panel = backpackInformationPanel.get();
  if (!panel) {
    engine::Log::Warning("背包信息面板引用为空！");
    return;
  }
  const ItemStorage::ItemData& d = itemInfo.data;
  if (engine::Text* name = itemNameText.get())
    name->SetText(d.ItemName);
  else
    engine::Log::Warning("itemNameText引用为空");
  if (engine::Text* info = itemInformationText.get())
    info->SetText(d.ItemDescription.empty() ? "暂无描述" : d.ItemDescription);
  if (engine::Text* effect = itemEffectText.get()) {
    // Only an item that gives stamina or hunger gets a composed line. One with nothing but an
    // attack bonus shows the ItemEffect text of its record.
    if (d.FoodVit > 0 || d.FoodRes > 0) {
      effect->SetText(FoodEffectText(d));
    } else {
      effect->SetText(d.ItemEffect.empty() ? "暂无效果" : d.ItemEffect);
    }
  }
  panel->SetActive(true);
  if (enableDebugLog) engine::Log::Info("显示物品信息面板：" + d.ItemName);
}

std::string BackpackUIManager::FoodEffectText(const ItemStorage::ItemData& d) {
  std::string text;
  auto add = [&text](const std::string& part) {
    if (!text.empty()) text += ' ';
    text += part;
  };
  if (d.FoodVit > 0) add("体力+" + std::to_string(d.FoodVit));
  if (d.FoodRes > 0) add("饥饿值+" + std::to_string(d.FoodRes));
  // A value below 1 in size is a share of the meter or stat, else a number of points.
  auto amount = [](float value) {
    // 0.25 becomes "+25%", while 12.7 is cut to 12 and becomes "+12". Exactly 1 or -1 counts as
    // points.
    return std::fabs(value) < 1 ? engine::FormatSigned(value * 100) + "%" : engine::FormatSigned(std::trunc(value));
  };
  if (d.FoodHp > 0 && d.FoodHp != 1) add("生命" + amount(d.FoodHp));
  if (d.FoodVit < 0) add("体力" + engine::FormatSigned(d.FoodVit));
  if (d.FoodRes < 0) add("饥饿值" + engine::FormatSigned(d.FoodRes));
  if (d.FoodMny != 0) add("精神力" + engine::FormatSigned(d.FoodMny));
  if (d.FoodSan != 0) add("精神值" + engine::FormatSigned(d.FoodSan));
  if (d.FoodAtk != 0) add("攻击" + amount(d.FoodAtk));
  if (d.FoodDef != 0) add("防御" + amount(d.FoodDef));
  if (d.FoodSpd != 0) add("速度" + amount(d.FoodSpd));
  // Gradual recovery needs both a duration and an interval. With 2, 30 and a FoodReplyVit of 5 the
  // part reads "2小时内每30分钟体力+5"; when all three recovery values are 0 nothing is added.
  if (d.FoodDuration > 0 && d.FoodInterval > 0) {
    std::string over;
    auto restore = [&over](const char* meter, int value) {
      if (value == 0) return;
      if (!over.empty()) over += "、";
      over += meter + engine::FormatSigned(value);
    };
    restore("体力", d.FoodReplyVit);
    restore("精神力", d.FoodReplyMny);
    restore("精神值", d.FoodReplySan);
    if (!over.empty())
      add(std::to_string(d.FoodDuration) + "小时内每" + std::to_string(d.FoodInterval) + "分钟" + over);
  }
  // Either the id or the name is enough for a match.
  if (d.ID == BackpackButton::BREAD_ID || d.ItemName == "飘零蒲公英面包") add(BackpackButton::kBreadEffect);
  else if (d.ID == BackpackButton::TEA_ID || d.ItemName == "刹那永恒茶") add(BackpackButton::kTeaEffect);
  return text;
}

// Hides the panel only; the label texts and the selection in BackpackButton are not touched.
void BackpackUIManager::HideItemInfoPanel() {
  if (engine::GameObject* panel = backpackInformationPanel.get()) panel->SetActive(false);
}

}  // namespace game
