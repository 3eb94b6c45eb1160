/*
 * Builds the skill page from the inventory and turns taps into inventory calls. StartPage waits
 * for the inventory, wires the toggle and draws the page; from then on UpdateAllSkillUI destroys
 * the panels and clones new ones from the two skill lists. A tap on a panel's header stores the
 * skill and its side in _selectedSkill and _isSelectedSkillEquipped, which the toggle's handler
 * reads to decide which way to move it. Scene parts are held as Refs and tested through get()
 * before use, since a part may be unset or its panel already replaced.
 */
#include "game/skill/SkillUIManager.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace game {

namespace {

// Gives 0 while there is no inventory, so the texts can still be drawn.
int PointsNow() {
  SkillManager* inventory = SkillManager::Existing();
  return inventory ? inventory->SkillPoints : 0;
}

}  // namespace

// With LevelMax 3, level 1 reads "Lv.1" and level 3 reads "Max"; a level above the maximum also
// reads "Max".
std::string SkillUIManager::LevelText(const SkillData& skill) {
  return skill.Level < skill.LevelMax ? "Lv." + std::to_string(skill.Level) : "Max";
}

std::string SkillUIManager::UpgradeText(const SkillData& skill, int skillPoints) {
  // Returning here means the cost is only asked for while there is a next level to buy.
  if (skill.Level >= skill.LevelMax) return "已达满级";
  return "升级消耗：" + std::to_string(skill.GetUpgradeCost()) + "技能点（当前：" + std::to_string(skillPoints) + "）";
}

void SkillUIManager::Start() { StartRoutine(StartPage()); }

engine::Routine SkillUIManager::StartPage() {
  // The code below uses the inventory without a null check, so this wait has to come first.
  co_await engine::WaitUntil{[] { return SkillManager::Existing() != nullptr; }};
  SkillManager* inventory = SkillManager::Existing();
  // The test skill is added only when both lists are empty; owning a single skill in either list
  // is enough to prevent it.
  if (inventory->EquippedSkills.empty() && inventory->UnEquippedSkills.empty()) {
    engine::Log::Warning("[SkillUIManager] 无技能数据，创建测试技能！");
    auto placeholder = std::make_shared<SkillData>();
    placeholder->ID = SkillManager::PlaceholderSkillId;
    placeholder->SkillName = "测试技能";
    placeholder->Level = 1;
    placeholder->LevelMax = 3;
    placeholder->Upgradeskillpoints = {1, 2, 0};
    // One entry per level: the effect text indexes with Level - 1, so level 1 refers to 10 and
    // level 3 to 30. Raising LevelMax needs more entries here.
    placeholder->SkillDamage = {10, 20, 30};
    placeholder->SkillEffect = "测试效果：造成$SkillDamage[(Level - 1)]点伤害";
    inventory->EquippedSkills.push_back(std::move(placeholder));
  }
  if (engine::Button* toggle = EquipToggleBtn.get()) {
    toggle->AddListener([this] { OnEquipToggleBtnClick(); }, this);
    // Nothing is selected yet; the first header tap enables the toggle through
    // UpdateEquipToggleBtnState.
    toggle->SetInteractable(false);
  } else {
    engine::Log::Error("[SkillUIManager] 未设置携带/卸下切换按钮！");
  }
  // Taken before anything can call ShowHint, because this is the text a successful move puts back.
  if (engine::Text* hint = SkillHintText.get()) hintDefault_ = hint->text();
  UpdateSkillPointsUI();
  UpdateAllSkillUI();
}

void SkillUIManager::ShowHint(const std::string& text) {
  if (engine::Text* hint = SkillHintText.get()) hint->SetText(text);
}

void SkillUIManager::UpdateSkillPointsUI() {
  engine::Text* label = SkillPointsText.get();
  if (!label) {
    engine::Log::Warning("[SkillUIManager] 未设置技能点文本！");
    return;
  }
  label->SetText("技能点：" + std::to_string(PointsNow()));
}

