#pragma once

#include "engine/Component.h"

namespace game {

// The save, load, new-game and exit buttons of the start menu and the in-game menu.
class GameUIButtons : public engine::Component {
 public:
  void OnSaveGameClick();
  // Opens the home scene when the save was loaded; stays on the page otherwise.
  void OnLoadGameClick();
  void OnNewGameClick() { NewGame(); }
  // Clears what is left of a run and opens the choice of era.
  static void NewGame();
  void OnExitToMenuClick();
};

}  // namespace game
