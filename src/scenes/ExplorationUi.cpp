#include "scenes/ExplorationUi.h"

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Ui.h"
#include "game/home/ExplorationModule.h"
#include "game/home/GatherModule.h"
#include "scenes/Theme.h"

namespace scenes {

using engine::Rect;

namespace {

// The fight and escape buttons are shared by both actions: a tap goes to whichever of them has
// the encounter open (exploring first).
void OnSharedBattleButton() {
  if (auto* module = game::ExpeditionModule::PendingEncounter()) module->OnBattleButtonClick();
}
void OnSharedEscapeButton() {
  if (auto* module = game::ExpeditionModule::PendingEncounter()) module->OnEscapeButtonClick();
}

}  // namespace

ExplorationUi AddExplorationUi(engine::GameObject* canvas) {
  ExplorationUi ui;
  ui.exploration = engine::ui::Node(canvas, "ExplorationModule", {0, 0, 0, 0})->AddComponent<game::ExplorationModule>();
  ui.gathering = engine::ui::Node(canvas, "GatherModule", {0, 0, 0, 0})->AddComponent<game::GatherModule>();

  // Event panel: the event text (two lines at most) above its two choices, in place of the action
  // buttons.
  engine::GameObject* eventPanel = engine::ui::Panel(canvas, "EventPanel", kActionArea, kOverPage);
  engine::Text* description =
      engine::ui::Label(eventPanel, "EventDescriptionText", {32, 10, 1224, 104}, "", 30, engine::HAlign::Left);
  engine::GameObject* eventButtons = engine::ui::Node(eventPanel, "EventButtonsPanel", {32, 124, 1224, 88});
  engine::Button* option1 = engine::ui::MakeButton(eventButtons, "EventOption1Button", {0, 0, 600, 88}, "选项一");
  engine::Button* option2 = engine::ui::MakeButton(eventButtons, "EventOption2Button", {624, 0, 600, 88}, "选项二");

  // Encounter: fight or try to get away, there as well.
  engine::GameObject* battlePanel = engine::ui::Panel(canvas, "BattleButtonsPanel", kActionArea, kOverPage);
  engine::Button* battle = engine::ui::MakeButton(battlePanel, "BattleButton", {284, 58, 340, 100}, "战斗");
  engine::Button* escape = engine::ui::MakeButton(battlePanel, "EscapeButton", {664, 58, 340, 100}, "逃跑");
  battle->AddListener(OnSharedBattleButton);
  escape->AddListener(OnSharedEscapeButton);

  for (game::ExpeditionModule* module :
       {static_cast<game::ExpeditionModule*>(ui.exploration), static_cast<game::ExpeditionModule*>(ui.gathering)}) {
    module->battleButton = battle;
    module->escapeButton = escape;
    module->battleButtonsPanel = battlePanel;
  }
  ui.exploration->eventOption1Button = option1;
  ui.exploration->eventOption2Button = option2;
  ui.exploration->eventButtonsPanel = eventButtons;
  ui.exploration->eventPanel = eventPanel;
  ui.exploration->eventDescriptionText = description;

  // Hidden until an event or an encounter opens (the modules hide them again when they start).
  eventPanel->SetActive(false);
  battlePanel->SetActive(false);

  auto find = [canvas](const char* name) {
    return canvas ? canvas->FindDescendant(name) : engine::SceneManager::Find(name, true);
  };
  if (auto* button = find("ExploreButton")) BindExploreButton(button, ui);
  if (auto* button = find("GatherButton")) BindGatherButton(button, ui);
  return ui;
}

void BindExploreButton(engine::GameObject* button, const ExplorationUi& ui) {
  auto* widget = button ? button->GetComponent<engine::Button>() : nullptr;
  if (!widget || !ui.exploration) return;
  engine::Ref<game::ExplorationModule> module = ui.exploration;
  widget->AddListener([module] {
    if (auto* m = module.get()) m->Explore();
  });
}

void BindGatherButton(engine::GameObject* button, const ExplorationUi& ui) {
  auto* widget = button ? button->GetComponent<engine::Button>() : nullptr;
  if (!widget || !ui.gathering) return;
  engine::Ref<game::GatherModule> module = ui.gathering;
  widget->AddListener([module] {
    if (auto* m = module.get()) m->Gather();
  });
}

}  // namespace scenes
