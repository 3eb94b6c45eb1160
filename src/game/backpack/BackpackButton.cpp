/*
 * Carries out what the player does with the item selected on the backpack page: use it, discard
 * one or all, or leave. The shared state is currentSelectedItemId, an id and not a slot (-1:
 * none), so each action looks the item up in ItemStorage again. UseItem branches on the item's
 * category; food works at once, while usable misc items are recorded for the next battle. Items
 * are removed before their effect is given, so a failed removal gives nothing. RefreshBackpackUI
 * then brings the list, the info panel and the crafting panel up to date.
 */
#include "game/backpack/BackpackButton.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/backpack/BackpackUIManager.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"
#include "game/backpack/CraftingUIManager.h"
#include "game/core/Changes.h"
#include "game/core/Information.h"
#include "game/core/running.h"

namespace game {

namespace {

void Tell(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

const std::string kComma = "，";

// A lasting stat gain of a food: a fraction of the current value when below 1 in size, else the
// value cut to a whole number.
int StatGain(float value, int current) {
  // With a current value of 40, 0.05 gives 2 points and -0.1 takes 4; 3.7 is outside the fraction
  // range and gives 3. A fraction of a stat that stands at 0 gives nothing.
  if (std::fabs(value) < 1) return engine::RoundToInt(value * static_cast<float>(current));
  return static_cast<int>(value);
}

}  // namespace

void BackpackButton::Start() {
  backpackUIManager = engine::SceneManager::FindObjectOfType<BackpackUIManager>(true);
  if (!backpackUIManager) engine::Log::Error("未找到BackpackUIManager组件，请检查场景！");
  itemInfoPanel = engine::SceneManager::Find("BackpackInformation", true);
  if (!itemInfoPanel) engine::Log::Warning("未找到物品信息面板（BackpackInformation），请检查命名！");
}

void BackpackButton::SetSelectedItemId(int itemId) {
  currentSelectedItemId = itemId;
  engine::Log::Info("选中物品ID：" + std::to_string(itemId));
}

// These ids may be used although their record has no attack, defence, speed or health fraction,
// the fields UseMiscItem otherwise asks for.
bool BackpackButton::IsSpecialMiscItem(int itemId) {
  static constexpr int kSpecial[] = {90139, 90140, 90143, 90151, 90155, 90156, 90167, 90169, 90172, 90175,
                                     90177, 90182, 90187, 90196, 90204, 90207, 90213, 90221, 90125};
  return std::find(std::begin(kSpecial), std::end(kSpecial), itemId) != std::end(kSpecial);
}

std::optional<ItemStorage::ItemData> BackpackButton::GetItemDataById(int itemId) {
  return ItemStorage::Instance()->GetItemDataById(itemId);
}

// Food and the campfire fall through to the refresh at the end. The oyster and misc branches
// return early because their methods refresh by themselves, and a refused item returns without a
// refresh since nothing was removed.
void BackpackButton::UseItem() {
  if (currentSelectedItemId == -1) {
    engine::Log::Warning("未选中任何物品，无法使用！");
    return;
  }
  // A player without health uses nothing more: the run is over.
  if (running::EndRunIfFallen()) return;
  ItemStorage* storage = ItemStorage::Instance();
  std::shared_ptr<ItemStorage::ItemInfo> stack;
  for (const auto& [id, info] : storage->GetAllItems())
    if (id == currentSelectedItemId) stack = info;
  // The selection can outlive its item: RefreshBackpackUI hides the info panel when the last one
  // is gone but leaves the id set, so a further use ends up here.
  if (!stack) {
    engine::Log::Warning("物品已不存在，无法使用！");
    RefreshBackpackUI();
    return;
  }
  // A copy, so that the name and the effect values stay readable after RemoveItem has taken the
  // last one.
  const ItemStorage::ItemData record = stack->data;
  const std::string& category = record.ItemCategories;
  if (category == "食物") {
    if (storage->RemoveItem(record.ID, 1) == 1) {
      engine::Log::Info("使用了1个" + record.ItemName + "（食物）");
      UseFoodEffect(record);
      // The run may have ended with this food; the page is then left as it is.
      if (running::EndRunIfFallen()) return;
    }
  } else if (category == "药物") {
    Tell(record.ItemName + " 只能在战斗中使用！");
    return;
  } else if (category == "杂物") {
    if (record.ID == CAMPFIRE_ID) {
      if (storage->RemoveItem(record.ID, 1) == 1) {
        CraftingManager::Instance()->EnableCooking();
        Tell("点燃了营火，现在可以进行烹饪制作了！");
        // The player stays on the page: the panel shows the cooking recipes at once.
        if (auto* panel = engine::SceneManager::FindObjectOfType<CraftingUIManager>(true)) {
          panel->RefreshUI();
          engine::Log::Info("营火使用后已主动刷新制作面板UI");
        }
      }
    } else if (record.ItemName == "牡蛎" || record.ID == OYSTER_ID) {
      OpenOyster(*stack);
      return;
    } else {
      UseMiscItem(record);
      return;
    }
  } else {
    engine::Log::Info(record.ItemName + "类型为" + category + "，暂不支持使用！");
    return;
  }
  RefreshBackpackUI();
}

// Expects the food to be removed already. The order matters: the roll for effect, the immediate
// changes, the two foods with an effect of their own, and last the effect over time, which takes
// the finished message with it.
void BackpackButton::UseFoodEffect(const ItemStorage::ItemData& foodData) {
  running* run = running::Instance();
  if (!run->player) return;
  playerattributes& p = *run->player;
  const std::string& name = foodData.ItemName;

  // A probability of 0 or less means no roll, so the food works every time. With 0.3, a roll of
  // 0.25 passes and 0.8 ends here, with the food used up all the same.
  if (foodData.FoodProbability > 0 && engine::Random::Value() > foodData.FoodProbability) {
    Tell("使用了" + name + "，但似乎没有效果...");
    return;
  }

  // Each part names what the food really changed once the meters' limits had their say: a full
  // meter gains nothing and is left out, and a food that changed nothing says so.
  ChangeList changes;
  // Between 0 and 1 the value is a share of the maximum health, not of the current: 0.25 with a
  // maximum of 200 heals 50. Above 1 it is points, cut to a whole number, so 30.5 heals 30.
  if (foodData.FoodHp > 0 && foodData.FoodHp < 1) {
    const int heal = engine::RoundToInt(foodData.FoodHp * static_cast<float>(p.playermaxhp));
    changes.Add("生命", ChangeIn(p.playerhp, [&] { p.ModifyHp(heal); }),
                "（" + engine::FormatF0(foodData.FoodHp * 100) + "%）");
  } else if (foodData.FoodHp > 1) {
    changes.Add("生命", ChangeIn(p.playerhp, [&] { p.ModifyHp(static_cast<int>(foodData.FoodHp)); }));
  }
  if (foodData.FoodVit != 0) changes.Add("体力", ChangeIn(p.playervit, [&] { p.ModifyVit(foodData.FoodVit); }));
  if (foodData.FoodRes != 0) changes.Add("饥饿值", ChangeIn(p.playerres, [&] { p.ModifyRes(foodData.FoodRes); }));
  if (foodData.FoodMny != 0) changes.Add("精神力", ChangeIn(p.playermny, [&] { p.ModifyMny(foodData.FoodMny); }));
  if (foodData.FoodSan != 0) changes.Add("精神值", ChangeIn(p.playersan, [&] { p.ShiftSan(foodData.FoodSan); }));
  // Lasting stat gains: the message names the points really gained, not the stored fraction.
  struct Stat {
    float value;
    int* field;
    const char* label;
  };
  for (const Stat& stat : {Stat{foodData.FoodAtk, &p.playeratk, "攻击"}, Stat{foodData.FoodDef, &p.playerdef, "防御"},
                           Stat{foodData.FoodSpd, &p.playerspd, "速度"}}) {
    if (stat.value == 0) continue;
    // Worked out from the stat as it stands now, so repeated fractional foods build on each
    // other's gains.
    const int gain = StatGain(stat.value, *stat.field);
    // The sum saturates instead of overflowing and never goes below 0: a defence of 5 with a gain
    // of -8 ends at 0, and the message reports the 5 points really lost.
    changes.Add(stat.label,
                ChangeIn(*stat.field, [&] { *stat.field = std::max(0, engine::SatAdd(*stat.field, gain)); }));
  }
  std::string text = "使用了" + name + (changes.empty() ? "没有任何属性变化。" : kComma + changes.text());

  // Matched by id or by name. The values are set, not added, so a second bread during the effect
  // puts the duration back to 240 instead of making it 480.
  if (foodData.ID == BREAD_ID || name == "飘零蒲公英面包") {
    p.gatherCostReduceDurationMinutes = 240;
    p.gatherCostMultiplier = 0.3f;
    p.exploreCostMultiplier = 0.3f;
    text += std::string(" ") + kBreadEffect + "。";
  } else if (foodData.ID == TEA_ID || name == "刹那永恒茶") {
    // Set in the same way: another tea starts the 720 minutes again.
    p.isHungerLocked = true;
    p.hungerLockRemainingMinutes = 720;
    text += std::string(" ") + kTeaEffect + "。";
  }

  // An effect over time needs a positive duration, a positive interval and at least one value to
  // restore. Then the text is handed to StartFoodDurationEffect instead of being told here.
  if (foodData.FoodDuration > 0 && foodData.FoodInterval > 0 &&
      (foodData.FoodReplyVit != 0 || foodData.FoodReplyMny != 0 || foodData.FoodReplySan != 0))
    run->StartFoodDurationEffect(foodData, text);
  else
    Tell(text);
  run->UpdateUI();
}

// The limit on meat is checked before anything is removed, so a refused oyster stays in the
// backpack. After that the oyster is spent, whatever can be added for it.
void BackpackButton::OpenOyster(const ItemStorage::ItemInfo& oysterInfo) {
  ItemStorage* storage = ItemStorage::Instance();
  auto meat = storage->GetItemDataById(OYSTER_MEAT_ID);
  // The opened oyster's place holds the meat; only a full stack of meat leaves no room for it.
  if (meat && storage->GetItemCount(OYSTER_MEAT_ID) >= ItemStorage::MAX_SINGLE_ITEM_QUANTITY) {
    Tell("牡蛎肉已达携带上限，暂时无法打开牡蛎。");
    return;
  }
  if (storage->RemoveItem(oysterInfo.data.ID, 1) != 1) {
    engine::Log::Warning("打开牡蛎失败！");
    return;
  }
  int meatGained = 0;
  if (meat) {
    meatGained = storage->AddItem(meat, 1);
    if (meatGained > 0) engine::Log::Info("打开牡蛎，获得牡蛎肉 x1");
  } else {
    engine::Log::Warning("未找到牡蛎肉数据！");
  }
  auto pearl = storage->GetItemDataById(PEARL_ID);
  // Rolled even when the table has no pearl record; the pearl does not replace the meat, both can
  // come from one oyster.
  const bool pearlFound = engine::Random::Value() < PEARL_CHANCE;
  if (pearl && pearlFound) {
    if (storage->AddItem(pearl, 1) > 0) {
      engine::Log::Info("打开牡蛎，意外获得了珍珠！");
      Tell("打开牡蛎，意外获得了珍珠！");
    } else {
      Tell("打开牡蛎，发现了一颗珍珠，但背包已满，没能带走。");
    }
  }
  // Told after the pearl's message, so a lucky opening gives two messages.
  Tell(meatGained > 0 ? "打开牡蛎，获得牡蛎肉" : "打开了牡蛎，但没能得到牡蛎肉。");
  RefreshBackpackUI();
}

// Changes no stat itself: one item is taken and its record handed to BattlePreparationManager. An
// item without a usable effect is refused before the removal and is kept.
void BackpackButton::UseMiscItem(const ItemStorage::ItemData& miscData) {
  // Only a fraction counts as an effect here: 0.2 makes the item usable, while a value of 50 alone
  // does not.
  const bool hpFraction = miscData.FoodHp > 0 && miscData.FoodHp < 1;
  if (miscData.FoodAtk == 0 && miscData.FoodDef == 0 && miscData.FoodSpd == 0 && !hpFraction &&
      !IsSpecialMiscItem(miscData.ID)) {
    Tell(miscData.ItemName + " 无法使用。");
    return;
  }
  if (ItemStorage::Instance()->RemoveItem(miscData.ID, 1) != 1) return;
  BattlePreparationManager::RecordPreBattleEffect(miscData);
  Tell("使用了 " + miscData.ItemName + "，效果将在下一次战斗开始时生效。");
  RefreshBackpackUI();
}

// Must run while the selection is still set, since the info panel is hidden only for a selected id
// that the storage no longer has.
void BackpackButton::RefreshBackpackUI() {
  if (BackpackUIManager* list = backpackUIManager.get()) list->RefreshBackpackUI();
  if (currentSelectedItemId != -1 && !ItemStorage::Instance()->HasItem(currentSelectedItemId)) {
    engine::Log::Info("物品ID " + std::to_string(currentSelectedItemId) + " 已被全部清除，隐藏信息面板");
    HideItemInfoPanel();
  }
  RefreshCraftingUI();
}

void BackpackButton::RefreshCraftingUI() {
  if (auto* panel = engine::SceneManager::FindObjectOfType<CraftingUIManager>(true)) panel->RefreshUI();
}

// Looks the panel up by name again when the stored reference no longer gives one, and keeps what
// it finds for the next call.
void BackpackButton::HideItemInfoPanel() {
  if (engine::GameObject* panel = itemInfoPanel.get()) {
    panel->SetActive(false);
    return;
  }
  itemInfoPanel = engine::SceneManager::Find("BackpackInformation", true);
  if (engine::GameObject* panel = itemInfoPanel.get())
    panel->SetActive(false);
  else
    engine::Log::Warning("始终未找到物品信息面板BackpackInformation，请检查面板命名！");
}

void BackpackButton::ClearSelectedItem() {
  currentSelectedItemId = -1;
  HideItemInfoPanel();
}

void BackpackButton::DiscardItem() {
  if (currentSelectedItemId == -1) {
    engine::Log::Warning("未选中任何物品，无法丢弃！");
    return;
  }
  if (ItemStorage::Instance()->RemoveItem(currentSelectedItemId, 1) == 1)
    engine::Log::Info("丢弃了1个物品（ID：" + std::to_string(currentSelectedItemId) + "）");
  RefreshBackpackUI();
}

// Counts the item anew and takes the whole amount, without a question; AskDiscardAll is the way in
// that asks first.
void BackpackButton::DiscardAllItem() {
  if (currentSelectedItemId == -1) {
    engine::Log::Warning("未选中任何物品，无法丢弃全部！");
    return;
  }
  ItemStorage* storage = ItemStorage::Instance();
  int owned = storage->GetItemCount(currentSelectedItemId);
  if (owned == 0) {
    engine::Log::Warning("物品数量为0，无需丢弃！");
    return;
  }
  auto record = storage->GetItemDataById(currentSelectedItemId);
  if (storage->RemoveItem(currentSelectedItemId, owned) == owned) {
    engine::Log::Info("丢弃了" + std::to_string(owned) + "个物品（ID：" + std::to_string(currentSelectedItemId) +
                      "），已全部清除");
    Tell("丢弃了 " + (record ? record->ItemName : std::to_string(currentSelectedItemId)) + " x" +
         std::to_string(owned) + "。");
    // Refresh first, then clear: with the selection already at -1 the refresh would skip its check
    // and leave the info panel open on the discarded item.
    RefreshBackpackUI();
    currentSelectedItemId = -1;
  } else {
    RefreshBackpackUI();
  }
}

// Without a question panel in the scene it discards at once. Otherwise it remembers the id and
// shows the question, and nothing is removed until ConfirmDiscardAll.
void BackpackButton::AskDiscardAll() {
  engine::GameObject* panel = discardAllPanel.get();
  if (!panel) {
    DiscardAllItem();
    return;
  }
  if (currentSelectedItemId == -1) {
    engine::Log::Warning("未选中任何物品，无法丢弃全部！");
    return;
  }
  ItemStorage* storage = ItemStorage::Instance();
  const int owned = storage->GetItemCount(currentSelectedItemId);
  if (owned == 0) {
    engine::Log::Warning("物品数量为0，无需丢弃！");
    return;
  }
  auto record = storage->GetItemDataById(currentSelectedItemId);
  askedDiscardId = currentSelectedItemId;
  if (engine::Text* text = discardAllText.get())
    text->SetText("丢弃全部 " + (record ? record->ItemName : std::to_string(askedDiscardId)) + " x" +
                  std::to_string(owned) + "？\n丢弃的物品无法找回。");
  panel->SetActive(true);
}

void BackpackButton::ConfirmDiscardAll() {
  if (!IsDiscardAllAsked()) return;
  // The answer is about the item the question named, whatever was tapped since.
  currentSelectedItemId = askedDiscardId;
  // Comes after the id is copied, because it resets askedDiscardId to -1. If the question was
  // about item 7 and item 9 was tapped since, 7 is discarded, in the amount owned now.
  CancelDiscardAll();
  DiscardAllItem();
}

void BackpackButton::CancelDiscardAll() {
  askedDiscardId = -1;
  if (engine::GameObject* panel = discardAllPanel.get()) panel->SetActive(false);
}

// Both must hold: a remembered id whose panel was hidden by other means no longer counts as a
// question, so it can't be confirmed.
bool BackpackButton::IsDiscardAllAsked() const {
  const engine::GameObject* panel = discardAllPanel.get();
  return askedDiscardId != -1 && panel && panel->activeSelf();
}

// While the question is open, Escape only answers it with no; a further press leaves the page.
void BackpackButton::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (IsDiscardAllAsked())
    CancelDiscardAll();
  else
    Return();
}

void BackpackButton::Return() { engine::SceneManager::LoadScene("SampleScene"); }

}  // namespace game
