#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// The personal panel's controller: opens and closes the title panel and the evolution panel,
// shows the evolution entry button only while the player may evolve (checked every frame and
// after an evolution) and goes home on the back key. Lives with its page.
class ToggleTitle : public engine::Component {
 public:
  // Set by the scene builder.
  engine::Ref<engine::GameObject> title;
  engine::Ref<engine::GameObject> Evolution;  // carries the EvolutionUIManager
  engine::Ref<engine::Button> evolutionEntryButton;

  // Shows the entry button exactly when the player's level and race allow the next evolution.
  void CheckEvolutionAvailability();
  void RefreshEvolutionButton() { CheckEvolutionAvailability(); }
  void OnEvolutionEntryClick();
  void ChangeTitle();
  void ChangeEvolution();
  void Return();

  // Whether the run's player may evolve now.
  static bool EvolutionGateHolds();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Opens the evolution panel (or closes it when shown); the texts are the info logs for a missing
  // player and an unmet gate, and whether a missing panel component is reported.
  void OpenOrCloseEvolution(const char* noPlayerLog, const char* gateLog, bool reportMissingScreen);
};

}  // namespace game
