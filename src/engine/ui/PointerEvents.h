#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// Press and release notifications for a widget (a hold is a press followed later by a release).
class PointerEvents : public Component {
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;
  void PointerDown() {
    if (isActiveAndEnabled()) onPointerDown.Invoke();
  }
  void PointerUp() {
    if (isActiveAndEnabled()) onPointerUp.Invoke();
  }
  std::string_view KindName() const override { return "Pointer"; }
};

}  // namespace engine
