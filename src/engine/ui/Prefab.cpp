#include "engine/ui/Prefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

GameObject* Prefab::Instantiate(GameObject* parent) const {
  if (!build_) {
    Log::Error("Instantiate: the template is empty");
    return nullptr;
  }
  return build_(parent);
}

}  // namespace engine
