#pragma once

#include "engine/ui/Geometry.h"

namespace engine {
class GameObject;
}
namespace game {
class BattleManager;
}

namespace scenes {

// The battle screen's enemy panel: the potion panel opens over it, clear of the battle log and of
// the player's own values.
inline constexpr engine::Rect kEnemyPanelArea{1336, 24, 560, 660};

// Adds the potion button and the potion panel to the battle screen (under canvas, or as roots
// when it is null). The button goes into the object "PotionButtonArea" when there is one.
void AddPotionPanel(engine::GameObject* canvas, game::BattleManager* battleManager);

}  // namespace scenes
