/*
 * Fills the cause text from the run's end lines and wires the button that leaves for the start
 * menu.
 */
#include "game/shell/EndScreenUI.h"

#include "engine/Log.h"
#include "game/archive/GameSaveManager.h"
#include "game/core/running.h"

namespace game {

void EndScreenUI::Start() {
  if (engine::Text* cause = causeText.get()) {
    std::string lines;
    // The break goes before a line once text exists, so "a" and "b" give "a\nb".
    for (const std::string& line : running::EndLines()) lines += (lines.empty() ? "" : "\n") + line;
    cause->SetText(lines);
  }
  engine::Button* button = backToMenuButton.get();
  if (!button) {
    engine::Log::Error("EndScreenUI: 未指定返回按钮！");
    return;
  }
  button->AddListener([this] { OnBackToMenuClick(); }, this);
}

void EndScreenUI::OnBackToMenuClick() { GameSaveManager::Instance()->ExitToStartMenu(); }

}  // namespace game
