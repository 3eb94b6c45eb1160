/*
 * Positions the active children of a group through SetRect and derives the content height from
 * where they end. Apply starts from the group's own world rectangle and may write the height back
 * to its RectTransform and to a ScrollRect parent. ApplyAllLayouts runs this for the groups under
 * each root.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

float LayoutGroup::Apply() {
  GameObject* self = gameObject();
  Rect own = WorldRectOf(self);
  float cursor = padding;
  float cross = padding;
  float rowHeight = 0;
  int perRow = 1;
  if (kind == Kind::Grid && cellSize.x + spacing > 0) {
    // The last column needs no spacing after it, hence the added one: a width of 1000 with padding
    // 8, spacing 8 and cells of 300 gives 992 / 308 = 3.2, so 3 columns.
    float fit = (own.w - 2 * padding + spacing) / (cellSize.x + spacing);
    // The bounds keep the cast in range; NaN and anything below 1 give one column, so the modulo
    // below never divides by zero.
    perRow = fit >= 1 && fit < 10000 ? static_cast<int>(fit) : fit >= 10000 ? 10000 : 1;
  }
  int index = 0;
  for (auto& child : self->children()) {
    // Skipped children do not advance index or cursor, so they leave no gap.
    if (child->IsDestroyed() || !child->activeSelf()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) rt = child->AddComponent<RectTransform>();
    float w = rt->width() > 0 ? rt->width() : cellSize.x;
    float h = rt->height() > 0 ? rt->height() : cellSize.y;
    switch (kind) {
      case Kind::Vertical:
        if (expandWidth) w = own.w - 2 * padding;
        rt->SetRect(padding, cursor, w, h);
        cursor += h + spacing;
        break;
      case Kind::Horizontal:
        rt->SetRect(cursor, padding, w, h);
        cursor += w + spacing;
        rowHeight = std::max(rowHeight, h);
        break;
      case Kind::Grid: {
        int col = index % perRow;
        if (col == 0 && index > 0) cross += cellSize.y + spacing;
        rt->SetRect(padding + col * (cellSize.x + spacing), cross, cellSize.x, cellSize.y);
        rowHeight = cross + cellSize.y;
        break;
      }
    }
    ++index;
  }
  // Takes off the spacing after the last child: two children of 80 with padding and spacing 8 give
  // 184.
  float height = kind == Kind::Vertical     ? cursor - (index > 0 ? spacing : 0) + padding
                 : kind == Kind::Horizontal ? rowHeight + 2 * padding
                                            : (index > 0 ? rowHeight + padding : 2 * padding);
  if (fitContent) {
    // With vertically stretched anchors the height depends on the parent, so it is left alone.
    if (RectTransform* rt = self->GetComponent<RectTransform>(); rt && rt->anchorMin.y == rt->anchorMax.y)
      rt->SetHeight(height);
    if (GameObject* parent = self->parent())
      if (auto* scroll = parent->GetComponent<ScrollRect>(); scroll && scroll->content == self)
        scroll->contentHeight = height;
  }
  return height;
}

void ApplyAllLayouts() {
  for (GameObject* root : SceneManager::AllRoots()) {
    auto groups = root->GetComponentsInChildren<LayoutGroup>();
    // Backwards, so that nested groups have set their heights before the outer one places them.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Apply();
  }
}

}  // namespace engine
