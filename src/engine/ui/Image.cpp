/*
 * Sets an image's colour, marking the engine dirty only on a change.
 */
#include "engine/ui/Image.h"

#include "engine/Engine.h"

namespace engine {

void Image::SetColor(Color c) {
  if (c == color) return;
  color = c;
  Engine::MarkDirty();
}

}  // namespace engine
