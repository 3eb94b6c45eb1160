#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/Text.h"
#include "game/skill/SkillData.h"
#include "game/skill/SkillManager.h"

namespace game {

// The skill page ("Skills Page"): the carried and the other owned skills as panels cloned from a
// template, each with its level, description and upgrade cost, an upgrade button per panel and
// one toggle that moves the selected skill to the other list. The inventory calls back into it
// after every change. Lives with its page.
class SkillUIManager : public engine::Component, public SkillPageView {
 public:
  // Set by the scene builder.
  engine::Prefab skillPanelTemplate;
  engine::Ref<engine::GameObject> EquippedSkillContent;
  engine::Ref<engine::GameObject> UnEquippedSkillContent;
  engine::Ref<engine::Text> SkillPointsText;
  engine::Ref<engine::Button> EquipToggleBtn;
  // The page's hint line; a refused move is explained there.
  engine::Ref<engine::Text> SkillHintText;

  static constexpr const char* kLastSkillMessage = "至少要携带一个技能，最后一个技能无法卸下！";

  void UpdateSkillPointsUI() override;
  // Rebuilds both lists from the inventory (every information panel starts closed again).
  void UpdateAllSkillUI() override;
  void ClearSkillUI(engine::GameObject* parent);
  void CreateSkillUI(const std::shared_ptr<SkillData>& skill, engine::GameObject* parent, bool isEquipped);
  // The texts are those of the panel that was tapped; the inventory may already have replaced it.
  void OnUpgradeBtnClick(std::shared_ptr<SkillData> skill, engine::Ref<engine::Text> levelText,
                         engine::Ref<engine::Text> upgradeInfoText, engine::Ref<engine::GameObject> upgradePanel,
                         engine::Ref<engine::Text> effectText);
  void UpdateEquipToggleBtnState();
  void OnEquipToggleBtnClick();
  void RefreshSkillUI() { UpdateAllSkillUI(); }
  // Back to the home scene.
  void quitskill();

  const SkillData* selectedSkill() const { return _selectedSkill.get(); }
  bool isSelectedSkillEquipped() const { return _isSelectedSkillEquipped; }

  // The texts a skill's panel shows for its level and its upgrade cost.
  static std::string LevelText(const SkillData& skill);
  static std::string UpgradeText(const SkillData& skill, int skillPoints);

 protected:
  void Start() override;

 private:
  engine::Routine StartPage();

  void ShowHint(const std::string& text);

  std::shared_ptr<SkillData> _selectedSkill;
  std::string hintDefault_;
  bool _isSelectedSkillEquipped = false;
};

}  // namespace game