void SkillUIManager::UpdateAllSkillUI() {
  engine::GameObject* equipped = EquippedSkillContent.get();
  engine::GameObject* unequipped = UnEquippedSkillContent.get();
  // Both parents are checked before anything is cleared, so a missing one leaves the page as it
  // was.
  if (!equipped || !unequipped) {
    engine::Log::Error("未设置技能Content父物体！");
    return;
  }
  UpdateSkillPointsUI();
  ClearSkillUI(equipped);
  ClearSkillUI(unequipped);
  SkillManager* inventory = SkillManager::Existing();
  // By now the old panels are cleared and the points read 0, so without an inventory the page is
  // left empty.
  if (!inventory) return;
  // Copies of the lists: building a panel never changes them, but a copy keeps that a local fact.
  std::vector<std::shared_ptr<SkillData>> carried = inventory->EquippedSkills;
  std::vector<std::shared_ptr<SkillData>> others = inventory->UnEquippedSkills;
  for (const auto& skill : carried) CreateSkillUI(skill, equipped, true);
  for (const auto& skill : others) CreateSkillUI(skill, unequipped, false);
}

void SkillUIManager::ClearSkillUI(engine::GameObject* parent) {
  if (!parent) return;
  // The pointers are gathered first, so the walk over children() has ended before the first
  // Destroy call. Children already destroyed are passed over.
  std::vector<engine::GameObject*> children;
  for (const auto& child : parent->children())
    if (!child->IsDestroyed()) children.push_back(child.get());
  for (engine::GameObject* child : children) engine::Destroy(child);
}

// Clones one panel, fills its texts and attaches the listeners last. A missing Skill node, header
// Button or SkillInformation node ends the work before any listener is attached, while a missing
// text is merely skipped or logged.
void SkillUIManager::CreateSkillUI(const std::shared_ptr<SkillData>& skill, engine::GameObject* parent,
                                   bool isEquipped) {
  if (!skill) {
    engine::Log::Error("技能数据为空，无法创建UI！");
    return;
  }
  if (!skillPanelTemplate) {
    engine::Log::Error("[SkillUIManager] 未设置技能面板模板！");
    return;
  }
  engine::GameObject* panel = engine::Instantiate(skillPanelTemplate, parent);
  if (!panel) return;
  panel->name = "Skill_" + std::to_string(skill->ID) + "_" + skill->SkillName;

  engine::GameObject* header = panel->FindChild("Skill");
  if (!header) {
    engine::Log::Error("技能" + skill->SkillName + "的UI中未找到Skill节点！");
    return;
  }
  engine::Button* headerButton = header->GetComponent<engine::Button>();
  if (!headerButton) {
    engine::Log::Error("技能" + skill->SkillName + "的Skill节点缺少Button组件！");
    return;
  }
  if (engine::Text* name = engine::TextAt(header, "SkillName")) {
    name->SetText(skill->SkillName);
  } else {
    engine::Log::Warning("技能" + skill->SkillName + "的UI中未找到SkillName文本组件！");
  }
  engine::Text* level = engine::TextAt(header, "SkillLevel");
  if (level) {
    level->SetText(LevelText(*skill));
  } else {
    engine::Log::Warning("技能" + skill->SkillName + "的UI中未找到SkillLevel文本组件！");
  }

  engine::GameObject* information = panel->FindChild("SkillInformation");
  if (!information) {
    engine::Log::Error("技能" + skill->SkillName + "的UI中未找到SkillInformation面板！");
    return;
  }
  information->SetActive(false);
  engine::Text* effect = engine::TextAt(information, "Skilleffect/SkilleffectText");
  if (effect) {
    effect->SetText(skill->GetFormattedEffect());
  } else {
    engine::Log::Warning("技能" + skill->SkillName + "的UI中未找到SkilleffectText文本组件！");
  }

  if (engine::GameObject* upgrade = information->FindChild("SkillUpgrade")) {
    // At the top level the whole upgrade block is hidden, button included.
    upgrade->SetActive(skill->Level < skill->LevelMax);
    engine::Text* upgradeInfo = engine::TextAt(upgrade, "UpgradeInformation");
    if (upgradeInfo) upgradeInfo->SetText(UpgradeText(*skill, PointsNow()));
    engine::GameObject* upgradeObject = upgrade->FindChild("Upgradebutton");
    if (engine::Button* upgradeButton = upgradeObject ? upgradeObject->GetComponent<engine::Button>() : nullptr) {
      // The upgrade may replace this panel while its listener runs, so the listener keeps Refs
      // instead of raw pointers. Texts that were not found go in as null and are skipped later.
      engine::Ref<engine::Text> levelRef(level), infoRef(upgradeInfo), effectRef(effect);
      engine::Ref<engine::GameObject> upgradeRef(upgrade);
      upgradeButton->AddListener([this, skill, levelRef, infoRef, upgradeRef,
                                  effectRef] { OnUpgradeBtnClick(skill, levelRef, infoRef, upgradeRef, effectRef); },
                                 this);
    }
  }

  engine::Ref<engine::GameObject> informationRef(information);
  headerButton->AddListener(
      [this, skill, isEquipped, informationRef] {
        // A second tap closes the information again but leaves the skill selected.
        _selectedSkill = skill;
        _isSelectedSkillEquipped = isEquipped;
        if (engine::GameObject* info = informationRef.get()) info->SetActive(!info->activeSelf());
        UpdateEquipToggleBtnState();
      },
      this);
}

