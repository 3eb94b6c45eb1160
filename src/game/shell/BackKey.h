#pragma once

#include <functional>

#include "engine/Component.h"

namespace game {

// The back (Escape) key of a page without a back button of its own: a press runs onBack. Lives
// with its page.
class BackKey : public engine::Component {
 public:
  std::function<void()> onBack;

 protected:
  void Update() override;
};

}  // namespace game
