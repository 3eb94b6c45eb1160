#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The home scene's action bar and in-game menu: the menu that pauses the game while it is shown,
// the Escape and M keys, resting for an hour, and the buttons that open the other pages. Lives
// as long as one visit of "SampleScene".
class Functionalarea : public engine::Component {
 public:
  // The menu panel, hidden when the scene starts.
  engine::Ref<engine::GameObject> menu;
  // The question shown over the menu before a step that drops unsaved progress, with its text and
  // the save-first button (shown for the exit only); hidden when the scene starts.
  engine::Ref<engine::GameObject> confirmPanel;
  engine::Ref<engine::Text> confirmText;
  engine::Ref<engine::GameObject> saveFirstButton;
  engine::Ref<engine::Text> confirmButtonLabel;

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

  // The menu's save button: saves, and what is unsaved starts counting from here.
  void SaveGame();
  // The menu's load and exit buttons ask first, naming the progress they drop; a load without any
  // save file goes ahead at once (it only says there is none and changes nothing).
  void AskLoadGame();
  void AskExitToMenu();
  // The question's buttons: go ahead without saving, save and then leave, or keep playing.
  void ConfirmPending();
  void SaveThenExit();
  void CancelPending();
  bool IsConfirmOpen() const;
  // "本局还没有保存过……" / "上次保存之后的 2 小时 5 分钟（游戏时间）……将丢失。"
  static std::string UnsavedProgressText();

 protected:
  void Start() override;
  void Update() override;
  // Leaving the scene (or hiding this object) never leaves the game paused.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void GoToPage(const char* scene);
  enum class Pending { None, Load, Exit };
  void Ask(Pending what);
  void SetMenuInteractable(bool interactable);
  // The save game's load, as the start menu's load button does it.
  void LoadGame();
  Pending pending = Pending::None;
};

}  // namespace game
