/*
 * Shows one region panel at a time and handles the Escape key. Start hides the panels and ties
 * each complete pair of button and panel to SwitchPanel, which keeps currentPanel in step with
 * what is visible.
 */
#include "game/map/map.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/map/Switchposition.h"

namespace game {

void map::Start() {
  HideAllPanels();
  for (const ButtonPanelPair& pair : buttonPanelPairs) {
    engine::Button* button = pair.button.get();
    if (!button || !pair.panel) {
      engine::Log::Warning("按钮或面板未正确绑定！");
      continue;
    }
    // The listener holds the reference and resolves it at click time, so a panel gone by then is
    // skipped instead of being reached through an old pointer.
    engine::Ref<engine::GameObject> panel = pair.panel;
    button->AddListener(
        [this, panel] {
          if (engine::GameObject* target = panel.get()) SwitchPanel(target);
        },
        this);
  }
}

void map::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // The back key closes what is on top first: an open confirmation of a move, then the page.
  if (auto* travel = gameObject()->GetComponent<Switchposition>(); travel && travel->IsConfirmationOpen()) {
    travel->Canceldeparture();
    return;
  }
  quitmap();
}

void map::SwitchPanel(engine::GameObject* targetPanel) {
  // Clicking the open panel's button again changes nothing: the panel does not toggle.
  if (!targetPanel || targetPanel == currentPanel.get()) return;
  if (engine::GameObject* shown = currentPanel.get()) shown->SetActive(false);
  targetPanel->SetActive(true);
  currentPanel = targetPanel;
}

void map::HideAllPanels() {
  for (const ButtonPanelPair& pair : buttonPanelPairs)
    if (engine::GameObject* panel = pair.panel.get()) panel->SetActive(false);
  currentPanel = nullptr;
}

void map::quitmap() { engine::SceneManager::LoadScene("SampleScene"); }

}  // namespace game
