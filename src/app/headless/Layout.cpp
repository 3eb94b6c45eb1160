#include "app/headless/Layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace app {
namespace {

// One walk over the active objects finds both kinds (this runs every frame).
void Collect(const engine::GameObject* object, std::vector<engine::LayoutGroup*>& layouts,
             std::vector<engine::ScrollRect*>& scrolls) {
  if (object->IsDestroyed() || !object->activeSelf()) return;
  for (auto& c : object->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    const std::type_info& type = typeid(*c);
    if (type == typeid(engine::LayoutGroup)) layouts.push_back(static_cast<engine::LayoutGroup*>(c.get()));
    else if (type == typeid(engine::ScrollRect)) scrolls.push_back(static_cast<engine::ScrollRect*>(c.get()));
  }
  for (auto& child : object->children()) Collect(child.get(), layouts, scrolls);
}

}  // namespace

engine::Rect Letterbox(float windowWidth, float windowHeight) {
  float w = std::max(windowWidth, 1.0f);
  float h = std::max(windowHeight, 1.0f);
  float scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
  float vw = engine::kCanvasWidth * scale;
  float vh = engine::kCanvasHeight * scale;
  return {std::floor((w - vw) / 2), std::floor((h - vh) / 2), vw, vh};
}

void LayoutPass() {
  static std::vector<engine::LayoutGroup*> layouts;
  static std::vector<engine::ScrollRect*> scrolls;
  layouts.clear();
  scrolls.clear();
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) Collect(root, layouts, scrolls);
  // Innermost first: a list's height is known before the list around it is laid out.
  for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) (*it)->Apply();
  for (engine::ScrollRect* scroll : scrolls) scroll->ApplyLayout(engine::WorldRectOf(scroll->gameObject()).h);
}

}  // namespace app
