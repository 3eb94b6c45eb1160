#include "game/backpack/q.h"

#include "engine/Scene.h"

namespace game {

void q::qq() { engine::SceneManager::LoadScene("SampleScene"); }

}  // namespace game
