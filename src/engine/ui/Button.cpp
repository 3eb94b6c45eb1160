/*
 * Decides whether a button takes a tap and describes it as text. Click asks CanClick first, and
 * only a tap that passes marks the engine dirty and runs the listeners.
 */
#include "engine/ui/Button.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

void Button::SetInteractable(bool value) {
  if (value == interactable_) return;
  interactable_ = value;
  Engine::MarkDirty();
}

void Button::AddListener(std::function<void()> listener, const Object* owner) {
  onClick.Subscribe(owner, std::move(listener));
}

bool Button::CanClick() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool Button::Click() {
  if (!CanClick()) return false;
  Engine::MarkDirty();
  onClick.Invoke();
  return true;
}

std::string Button::Label() const {
  if (auto* own = gameObject()->GetComponent<Text>()) return own->text();
  if (auto* child = gameObject()->GetComponentInChildren<Text>(true)) return child->text();
  return {};
}

std::string Button::DumpText() const {
  std::string out = Label();
  // Only the button's own flag shows here, not a blocking CanvasGroup: "Buy" becomes "Buy
  // (disabled)", and no label gives "(disabled)".
  if (!interactable_) out += out.empty() ? "(disabled)" : " (disabled)";
  return out;
}

}  // namespace engine
