#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree: alpha multiplies every colour below it, and with interactable
// or blocksRaycasts off nothing below it takes taps.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  void SetAlpha(float a);

  // The product of the alphas of every group on the object and above it.
  static float AlphaAt(const GameObject* object);
  // False when a group on the object or above it is not interactable or blocks no raycasts.
  static bool InteractableAt(const GameObject* object);
  std::string_view KindName() const override { return "CanvasGroup"; }
};

}  // namespace engine