// The parameters are taken by value, so they stay valid even if the rebuild destroys the button
// and the listener that passed them.
void SkillUIManager::OnUpgradeBtnClick(std::shared_ptr<SkillData> skill, engine::Ref<engine::Text> levelText,
                                       engine::Ref<engine::Text> upgradeInfoText,
                                       engine::Ref<engine::GameObject> upgradePanel,
                                       engine::Ref<engine::Text> effectText) {
  SkillManager* inventory = SkillManager::Existing();
  if (!skill || !inventory) return;
  if (!inventory->UpgradeSkill(skill.get())) {
    // UpgradeSkill only reports failure, so the message is worked out here: level 1 of 3 with 1
    // point against a cost of 2 logs the lack of points.
    if (skill->Level < skill->LevelMax && inventory->SkillPoints < skill->GetUpgradeCost())
      engine::Log::Warning("技能点不足，无法升级！");
    else
      engine::Log::Warning("技能已达满级，无法升级！");
    return;
  }
  // The inventory has rebuilt every panel by now; these texts belong to the panel that was tapped
  // and are only written while it still stands.
  if (engine::Text* level = levelText.get()) level->SetText(LevelText(*skill));
  if (engine::Text* info = upgradeInfoText.get()) info->SetText(UpgradeText(*skill, inventory->SkillPoints));
  if (engine::GameObject* panel = upgradePanel.get()) panel->SetActive(skill->Level < skill->LevelMax);
  if (engine::Text* effect = effectText.get()) effect->SetText(skill->GetFormattedEffect());
  UpdateSkillPointsUI();
}

void SkillUIManager::UpdateEquipToggleBtnState() {
  engine::Button* toggle = EquipToggleBtn.get();
  if (!toggle) return;
  if (!_selectedSkill) {
    toggle->SetInteractable(false);
    return;
  }
  // The label names the move the next tap would make, so it follows the side stored with the
  // selection.
  toggle->SetInteractable(true);
  if (engine::Text* label = toggle->gameObject()->GetComponentInChildren<engine::Text>(true))
    label->SetText(_isSelectedSkillEquipped ? "卸下" : "携带");
}

void SkillUIManager::OnEquipToggleBtnClick() {
  SkillManager* inventory = SkillManager::Existing();
  if (!_selectedSkill || !inventory) return;
  if (_isSelectedSkillEquipped) {
    // Asked before UnEquipSkill so that this refusal can be explained on the page. Refused moves
    // return early and keep the selection.
    if (inventory->IsLastCarriedSkill(_selectedSkill.get())) {
      engine::Log::Warning(kLastSkillMessage);
      ShowHint(kLastSkillMessage);
      return;
    }
    if (!inventory->UnEquipSkill(_selectedSkill.get())) {
      engine::Log::Warning("卸下技能失败！");
      return;
    }
  } else if (!inventory->EquipSkill(_selectedSkill.get())) {
    engine::Log::Warning("携带技能失败（已达上限5个）！");
    return;
  }
  // Clears away the explanation of an earlier refusal.
  ShowHint(hintDefault_);
  UpdateAllSkillUI();
  // The stored side no longer matches after the move, so the selection is dropped and a new header
  // tap is needed.
  _selectedSkill.reset();
  if (engine::Button* toggle = EquipToggleBtn.get()) toggle->SetInteractable(false);
}

void SkillUIManager::quitskill() { engine::SceneManager::LoadScene("SampleScene"); }

}  // namespace game
