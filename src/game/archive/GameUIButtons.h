#pragma once

#include "engine/Component.h"

namespace game {

// The save, load, new-game and exit buttons of the start menu and the in-game menu.
class GameUIButtons : public engine::Component {
 public:
  void OnSaveGameClick();
  // Opens the home scene when the save was loaded; stays on the page otherwise.
  void OnLoadGameClick();
  void OnNewGameClick();
  void OnExitToMenuClick();
};

}  // namespace game
