#pragma once

#include "engine/Component.h"
#include "engine/ui/Geometry.h"

namespace engine {

// Places the active children of its object one after another (vertical or horizontal) or in a
// grid, for lists that are cloned at run time. With fitContent, the object's own height grows to
// hold its children (and a ScrollRect parent learns the content height).
class LayoutGroup : public Component {
 public:
  enum class Kind { Vertical, Horizontal, Grid };
  Kind kind = Kind::Vertical;
  float spacing = 8;
  float padding = 8;
  Vec2 cellSize{300, 80};  // grid cells; for vertical/horizontal, the child's own size is used
  bool expandWidth = true;  // vertical: children take the full width
  bool fitContent = true;

  // Lays out the children; returns the content height.
  float Apply();
  std::string_view KindName() const override { return "Layout"; }
};

// Runs every layout group of the loaded scenes, innermost first.
void ApplyAllLayouts();

}  // namespace engine
