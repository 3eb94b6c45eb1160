/*
 * Works out fading and tap gating by walking from an object up to its root, looking at each
 * enabled CanvasGroup on the way. Nothing is cached, so changes count at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  // Compared after clamping, so 1.5 on a group already at 1 changes nothing.
  if (a == alpha) return;
  alpha = a;
  Engine::MarkDirty();
}

float CanvasGroup::AlphaAt(const GameObject* object) {
  float a = 1;
  for (const GameObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
          g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
        return false;
  return true;
}

}  // namespace engine
