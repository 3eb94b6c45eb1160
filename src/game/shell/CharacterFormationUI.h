#pragma once

#include "engine/Component.h"

namespace game {

// A confirm button that takes the name from the run state's own input field.
class CharacterFormationUI : public engine::Component {
 public:
  void OnConfirmNameButtonClick();
};

}  // namespace game
