#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/evolution/EvolutionChainData.h"

namespace game {

class playerattributes;

// The evolution panel of the personal panel page: shows the current race and the two branches of
// its row, lets the player pick one and confirms the evolution through the run state. Lives with
// its page; the panel starts hidden.
class EvolutionUIManager : public engine::Component {
 public:
  // Set by the scene builder.
  engine::Ref<engine::GameObject> evolutionPanel;
  engine::Ref<engine::Button> originalRaceButton;
  engine::Ref<engine::Text> originalRaceText;
  engine::Ref<engine::Button> branch1Button;
  engine::Ref<engine::Text> branch1Text;
  engine::Ref<engine::Button> branch2Button;
  engine::Ref<engine::Text> branch2Text;
  engine::Ref<engine::Button> confirmButton;
  engine::Ref<engine::Text> confirmButtonText;
  engine::Ref<engine::Button> closeButton;

  // Fills the panel from the row of the player's race and shows it.
  void OpenEvolutionPanel(const playerattributes* player);
  // Branch 1 for index 1, branch 2 for any other index.
  void SelectBranch(int branchIndex);
  void ConfirmEvolution();
  void ClosePanel();

  const std::string& selectedBranchRace() const { return selectedBranchRace_; }
  const EvolutionChainData* currentEvolution() const { return currentEvolution_ ? &*currentEvolution_ : nullptr; }

 protected:
  // The panel is wired and hidden when it is created rather than when it first updates: the page
  // hides the panel at once, and a first update after opening it would otherwise close it again.
  void Awake() override;

 private:
  std::string selectedBranchRace_;
  std::optional<EvolutionChainData> currentEvolution_;  // a copy of the row shown
};

}  // namespace game
