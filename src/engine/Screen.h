#pragma once

#include "engine/ui/Geometry.h"

namespace engine {

// The window's size in pixels and the part of it the canvas is drawn into (normalised
// viewport, set to a 16:9 letterbox by the game's screen-ratio component).
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }
  static Rect viewport() { return viewport_; }
  static void SetViewport(Rect normalized) { viewport_ = normalized; }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline Rect viewport_{0, 0, 1, 1};
};

}  // namespace engine
