#pragma once

#include "engine/Component.h"

namespace game {

// The back button of the pages opened from the home scene ("BackButton"): it returns home, and
// on the pages that set leaveOnEscape so does the Escape key (the map and the personal page
// handle Escape themselves). Lives with its page.
class q : public engine::Component {
 public:
  bool leaveOnEscape = false;

  // Loads "SampleScene".
  void qq();

 protected:
  void Update() override;
};

}  // namespace game
