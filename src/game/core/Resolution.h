#pragma once

#include "engine/ui/Geometry.h"
#include "game/core/single.h"

namespace game {

// Keeps the picture at 16:9: once, when it is created, it letterboxes the camera's viewport to
// the screen's shape (bars above and below on taller screens, left and right on wider ones). It
// sits on the camera object of the first scene and lives for the program run; it is not
// recomputed when the window changes size later.
class Resolution : public single<Resolution> {
 public:
  // The normalised viewport for a screen of this size.
  static engine::Rect ViewportFor(int screenWidth, int screenHeight);

 protected:
  void Awake() override;
};

}  // namespace game
