#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

// The start button of "Start interface": opens the difficulty choice (without the teardown; the
// new-game button clears the run first).
class start : public engine::Component {
 public:
  void Startgame();
  // Why no new run can start, for the title screen: the race table has no row a character can
  // be rolled from. Empty when a run can start.
  static std::string NewRunRefusal();
};

}  // namespace game
