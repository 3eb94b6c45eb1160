#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Geometry.h"

namespace engine {

// A tappable widget. Its label, if any, is a Text on the same object or on a child.
class Button : public Component {
 public:
  Event<> onClick;
  Color normalColor = Color::Rgb(0x3D5A80);
  Color disabledColor = Color::Rgb(0x555555);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Adds a listener that lives as long as the button (or as long as owner, when given).
  void AddListener(std::function<void()> listener, const Object* owner = nullptr);
  void RemoveAllListeners() { onClick.Clear(); }
  // A tap: runs the listeners when the button is active, enabled and interactable (also through
  // every CanvasGroup above it). Returns whether it ran.
  bool Click();
  // Whether a tap would be taken now.
  bool CanClick() const;
  // The label text (own Text, else the first child Text), or empty.
  std::string Label() const;

  std::string_view KindName() const override { return "Button"; }
  std::string DumpText() const override;

 private:
  bool interactable_ = true;
};

}  // namespace engine
