/*
 * Leaves the page by loading a scene, on a direct call or on Escape.
 */
#include "game/backpack/q.h"

#include "engine/Input.h"
#include "engine/Scene.h"

namespace game {

void q::qq() { engine::SceneManager::LoadScene("SampleScene"); }

void q::Update() {
  if (leaveOnEscape && engine::Input::GetKeyDown(engine::Key::Escape)) qq();
}

}  // namespace game
