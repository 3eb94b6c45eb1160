#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Geometry.h"

namespace scenes {

// The "BackButton" of a page opened from the home scene: a tap returns to "SampleScene". Placed
// top right unless given a rectangle.
engine::Button* AddBackButton(engine::GameObject* parent, engine::Rect rect = {1640, 36, 240, 88});
// The same button on a page without an Escape handler of its own: Escape leaves it too.
engine::Button* AddBackButtonLeftOnEscape(engine::GameObject* parent);

}  // namespace scenes
