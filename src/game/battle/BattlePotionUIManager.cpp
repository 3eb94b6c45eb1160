/*
 * Wires the battle's potion buttons and redraws their state every frame from the inventory and
 * from BattleManager's hasUsedPotionThisTurn, which is read here but not set. Opening the panel
 * rebuilds the list; clicking an entry stores a copy in selectedPotion and fills the detail panel.
 * The use button hands that copy to BattleManager::UsePotion, and after a refusal
 * PotionWastedReason supplies the explanation. ClosePanel ends the cycle by hiding both panels and
 * clearing the choice.
 */
#include "game/battle/BattlePotionUIManager.h"

#include <vector>

#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/backpack/BackpackUIManager.h"
#include "game/battle/BattleManager.h"
#include "game/core/Information.h"

namespace game {

namespace {

void Tell(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

// Null and zero-quantity stacks do not count. The main button's refresh reaches this scan on each
// frame unless a potion was already used this turn.
bool HasAnyPotion() {
  for (const auto& [id, stack] : ItemStorage::Instance()->GetAllItems())
    if (stack && stack->quantity > 0 && stack->data.ItemCategories == "药物") return true;
  return false;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void BattlePotionUIManager::Start() {
  battleManager = engine::SceneManager::FindObjectOfType<BattleManager>(true);
  if (!battleManager) {
    engine::Log::Error("BattlePotionUIManager: 未找到 BattleManager！");
    // Returns before any listener is added, so without a battle controller the buttons get no
    // action from here.
    SetEnabled(false);
    return;
  }
  SetShown(potionPanel, false);
  SetShown(detailPanel, false);
  if (engine::Button* main = potionMainButton.get()) main->AddListener([this] { TogglePotionPanel(); }, this);
  if (engine::Button* use = useButton.get()) use->AddListener([this] { OnUseButtonClicked(); }, this);
  RefreshMainButton();
}

// Polling picks up changes made elsewhere, such as the battle's potion flag or the inventory,
// without either having to notify the panel.
void BattlePotionUIManager::Update() {
  RefreshMainButton();
  RefreshUseButton();
  // The back key closes the panel, the topmost thing of the battle screen.
  if (isPanelOpen && engine::Input::GetKeyDown(engine::Key::Escape)) ClosePanel();
}

std::string BattlePotionUIManager::ClosedReason() const {
  const BattleManager* battle = battleManager.get();
  // Tested first, so this is the reason shown when the last potion was also the one used this
  // turn.
  if (battle && battle->hasUsedPotionThisTurn) return "本回合已用";
  if (!HasAnyPotion()) return "没有药剂";
  return {};
}

namespace {

// A button that is on, or off with its label saying why ("药剂（本回合已用）").
void ShowButtonState(engine::Button* button, const char* label, const std::string& offReason) {
  if (!button) return;
  // An empty reason means on. State and label are written only when they differ, because this runs
  // for both buttons every frame.
  if (button->interactable() != offReason.empty()) button->SetInteractable(offReason.empty());
  std::string shown = label;
  if (!offReason.empty()) shown += "（" + offReason + "）";
  engine::Text* text = button->gameObject()->GetComponentInChildren<engine::Text>(true);
  if (text && text->text() != shown) text->SetText(shown);
}

}  // namespace

void BattlePotionUIManager::RefreshMainButton() { ShowButtonState(potionMainButton.get(), kMainLabel, ClosedReason()); }

void BattlePotionUIManager::RefreshUseButton() {
  const BattleManager* battle = battleManager.get();
  // With no potion chosen the reason is empty and the button stays on; OnUseButtonClicked then
  // asks the player to choose one.
  ShowButtonState(useButton.get(), kUseLabel,
                  battle && selectedPotion ? battle->PotionWastedReason(*selectedPotion) : std::string());
}

void BattlePotionUIManager::TogglePotionPanel() {
  BattleManager* battle = battleManager.get();
  // The refusals go to the battle log too, the log the player reads during a battle.
  if (battle && battle->hasUsedPotionThisTurn) {
    Tell("本回合已经使用过药剂，无法再次打开！");
    battle->AddBattleInfo("本回合已经使用过药剂，无法再次打开！");
    return;
  }
  // Checked only on the way to opening, so a panel that is already open can still be closed once
  // the potions are gone.
  if (!isPanelOpen && !HasAnyPotion()) {
    Tell("背包里没有药剂！");
    if (battle) battle->AddBattleInfo("背包里没有药剂！");
    RefreshMainButton();
    return;
  }
  isPanelOpen = !isPanelOpen;
  SetShown(potionPanel, isPanelOpen);
  if (isPanelOpen) {
    RefreshPotionList();
    SetShown(detailPanel, false);
  }
}

void BattlePotionUIManager::RefreshPotionList() {
  // The old entries go first; otherwise each opening would add the same potions again.
  if (engine::GameObject* parent = potionButtonParent.get()) engine::DestroyChildren(parent);
  for (const auto& [id, stack] : ItemStorage::Instance()->GetAllItems())
    if (stack && stack->data.ItemCategories == "药物") CreatePotionButton(stack->data, stack->quantity);
}

void BattlePotionUIManager::CreatePotionButton(const ItemStorage::ItemData& potionData, int quantity) {
  engine::GameObject* parent = potionButtonParent.get();
  // Without a parent or a template no entry is made. A missing text child further down only logs a
  // warning, and the entry can still be clicked.
  if (!parent || !potionButtonTemplate) return;
  engine::GameObject* entry = engine::Instantiate(potionButtonTemplate, parent);
  if (!entry) return;
  entry->name = "PotionButton_" + std::to_string(potionData.ID) + "_" + potionData.ItemName;
  engine::GameObject* nameObject = entry->FindDescendant("NameText");
  engine::Text* name = nameObject ? nameObject->GetComponent<engine::Text>() : nullptr;
  if (name)
    name->SetText(potionData.ItemName);
  else
    engine::Log::Warning("按钮 " + entry->name + " 缺少 NameText 组件");
  engine::GameObject* quantityObject = entry->FindDescendant("QuantityText");
  engine::Text* count = quantityObject ? quantityObject->GetComponent<engine::Text>() : nullptr;
  if (count)
    count->SetText(ItemStorage::QuantityText(quantity));
  else
    engine::Log::Warning("按钮 " + entry->name + " 缺少 QuantityText 组件");
  if (auto* button = entry->GetComponent<engine::Button>()) {
    // The listener captures its own copy, because potionData refers to the caller's data and the
    // click comes long after this call has returned.
    ItemStorage::ItemData data = potionData;
    button->AddListener([this, data] { OnPotionButtonClicked(data); }, this);
  }
}

void BattlePotionUIManager::OnPotionButtonClicked(const ItemStorage::ItemData& potionData) {
  selectedPotion = potionData;
  if (engine::Text* name = detailNameText.get()) name->SetText(potionData.ItemName);
  if (engine::Text* effect = detailEffectText.get()) effect->SetText(GetPotionEffectDescription(potionData));
  SetShown(detailPanel, true);
}

std::string BattlePotionUIManager::GetPotionEffectDescription(const ItemStorage::ItemData& data) {
  // The item's own text wins, except for the marker 材料, which falls through to a text built from
  // the values.
  if (!data.ItemEffect.empty() && data.ItemEffect != "材料") return data.ItemEffect;
  std::vector<std::string> lines;
  // A value below 1 is a share of health and anything from 1 up is points: 0.3 reads as 30%, 50 as
  // 50 points, and exactly 1 as one point.
  if (data.FoodHp > 0)
    lines.push_back(data.FoodHp < 1 ? "回复 " + engine::FormatF0(data.FoodHp * 100) + "% 生命"
                                    : "回复 " + engine::FloatToString(data.FoodHp) + " 点生命");
  if (data.FoodVit != 0) lines.push_back("体力 " + engine::FormatSigned(data.FoodVit));
  if (data.FoodMny != 0) lines.push_back("精神力 " + engine::FormatSigned(data.FoodMny));
  if (data.FoodSan != 0) lines.push_back("精神值 " + engine::FormatSigned(data.FoodSan));
  // These three are fractions, so 0.2 reads as +20%; the three turns are fixed text.
  if (data.FoodAtk != 0) lines.push_back("攻击 +" + engine::FormatF0(data.FoodAtk * 100) + "%（3回合）");
  if (data.FoodDef != 0) lines.push_back("防御 +" + engine::FormatF0(data.FoodDef * 100) + "%（3回合）");
  if (data.FoodSpd != 0) lines.push_back("速度 +" + engine::FormatF0(data.FoodSpd * 100) + "%（3回合）");
  if (data.OtherValues > 0) {
    // OtherValues only decides whether a line appears. The wording and its numbers are fixed per
    // item id, so changing the value does not change the text.
    switch (data.ID) {
      case 90129:
        lines.push_back("清除3层中毒");
        break;
      case 90133:
        lines.push_back("清除2层冰冻");
        break;
      case 90142:
        lines.push_back("清除2层灼烧");
        break;
      case 90135:
        lines.push_back("随机清除一种负面状态");
        break;
      default:
        break;
    }
  }
  if (lines.empty()) return "无效果";
  std::string text;
  // The line break goes in front of every line but the first, so the text does not end with one.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void BattlePotionUIManager::OnUseButtonClicked() {
  if (!selectedPotion) {
    Tell("请先选择一个药剂！");
    return;
  }
  BattleManager* battle = battleManager.get();
  if (!battle) return;
  // Checked again here because the panel may have been open since before this turn's potion was
  // used.
  if (battle->hasUsedPotionThisTurn) {
    Tell("本回合已经使用过药剂，无法再使用！");
    ClosePanel();
    return;
  }
  if (battle->UsePotion(*selectedPotion)) {
    // This clears selectedPotion, so nothing after it in this branch may read the choice. The
    // backpack list is then redrawn if one exists.
    ClosePanel();
    if (auto* list = engine::SceneManager::FindObjectOfType<BackpackUIManager>(true)) list->RefreshBackpackUI();
  } else if (const std::string wasted = battle->PotionWastedReason(*selectedPotion); !wasted.empty()) {
    // The panel stays open after a refusal, so another potion can be chosen. An empty reason falls
    // through to the general message.
    Tell(BattleManager::WastedPotionLine(wasted, selectedPotion->ItemName));
    RefreshUseButton();
  } else {
    Tell("使用药剂失败，可能数量不足或条件不满足。");
  }
}

void BattlePotionUIManager::ClosePanel() {
  // The flag is cleared together with the panels, so the next toggle opens instead of closing.
  // Dropping the choice makes the use button ask for a new one.
  isPanelOpen = false;
  SetShown(potionPanel, false);
  SetShown(detailPanel, false);
  selectedPotion.reset();
}

void BattlePotionUIManager::DisableMainButton() {
  if (engine::Button* main = potionMainButton.get()) main->SetInteractable(false);
  engine::GameObject* panel = potionPanel.get();
  // A panel still showing is closed as well, which also drops the chosen potion.
  if (panel && panel->activeSelf()) ClosePanel();
  RefreshMainButton();
}

// On again for the new turn, unless no potion is left to open the list for.
void BattlePotionUIManager::OnTurnStart() { RefreshMainButton(); }

}  // namespace game
