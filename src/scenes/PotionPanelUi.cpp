/*
 * Builds the battle page's potion button and potion panel, and hands their widgets to a
 * BattlePotionUIManager component that sits on the panel itself. The potion list gets no entries
 * here: the manager receives a scroll view as parent and a prefab to make them from.
 */
#include "scenes/PotionPanelUi.h"

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePotionUIManager.h"
#include "scenes/Theme.h"

namespace scenes {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// Builds one list entry. The name spans x 16 to 376 and the count 380 to 480, so neither runs into
// the other within the 496 width.
GameObject* PotionButtonTemplate(GameObject* parent) {
  engine::Button* button = ui::MakeButton(parent, "PotionButton", {0, 0, 496, 70}, "", 28);
  GameObject* object = button->gameObject();
  // The entry has two labels of its own, so the button's single caption is removed if there is
  // one.
  if (GameObject* plain = object->FindChild("Text")) engine::Destroy(plain);
  ui::Label(object, "NameText", {16, 0, 360, 70}, "", 28)->valign = engine::VAlign::Middle;
  engine::Text* count = ui::Label(object, "QuantityText", {380, 0, 100, 70}, "", 26, engine::HAlign::Right);
  count->valign = engine::VAlign::Middle;
  return object;
}

}  // namespace

void AddPotionPanel(GameObject* canvas, game::BattleManager* battleManager) {
  GameObject* area =
      canvas ? canvas->FindDescendant("PotionButtonArea") : engine::SceneManager::Find("PotionButtonArea", true);
  // Inside the area the button starts at the area's own corner; without an area it needs a full
  // position on the page.
  engine::Button* main = area ? ui::MakeButton(area, "PotionMainButton", {0, 0, 420, 110}, "药剂", 34)
                              : ui::MakeButton(canvas, "PotionMainButton", {1448, 930, 420, 110}, "药剂", 34);

  // The list above the chosen potion's details.
  GameObject* panel = ui::Panel(canvas, "PotionPanel", kEnemyPanelArea, kOverPage);
  ui::Label(panel, "PotionPanelTitle", {24, 16, 320, 56}, "选择药剂", 34)->color = kAccent;
  auto* potions = panel->AddComponent<game::BattlePotionUIManager>();
  potions->potionMainButton = main;
  potions->potionPanel = panel;
  potions->potionButtonParent = ui::ScrollView(panel, "PotionList", {24, 84, 512, 300});
  potions->potionButtonTemplate = engine::Prefab(PotionButtonTemplate);
  GameObject* detail = ui::Panel(panel, "PotionDetail", {24, 396, 512, 248}, kDetail);
  potions->detailPanel = detail;
  potions->detailNameText = ui::Label(detail, "PotionNameText", {16, 12, 480, 44}, "", 30);
  potions->detailEffectText = ui::Label(detail, "PotionEffectText", {16, 60, 480, 96}, "", 24);
  potions->useButton = ui::MakeButton(detail, "UsePotionButton", {56, 166, 400, 68}, "使用", 30);
  // The click listener keeps a Ref and tests it at each tap, so a tap after the manager is gone
  // does nothing.
  engine::Ref<game::BattlePotionUIManager> ref(potions);
  ui::MakeButton(panel, "ClosePotionButton", {376, 16, 160, 56}, "关闭", 28)->AddListener([ref] {
    if (game::BattlePotionUIManager* p = ref.get()) p->ClosePanel();
  });
  if (battleManager) potions->battleManager = battleManager;
}

}  // namespace scenes
