/*
 * Polls for Escape on each update and does nothing while no callback is set.
 */
#include "game/shell/BackKey.h"

#include "engine/Input.h"

namespace game {

void BackKey::Update() {
  if (onBack && engine::Input::GetKeyDown(engine::Key::Escape)) onBack();
}

}  // namespace game
