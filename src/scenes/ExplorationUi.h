#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Geometry.h"

namespace game {
class ExplorationModule;
class GatherModule;
}  // namespace game

namespace scenes {

// The home page's clock panel, above the message log.
inline constexpr engine::Rect kClockArea{608, 24, 1288, 216};
// The home page's action bar, below the message log: the event panel and the encounter buttons
// open over it in place of the action buttons, so that the clock, the character column and the
// log's newest lines all stay in sight while the player chooses.
inline constexpr engine::Rect kActionArea{608, 832, 1288, 224};

// The home scene's exploring and gathering parts, as AddExplorationUi made them.
struct ExplorationUi {
  game::ExplorationModule* exploration = nullptr;
  game::GatherModule* gathering = nullptr;
};

// Adds to the home scene's canvas (null: as root objects of the scene being built) the exploration and gathering
// components, the event panel
// ("EventPanel" with "EventDescriptionText", "EventButtonsPanel", "EventOption1Button",
// "EventOption2Button") and the encounter buttons ("BattleButtonsPanel" with "BattleButton" and
// "EscapeButton"), all hidden until needed, laid over the home page's action bar (the exploration
// component hides its actionButtons while either is shown). Buttons named
// "ExploreButton" and "GatherButton" that already exist (under the canvas, or in the scene for a
// null canvas) are wired to the two actions; others can be wired with BindExploreButton /
// BindGatherButton. Buttons that leave the home page ask ExpeditionModule::CanLeaveHome() first.
ExplorationUi AddExplorationUi(engine::GameObject* canvas);
void BindExploreButton(engine::GameObject* button, const ExplorationUi& ui);
void BindGatherButton(engine::GameObject* button, const ExplorationUi& ui);

}  // namespace scenes
