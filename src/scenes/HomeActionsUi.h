#pragma once

#include "engine/GameObject.h"

namespace game {
class Functionalarea;
}  // namespace game

namespace scenes {

// The home scene's action bar and menu, as AddHomeActionsUi made them.
struct HomeActionsUi {
  game::Functionalarea* actions = nullptr;
  // Left unwired: exploring and gathering bind them.
  engine::GameObject* exploreButton = nullptr;
  engine::GameObject* gatherButton = nullptr;
};

// Adds the eight action buttons ("ExploreButton", "GatherButton", "RestButton", "MapButton",
// "BackpackButton", "SkillsButton", "PersonalButton", "MenuButton") in two rows of four under
// buttonArea, and the in-game menu ("MenuPanel" with "SaveButton", "MenuLoadButton",
// "ExitButton" and "ResumeButton") as a new root drawn above what the scene made before it, and
// above it the question a load or the exit asks first ("MenuConfirmPanel" with
// "MenuConfirmText", "SaveThenExitButton", "MenuConfirmButton" and "MenuCancelButton").
HomeActionsUi AddHomeActionsUi(engine::GameObject* buttonArea);

}  // namespace scenes
