/*
 * Shows the run's closing lines and leads back to the start menu, by button or back key, through
 * the same handler.
 */
#include "game/shell/EndScreenUI.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "game/archive/GameSaveManager.h"
#include "game/core/running.h"

namespace game {

void EndScreenUI::Start() {
  if (engine::Text* cause = causeText.get()) {
    std::string lines;
    // The line break goes before each line except the first, so none trails at the end.
    for (const std::string& line : running::EndLines()) lines += (lines.empty() ? "" : "\n") + line;
    cause->SetText(lines);
  }
  engine::Button* button = backToMenuButton.get();
  if (!button) {
    // Without the button, the back key still leaves the screen.
    engine::Log::Error("EndScreenUI: 未指定返回按钮！");
    return;
  }
  button->AddListener([this] { OnBackToMenuClick(); }, this);
}

// The screen has one way on: the back key takes it.
void EndScreenUI::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackToMenuClick();
}

void EndScreenUI::OnBackToMenuClick() { GameSaveManager::Instance()->ExitToStartMenu(); }

}  // namespace game
