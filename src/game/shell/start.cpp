#include "game/shell/start.h"

#include "engine/Scene.h"

namespace game {

void start::Startgame() { engine::SceneManager::LoadScene("DifficultySelection"); }

}  // namespace game
