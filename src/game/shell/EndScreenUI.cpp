#include "game/shell/EndScreenUI.h"

#include "engine/Log.h"
#include "game/archive/GameSaveManager.h"

namespace game {

void EndScreenUI::Start() {
  engine::Button* button = backToMenuButton.get();
  if (!button) {
    engine::Log::Error("EndScreenUI: 未指定返回按钮！");
    return;
  }
  button->AddListener([this] { OnBackToMenuClick(); }, this);
}

void EndScreenUI::OnBackToMenuClick() { GameSaveManager::Instance()->ExitToStartMenu(); }

}  // namespace game
