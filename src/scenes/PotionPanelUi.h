#pragma once

namespace engine {
class GameObject;
}
namespace game {
class BattleManager;
}

namespace scenes {

// Adds the potion button and the potion panel to the battle screen (under canvas, or as roots
// when it is null). The button goes into the object "PotionButtonArea" when there is one.
void AddPotionPanel(engine::GameObject* canvas, game::BattleManager* battleManager);

}  // namespace scenes
