/*
 * Drives the evolution panel from opening to confirmation. Opening copies the player's row and
 * clears any earlier choice, picking a branch stores its race and enables the confirm button, and
 * confirming passes race and row to the run state and hides the panel. The widgets are optional:
 * each is tested before use.
 */
#include "game/evolution/EvolutionUIManager.h"

#include "engine/Log.h"
#include "game/core/running.h"
#include "game/evolution/EvolutionManager.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

void EvolutionUIManager::Awake() {
  if (engine::GameObject* panel = evolutionPanel.get()) panel->SetActive(false);
  if (engine::Button* confirm = confirmButton.get()) confirm->SetInteractable(false);
  // The current race is no choice, so its button gets a listener that does nothing.
  if (engine::Button* original = originalRaceButton.get()) original->AddListener([] {}, this);
  if (engine::Button* first = branch1Button.get()) first->AddListener([this] { SelectBranch(1); }, this);
  if (engine::Button* second = branch2Button.get()) second->AddListener([this] { SelectBranch(2); }, this);
  if (engine::Button* confirm = confirmButton.get()) confirm->AddListener([this] { ConfirmEvolution(); }, this);
  if (engine::Button* close = closeButton.get()) {
    close->AddListener([this] { ClosePanel(); }, this);
  } else {
    engine::Log::Warning("进化面板未设置关闭按钮");
  }
}

void EvolutionUIManager::OpenEvolutionPanel(const playerattributes* player) {
  if (!player) return;
  const EvolutionChainData* row = EvolutionManager::GetEvolutionByRace(player->playerrace);
  if (!row) {
    engine::Log::Error("当前种族无法进化！");
    return;
  }
  // A copy keeps the panel independent of the table, whose rows could be cleared while it is open.
  currentEvolution_ = *row;
  SetText(originalRaceText, player->playerrace);
  SetText(branch1Text, row->EvolutionBranch1);
  SetText(branch2Text, row->EvolutionBranch2);
  // A choice left from an earlier opening must not be confirmed for the row shown now.
  selectedBranchRace_.clear();
  if (engine::Button* confirm = confirmButton.get()) confirm->SetInteractable(false);
  SetText(confirmButtonText, "未选择分支");
  if (engine::GameObject* panel = evolutionPanel.get()) panel->SetActive(true);
}

void EvolutionUIManager::SelectBranch(int branchIndex) {
  // Nothing to choose from before a row was shown.
  if (!currentEvolution_) return;
  selectedBranchRace_ = branchIndex == 1 ? currentEvolution_->EvolutionBranch1 : currentEvolution_->EvolutionBranch2;
  if (engine::Button* confirm = confirmButton.get()) confirm->SetInteractable(true);
  SetText(confirmButtonText, "进化至 " + selectedBranchRace_);
}

void EvolutionUIManager::ConfirmEvolution() {
  // An empty name means that nothing was picked, or that the picked branch has no race in the
  // table.
  if (selectedBranchRace_.empty() || !currentEvolution_) {
    engine::Log::Warning("未选择进化分支！");
    return;
  }
  running* state = running::Existing();
  if (!state) {
    engine::Log::Error("Running 实例不存在！");
    return;
  }
  EvolutionChainData row = *currentEvolution_;
  // Copied before the member is cleared below; a reference would pass an empty race on.
  std::string race = selectedBranchRace_;
  // The choice is used up: a second confirmation without reopening the panel evolves nothing.
  selectedBranchRace_.clear();
  if (engine::Button* confirm = confirmButton.get()) confirm->SetInteractable(false);
  state->EvolvePlayerToRace(race, row);
  ClosePanel();
}

void EvolutionUIManager::ClosePanel() {
  // Only hides the panel: the row and any unconfirmed choice remain until the next opening.
  if (engine::GameObject* panel = evolutionPanel.get()) panel->SetActive(false);
}

}  // namespace game
