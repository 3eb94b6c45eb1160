/*
 * Controls which of the personal page's two panels is open and when the evolution entry is
 * offered. EvolutionGateHolds is the shared test: Update uses it to show or hide the entry button,
 * and OpenOrCloseEvolution asks it again before opening the panel. Both ways of opening that panel
 * run through this one method and differ only in their logs.
 */
#include "game/personal/ToggleTitle.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/evolution/EvolutionManager.h"
#include "game/evolution/EvolutionUIManager.h"

namespace game {

namespace {

const playerattributes* PlayerNow() {
  running* state = running::Existing();
  return state ? state->player.get() : nullptr;
}

}  // namespace

bool ToggleTitle::EvolutionGateHolds() {
  const playerattributes* player = PlayerNow();
  // With no player the gate is closed; the level is compared first, then the race is asked.
  return player && player->playerlevel >= EvolutionManager::GetRequiredLevelForNextEvolve(player->evolveCount) &&
         EvolutionManager::CanEvolve(player->playerrace, player->evolveCount);
}

void ToggleTitle::Start() {
  if (engine::GameObject* panel = title.get()) panel->SetActive(false);
  if (engine::GameObject* panel = Evolution.get()) panel->SetActive(false);
  // The evolution data is loaded before Update first asks the gate.
  EvolutionManager::LoadEvolutionData();
  if (engine::Button* entry = evolutionEntryButton.get()) {
    entry->AddListener([this] { OnEvolutionEntryClick(); }, this);
    entry->gameObject()->SetActive(false);
  }
  running::OnPlayerEvolved().Subscribe(this, [this] { CheckEvolutionAvailability(); });
}

void ToggleTitle::Update() {
  // Stands before the key test, which ends the method on frames without the back key.
  CheckEvolutionAvailability();
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  engine::GameObject* panel = title.get();
  // The first press closes an open title panel, and only the next one leaves the page.
  if (panel && panel->activeSelf()) {
    panel->SetActive(false);
  } else {
    Return();
  }
}

void ToggleTitle::CheckEvolutionAvailability() {
  engine::Button* entry = evolutionEntryButton.get();
  if (!entry) return;
  bool show = EvolutionGateHolds();
  // Switches the object only when its state differs, as this runs every frame.
  if (entry->gameObject()->activeSelf() != show) entry->gameObject()->SetActive(show);
}

void ToggleTitle::OpenOrCloseEvolution(const char* noPlayerLog, const char* gateLog, bool reportMissingScreen) {
  engine::GameObject* panel = Evolution.get();
  if (!panel) return;
  // Closing comes before the gate, so an open panel can be closed even when the player no longer
  // qualifies.
  if (panel->activeSelf()) {
    panel->SetActive(false);
    return;
  }
  const playerattributes* player = PlayerNow();
  // Tested apart from the gate, which would also fail here, so that a missing player gets its own
  // message.
  if (!player) {
    if (noPlayerLog) engine::Log::Info(noPlayerLog);
    return;
  }
  if (!EvolutionGateHolds()) {
    engine::Log::Info(gateLog);
    return;
  }
  panel->SetActive(true);
  if (auto* screen = panel->GetComponent<EvolutionUIManager>()) {
    screen->OpenEvolutionPanel(player);
  } else if (reportMissingScreen) {
    engine::Log::Error("进化面板缺少 EvolutionUIManager 脚本！");
  }
}

void ToggleTitle::OnEvolutionEntryClick() { OpenOrCloseEvolution(nullptr, "当前不满足进化条件，无法打开面板", true); }

void ToggleTitle::ChangeEvolution() { OpenOrCloseEvolution("玩家数据未就绪", "当前不满足进化条件", false); }

void ToggleTitle::ChangeTitle() {
  if (engine::GameObject* panel = title.get()) panel->SetActive(!panel->activeSelf());
}

void ToggleTitle::Return() { engine::SceneManager::LoadScene("SampleScene"); }

}  // namespace game
