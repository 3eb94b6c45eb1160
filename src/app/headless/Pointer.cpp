/*
 * Turns canvas points and keystrokes into taps, pointer events, scrolling and text edits on the
 * game's widgets. HitTest resolves a point: it walks the scene roots for the topmost target, then
 * climbs from there to find the handlers. Down remembers the pressed object and the focused field,
 * and Up compares a new hit with that press before it clicks. Typed text goes to the remembered
 * field until Unfocus ends its edit.
 */
#include "app/headless/Pointer.h"

#include "app/headless/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

bool BlocksNoRaycasts(const engine::GameObject* object) {
  for (auto& c : object->components())
    if (auto* g = dynamic_cast<const engine::CanvasGroup*>(c.get()); g && g->enabled() && !g->blocksRaycasts) return true;
  return false;
}

bool TakesTaps(const engine::GameObject* object) {
  if (auto* image = object->GetComponent<engine::Image>(); image && image->enabled() && image->raycastTarget) return true;
  if (auto* b = object->GetComponent<engine::Button>(); b && b->enabled()) return true;
  if (auto* t = object->GetComponent<engine::Toggle>(); t && t->enabled()) return true;
  if (auto* f = object->GetComponent<engine::InputField>(); f && f->enabled()) return true;
  return false;
}

// Depth first in drawing order: the last object found is the topmost.
void Walk(engine::GameObject* object, float x, float y, engine::GameObject*& top) {
  // Returning here drops the whole subtree, so an active child of an inactive or blocked object is
  // not hit either.
  if (object->IsDestroyed() || !object->activeSelf() || BlocksNoRaycasts(object)) return;
  engine::Rect rect = engine::WorldRectOf(object);
  if (TakesTaps(object) && rect.Contains(x, y)) top = object;
  // Other parents do not clip: a child reaching outside its parent's rectangle is still tested.
  if (object->GetComponent<engine::ScrollRect>() && !rect.Contains(x, y)) return;  // content is clipped
  for (auto& child : object->children()) Walk(child.get(), x, y, top);
}

// Passes over disabled components and keeps climbing, so an enabled one further up can still
// answer.
template <class T>
T* Up(engine::GameObject* from) {
  for (engine::GameObject* o = from; o; o = o->parent())
    if (T* t = o->GetComponent<T>(); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace

Hit HitTest(float x, float y) {
  Hit hit;
  // All roots share one target, so a hit under a later root replaces one under an earlier root.
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) Walk(root, x, y, hit.target);
  if (!hit.target) return hit;
  // The first tap handler on the target or above it takes the tap, as far as the nearest one.
  for (engine::GameObject* o = hit.target; o; o = o->parent()) {
    hit.button = o->GetComponent<engine::Button>();
    hit.toggle = o->GetComponent<engine::Toggle>();
    hit.field = o->GetComponent<engine::InputField>();
    if (hit.button || hit.toggle || hit.field) break;
  }
  hit.pointer = Up<engine::PointerEvents>(hit.target);
  hit.scroll = Up<engine::ScrollRect>(hit.target);
  return hit;
}

void PointerInput::Down(float x, float y) {
  Hit hit = HitTest(x, y);
  // A field that is not interactable or not active counts as none, so pressing it still ends an
  // edit going on elsewhere.
  engine::InputField* field = hit.field && hit.field->interactable && hit.field->isActiveAndEnabled() ? hit.field : nullptr;
  if (focused_.get() != field) Unfocus();
  if (field) {
    field->focused = true;
    focused_ = field;
  }
  pressed_ = hit.button ? hit.button->gameObject() : hit.toggle ? hit.toggle->gameObject() : nullptr;
  pressedPointer_ = hit.pointer;
  if (hit.pointer) hit.pointer->PointerDown();
}

void PointerInput::Up(float x, float y) {
  // Taken and cleared before any listener runs, so one press gives at most one tap.
  engine::Ref<engine::GameObject> pressed = pressed_;
  pressed_.reset();
  if (engine::PointerEvents* pointer = pressedPointer_.get()) {
    pressedPointer_.reset();
    pointer->PointerUp();
  }
  if (!pressed) return;  // nothing pressed, or it went away meanwhile
  // Tested afresh after PointerUp, whose listeners may have changed the scene. A release over a
  // child image of the button still clicks, because HitTest climbs from the image to the same
  // button.
  Hit hit = HitTest(x, y);
  if (hit.button && hit.button->gameObject() == pressed.get()) hit.button->Click();
  else if (hit.toggle && hit.toggle->gameObject() == pressed.get()) hit.toggle->Click();
}

void PointerInput::Wheel(float x, float y, float notches) {
  // One notch up becomes ScrollBy(-80), one notch down ScrollBy(80).
  if (engine::ScrollRect* scroll = HitTest(x, y).scroll) scroll->ScrollBy(-notches * 80);
}

void PointerInput::Type(const std::string& text) {
  if (engine::InputField* field = focused_.get(); field && field->isActiveAndEnabled()) field->Append(text);
}

void PointerInput::Backspace() {
  if (engine::InputField* field = focused_.get(); field && field->isActiveAndEnabled()) field->Backspace();
}

void PointerInput::Return() { Unfocus(); }

engine::InputField* PointerInput::focused() const { return focused_.get(); }

bool PointerInput::KeyForGame(engine::Key key) {
  if (!focused_) return true;
  // The posted action uses this object, which must still exist when it runs.
  if (key == engine::Key::Escape) EventSystem::Post([this] { Unfocus(); });
  return false;
}

void PointerInput::Unfocus() {
  engine::InputField* field = focused_.get();
  // Cleared before EndEdit, so a listener that calls Unfocus again finds no field and the edit
  // ends once.
  focused_.reset();
  if (!field) return;
  field->focused = false;
  field->EndEdit();
}

}  // namespace app
