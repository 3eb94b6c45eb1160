#pragma once

#include "engine/Component.h"

namespace game {

// The start button of "Start interface": opens the difficulty choice (without the teardown; the
// new-game button clears the run first).
class start : public engine::Component {
 public:
  void Startgame();
};

}  // namespace game
