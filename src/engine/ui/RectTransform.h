#pragma once

#include "engine/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

// Where a widget sits inside its parent: anchors are fractions of the parent's rectangle
// (0,0 top-left), offsets are reference-canvas pixels added to the anchored corners.
// An object without a RectTransform covers its parent's rectangle.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{0, 0};
  Vec2 offsetMin{0, 0};  // added to the top-left corner
  Vec2 offsetMax{0, 0};  // added to the bottom-right corner

  // A fixed rectangle at (x, y) from the parent's top-left corner.
  void SetRect(float x, float y, float w, float h);
  // Fills the parent, inset by the given margins.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // Size in pixels when the anchors are a point (SetRect); for stretched rects, the offset span.
  float width() const { return offsetMax.x - offsetMin.x; }
  float height() const { return offsetMax.y - offsetMin.y; }
  void SetHeight(float h) { offsetMax.y = offsetMin.y + h; }

  // The rectangle on the reference canvas, through every parent (scroll offsets included).
  Rect WorldRect() const;
  std::string_view KindName() const override { return "Rect"; }
};

// The reference-canvas rectangle of any object: its RectTransform's, else its parent's.
Rect WorldRectOf(const GameObject* object);

}  // namespace engine
