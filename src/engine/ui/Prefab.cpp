/*
 * Runs a template's build function under the given parent; an empty template or a parent being
 * destroyed logs an error and yields null, while a null parent is passed on.
 */
#include "engine/ui/Prefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

GameObject* Prefab::Instantiate(GameObject* parent) const {
  if (!build_) {
    Log::Error("Instantiate: the template is empty");
    return nullptr;
  }
  if (parent && parent->IsDestroyed()) {
    Log::Error("Instantiate: the parent is being destroyed");
    return nullptr;
  }
  return build_(parent);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) { return prefab.Instantiate(parent); }

}  // namespace engine
