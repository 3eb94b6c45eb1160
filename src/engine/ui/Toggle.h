#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// An on/off switch; a tap flips it and raises onValueChanged.
class Toggle : public Component {
 public:
  Event<bool> onValueChanged;
  bool interactable = true;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);
  bool Click();
  std::string_view KindName() const override { return "Toggle"; }
  std::string DumpText() const override { return isOn_ ? "on" : "off"; }

 private:
  bool isOn_ = false;
};

}  // namespace engine
