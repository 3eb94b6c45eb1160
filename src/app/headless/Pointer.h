#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {
enum class Key;
class Button;
class GameObject;
class InputField;
class PointerEvents;
class ScrollRect;
class Toggle;
}  // namespace engine

namespace app {

// What lies under a point of the reference canvas: the topmost object that takes taps (an
// Image with raycastTarget, a Button, a Toggle or an InputField; scroll views clip their
// content) and the handlers found on it or its ancestors. An Image with no handler above a
// button shadows it: the tap goes nowhere.
struct Hit {
  engine::GameObject* target = nullptr;
  engine::Button* button = nullptr;
  engine::Toggle* toggle = nullptr;
  engine::InputField* field = nullptr;
  engine::PointerEvents* pointer = nullptr;
  engine::ScrollRect* scroll = nullptr;
};
Hit HitTest(float canvasX, float canvasY);

// A mouse or a finger on the canvas, with the focused text field. Its methods run inside a frame
// (through EventSystem::Post), so what the listeners do behaves as in a frame. Lives as long as
// the window.
class PointerInput {
 public:
  // A press: pointer-down on the widget under it, focus for a text field (and the end of the
  // edit of the field that had it).
  void Down(float canvasX, float canvasY);
  // A release: pointer-up where the press went, and a tap when it is over the pressed widget.
  void Up(float canvasX, float canvasY);
  // A wheel turn (positive: up) over a scroll view.
  void Wheel(float canvasX, float canvasY, float notches);
  // Typed text, backspace and return for the focused field.
  void Type(const std::string& text);
  void Backspace();
  void Return();
  engine::InputField* focused() const;
  // A key as it is pressed: whether the game sees it. While a field has focus the field keeps
  // the keys to itself, and Escape ends the typing (the field keeps its text) instead of
  // leaving the page; the next Escape is the page's again.
  bool KeyForGame(engine::Key key);
  // Drops the focus, ending its edit.
  void Unfocus();

 private:
  engine::Ref<engine::GameObject> pressed_;
  engine::Ref<engine::PointerEvents> pressedPointer_;
  engine::Ref<engine::InputField> focused_;
};

}  // namespace app
