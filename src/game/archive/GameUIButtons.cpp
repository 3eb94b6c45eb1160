/*
 * Hands the menu buttons to the save manager; only a load or a new game picks the next scene here.
 */
#include "game/archive/GameUIButtons.h"

#include "engine/Scene.h"
#include "game/archive/GameSaveManager.h"
#include "game/core/difficulty.h"

namespace game {

void GameUIButtons::OnSaveGameClick() { GameSaveManager::Instance()->SaveGame(); }

void GameUIButtons::OnLoadGameClick() {
  single<difficulty>::Instance();
  if (GameSaveManager::Instance()->LoadGame()) engine::SceneManager::LoadScene("SampleScene");
}

void GameUIButtons::NewGame() {
  // Torn down before the scene loads, because kept objects would survive the change of scene.
  GameSaveManager::Instance()->ClearAllPersistentObjects();
  engine::SceneManager::LoadScene("DifficultySelection");
}

void GameUIButtons::OnExitToMenuClick() { GameSaveManager::Instance()->ExitToStartMenu(); }

}  // namespace game
