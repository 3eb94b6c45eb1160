/*
 * Ties each scene name to the function that builds it and names the scene to start in. RegisterAll
 * only stores the builders under their names, so it has to run before a scene is loaded by name.
 */
#include "scenes/Scenes.h"

#include "engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

void RegisterAll() {
  using engine::SceneManager;
  SceneManager::Register("StoreGate", BuildStoreGateScene);
  SceneManager::Register("Start interface", BuildStartInterfaceScene);
  SceneManager::Register("DifficultySelection", BuildDifficultySelectionScene);
  SceneManager::Register("Character formation", BuildCharacterFormationScene);
  SceneManager::Register("SampleScene", BuildSampleScene);
  SceneManager::Register("Battle Page", BuildBattlePageScene);
  SceneManager::Register("Backpack Page", BuildBackpackPageScene);
  SceneManager::Register("Map Page", BuildMapPageScene);
  SceneManager::Register("Skills Page", BuildSkillsPageScene);
  SceneManager::Register("PersonalPanel", BuildPersonalPanelScene);
  SceneManager::Register("End screen", BuildEndScreenScene);
}

// Must match a name registered above exactly, including case and spaces.
const char* FirstScene() { return "StoreGate"; }

}  // namespace scenes
