/*
 * Turns the screen's aspect ratio into a centred, normalised 16:9 viewport and applies it once.
 */
#include "game/core/Resolution.h"

#include "engine/Screen.h"

namespace game {

engine::Rect Resolution::ViewportFor(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
  // A 1920x1200 screen gives a = 0.9, hence y 0.05 and height 0.9.
  const float a = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / 1.7777778f;
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void Resolution::Awake() {
  single::Awake();
  if (!IsRegistered()) return;
  engine::Screen::SetViewport(ViewportFor(engine::Screen::width(), engine::Screen::height()));
}

}  // namespace game
