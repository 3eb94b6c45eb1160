/*
 * Attaches a game::q component to the button's own object and has the tap call qq() on it; the
 * Escape variant only sets a flag on that same component.
 */
#include "scenes/BackButtonUi.h"

#include "engine/Ref.h"
#include "engine/ui/Ui.h"
#include "game/backpack/q.h"

namespace scenes {

engine::Button* AddBackButton(engine::GameObject* parent, engine::Rect rect) {
  engine::Button* button = engine::ui::MakeButton(parent, "BackButton", rect, "返回");
  engine::Ref<game::q> back = button->gameObject()->AddComponent<game::q>();
  button->AddListener([back] {
    // The Ref is resolved at tap time, and a null result makes the tap do nothing.
    if (game::q* q = back.get()) q->qq();
  });
  return button;
}

engine::Button* AddBackButtonLeftOnEscape(engine::GameObject* parent) {
  engine::Button* button = AddBackButton(parent);
  button->gameObject()->GetComponent<game::q>()->leaveOnEscape = true;
  return button;
}

}  // namespace scenes
