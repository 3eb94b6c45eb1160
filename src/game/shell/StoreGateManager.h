#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

// The login gate of the first scene: the title screen opens only once a store account is logged
// in and the store's age-compliance check has let it play. With an account already on this
// device the check starts by itself; otherwise the player logs in with the button. Every step
// waits for the store's answer without holding up the frame. Lives with the gate scene.
class StoreGateManager : public engine::Component {
 public:
  void OnTapLoginButtonClick();
  void StartCheckCompliance();

 protected:
  void Start() override;

 private:
  engine::Routine StartSequence();
  engine::Routine LoginSequence();
  engine::Routine CheckSequence();
};

}  // namespace game
