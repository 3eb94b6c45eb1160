#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace game {

// The home scene's action bar and in-game menu: the menu that pauses the game while it is shown,
// the Escape and M keys, resting for an hour, and the buttons that open the other pages. Lives
// as long as one visit of "SampleScene".
class Functionalarea : public engine::Component {
 public:
  // The menu panel, hidden when the scene starts.
  engine::Ref<engine::GameObject> menu;

  // Shows the menu if it is hidden, hides it if it is shown.
  void OpenMenu();
  bool IsMenuOpen() const;
  // Rests one game hour: health, stamina, mental power and sanity come back for some hunger.
  void Rest();
  // The page buttons. Each stays on the home page while an event or an encounter is unsettled.
  void GoToMap();
  void GoToBackpack();
  void GoToSkill();
  void GoToPersonal();
  // Opens the battle page with the enemy already handed over, if any; no button calls it.
  void GoToBattle();
  // Back to the start menu through the save game's teardown; nothing is saved.
  void ExitGame();

 protected:
  void Start() override;
  void Update() override;
  // Leaving the scene (or hiding this object) never leaves the game paused.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void GoToPage(const char* scene);
};

}  // namespace game
