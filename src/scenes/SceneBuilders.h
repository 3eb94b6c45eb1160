#pragma once

// The builders of the game's scenes, one per scene, each in its own <Name>Scene.cpp. A builder
// creates the scene's named objects and widgets and wires them to the game components.
namespace scenes {

void BuildStoreGateScene();
void BuildStartInterfaceScene();
void BuildDifficultySelectionScene();
void BuildCharacterFormationScene();
void BuildSampleScene();
void BuildBattlePageScene();
void BuildBackpackPageScene();
void BuildMapPageScene();
void BuildSkillsPageScene();
void BuildPersonalPanelScene();
void BuildEndScreenScene();

}  // namespace scenes
