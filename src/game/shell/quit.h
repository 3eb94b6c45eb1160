#pragma once

#include "engine/Component.h"

namespace game {

// The quit button of "Start interface": ends the application.
class quit : public engine::Component {
 public:
  void quitgame();
};

}  // namespace game
