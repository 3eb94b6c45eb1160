#pragma once

#include "engine/Component.h"

namespace game {

// The back button of the pages opened from the home scene ("BackButton"): it returns home.
// Lives with its page.
class q : public engine::Component {
 public:
  // Loads "SampleScene".
  void qq();
};

}  // namespace game
