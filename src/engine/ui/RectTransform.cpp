/*
 * Stores a widget's anchors and offsets and resolves them to a rectangle on the reference canvas.
 * WorldRectOf recurses up to the root, which is placed in the full canvas, and works out each
 * level from its parent's result on every call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
bool Same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::SetRect(float x, float y, float w, float h) {
  Vec2 min{x, y}, max{x + w, y + h};
  // Layouts set the same rectangle again and again; returning early keeps that from marking the
  // engine dirty.
  if (Same(anchorMin, {0, 0}) && Same(anchorMax, {0, 0}) && Same(offsetMin, min) && Same(offsetMax, max)) return;
  anchorMin = anchorMax = {0, 0};
  offsetMin = {x, y};
  offsetMax = {x + w, y + h};
  Engine::MarkDirty();
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
  if (Same(anchorMin, {0, 0}) && Same(anchorMax, {1, 1}) && Same(offsetMin, {left, top}) &&
      Same(offsetMax, {-right, -bottom}))
    return;
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  offsetMin = {left, top};
  // Margins point inwards, so right and bottom are negated: Stretch(10, 20, 30, 40) in 1920 x 1080
  // gives 1880 x 1020 at (10, 20).
  offsetMax = {-right, -bottom};
  Engine::MarkDirty();
}

Rect RectTransform::WorldRect() const { return WorldRectOf(gameObject()); }

Rect WorldRectOf(const GameObject* object) {
  if (!object) return {0, 0, kCanvasWidth, kCanvasHeight};
  Rect parent = object->parent() ? WorldRectOf(object->parent()) : Rect{0, 0, kCanvasWidth, kCanvasHeight};
  // Only the content object itself is shifted; objects below it inherit the shift through the
  // recursion.
  if (object->parent())
    if (auto* scroll = object->parent()->GetComponent<ScrollRect>(); scroll && scroll->content == object)
      parent.y -= scroll->scrollOffset;
  const RectTransform* rt = object->GetComponent<RectTransform>();
  if (!rt) return parent;
  float left = parent.x + rt->anchorMin.x * parent.w + rt->offsetMin.x;
  float top = parent.y + rt->anchorMin.y * parent.h + rt->offsetMin.y;
  float right = parent.x + rt->anchorMax.x * parent.w + rt->offsetMax.x;
  float bottom = parent.y + rt->anchorMax.y * parent.h + rt->offsetMax.y;
  return {left, top, right - left, bottom - top};
}

}  // namespace engine
