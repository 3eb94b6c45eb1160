/*
 * Shows the unlocked titles as buttons and lets the player wear the one chosen. A title button
 * fills the information panel and stores selectedTitle_, which the equip button later hands to
 * TitleManager by id. The list is rebuilt from scratch at the start, on the manager's event and
 * after equipping.
 */
#include "game/personal/TitleUIManager.h"

#include <string>
#include <vector>

#include "game/personal/TitleManager.h"

namespace game {

void TitleUIManager::Awake() {
  Instance = this;
  if (engine::GameObject* panel = titleInfoPanel.get()) panel->SetActive(false);
  TitleManager::OnTitleListChanged().Subscribe(this, [this] { RefreshTitleButtonList(); });
}

void TitleUIManager::Start() {
  // The list is built in whichever scene holds it: the personal panel is where titles are worn.
  RefreshTitleButtonList();
  if (engine::Button* equip = equipTitleBtn.get()) equip->AddListener([this] { OnEquipTitleBtnClick(); }, this);
}

void TitleUIManager::RefreshTitleButtonList() {
  engine::GameObject* parent = titleButtonParent.get();
  if (!parent) return;
  // Cleared before the remaining checks, so without a template or a manager the list ends up
  // empty.
  engine::DestroyChildren(parent);
  if (!titleButtonTemplate) return;
  TitleManager* titles = TitleManager::Existing();
  if (!titles) return;
  for (const TitleData& title : titles->GetUnlockedTitles()) {
    engine::GameObject* entry = engine::Instantiate(titleButtonTemplate, parent);
    if (!entry) continue;
    entry->name = "TitleBtn_" + std::to_string(title.ID);
    if (auto* label = entry->GetComponentInChildren<engine::Text>(true)) label->SetText(title.TitleName);
    // The handler captures the title by value, since the vector behind the loop is gone when the
    // click comes.
    if (auto* button = entry->GetComponent<engine::Button>())
      button->AddListener([this, title] { OnTitleButtonClick(title); }, this);
  }
}

void TitleUIManager::OnTitleButtonClick(const TitleData& title) {
  engine::GameObject* panel = titleInfoPanel.get();
  if (!panel) return;
  selectedTitle_ = title;
  panel->SetActive(true);
  if (engine::Text* t = titleNameText.get()) t->SetText(title.TitleName);
  if (engine::Text* t = titleIntroText.get()) t->SetText(title.TitleIntroduction);
  if (engine::Text* t = titleAttrText.get()) t->SetText(title.TitleAttributes);
  engine::Button* equip = equipTitleBtn.get();
  if (!equip) return;
  TitleManager* titles = TitleManager::Existing();
  // Without a manager nothing counts as worn, and the button stays usable.
  const TitleData* worn = titles ? titles->GetEquippedTitle() : nullptr;
  bool isWorn = worn && worn->ID == title.ID;
  if (auto* label = equip->gameObject()->GetComponentInChildren<engine::Text>(true))
    label->SetText(isWorn ? "已佩戴" : "佩戴称号");
  equip->SetInteractable(!isWorn);
}

void TitleUIManager::OnEquipTitleBtnClick() {
  // The equip button does nothing until a title has been chosen.
  if (!selectedTitle_) return;
  if (TitleManager* titles = TitleManager::Existing()) titles->EquipTitle(selectedTitle_->ID);
  CloseTitlePanel();
  // Wearing a title does not raise the list event, so the rebuild is asked for here.
  RefreshTitleButtonList();
}

void TitleUIManager::CloseTitlePanel() {
  // The selection is kept; only the panel is hidden.
  if (engine::GameObject* panel = titleInfoPanel.get()) panel->SetActive(false);
}

}  // namespace game
