#include "engine/ui/Ui.h"
#include "game/skill/SkillManager.h"
#include "game/skill/SkillUIManager.h"
#include "scenes/BackButtonUi.h"
#include "scenes/PageUi.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

namespace {

using engine::Color;
using engine::HAlign;
using engine::Rect;

constexpr float kColumnWidth = 880;

// One skill's panel: the tappable row with name and level, then the information panel with the
// description and, below it, the upgrade cost and button.
engine::GameObject* BuildSkillPanelTemplate(engine::GameObject* parent) {
  const float w = page::EntryWidth(kColumnWidth);
  engine::GameObject* entry = page::FoldingEntry(parent, "SkillPanelTemplate", w);
  page::EntryRow(entry, "Skill", w, "SkillName", "SkillLevel");
  engine::GameObject* information = engine::ui::Panel(entry, "SkillInformation", {0, 0, w, 272}, kInfo);
  engine::GameObject* effect = engine::ui::Node(information, "Skilleffect", {24, 12, w - 48, 150});
  engine::Text* effectText = engine::ui::Label(effect, "SkilleffectText", {0, 0, w - 48, 150}, "", 26);
  effectText->valign = engine::VAlign::Top;
  effectText->color = kBodyText;
  engine::GameObject* upgrade = engine::ui::Node(information, "SkillUpgrade", {24, 172, w - 48, 88});
  engine::ui::Label(upgrade, "UpgradeInformation", {0, 0, w - 48 - 236, 88}, "", 26)->color = kDim;
  engine::ui::MakeButton(upgrade, "Upgradebutton", {w - 48 - 220, 8, 220, 72}, "升级", 30);
  return entry;
}

}  // namespace

// The skill page on the 1920 x 1080 canvas: the carried skills on the left, the other owned skills
// on the right, the skill points at the top and the carry/unequip toggle at the bottom.
void BuildSkillsPageScene() {
  engine::ui::Background("Background");
  page::PageTitle("SkillsTitle", "技能");
  engine::Text* points = engine::ui::Label(nullptr, "SkillPointsText", {700, 48, 520, 60}, "技能点：0", 34);
  points->color = kAccent;
  AddBackButtonLeftOnEscape(nullptr);

  engine::GameObject* equipped = page::ListColumn(nullptr, "EquippedSkillPanel", {60, 150, kColumnWidth, 760},
                                                  "携带技能（最多5个）", "EquippedSkillContent");
  engine::GameObject* unequipped = page::ListColumn(nullptr, "UnEquippedSkillPanel", {980, 150, kColumnWidth, 760},
                                                    "未携带技能", "UnEquippedSkillContent");
  engine::Text* hint = engine::ui::Label(nullptr, "SkillHint", {60, 940, 640, 100},
                                         "点击技能查看说明与升级，再用右下方的按钮携带或卸下。", 26);
  hint->color = kDim;
  engine::Button* toggle =
      page::NamedLabelButton(nullptr, "EquipToggleBtn", {1460, 944, 400, 96}, "携带", "EquipToggleBtnText", 36);

  engine::GameObject* managerObject = engine::GameObject::Create("SkillUIManager");
  auto* manager = managerObject->AddComponent<game::SkillUIManager>();
  manager->skillPanelTemplate = engine::Prefab(BuildSkillPanelTemplate);
  manager->EquippedSkillContent = equipped;
  manager->UnEquippedSkillContent = unequipped;
  manager->SkillPointsText = points;
  manager->EquipToggleBtn = toggle;
  manager->SkillHintText = hint;

  // The run's skill inventory: found or created, kept across loads.
  game::SkillManager::Instance();
}

}  // namespace scenes
