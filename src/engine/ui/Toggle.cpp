/*
 * Flips the switch by code or by tap; both go through SetIsOn, which ignores an unchanged state.
 */
#include "engine/ui/Toggle.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  Engine::MarkDirty();
  // Comes last, so listeners already see the new state.
  if (notify) onValueChanged.Invoke(on);
}

bool Toggle::Click() {
  if (!interactable || !isActiveAndEnabled() || !CanvasGroup::InteractableAt(gameObject())) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace engine
