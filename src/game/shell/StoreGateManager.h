#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The login gate of the first scene: the title screen opens only once a store account is logged
// in and the store's age-compliance check has let it play. With an account already on this
// device the check starts by itself; otherwise the player logs in with the button. Every step
// waits for the store's answer without holding up the frame. What went wrong (or a login kept
// for this run only) shows in hintText. Lives with the gate scene.
class StoreGateManager : public engine::Component {
 public:
  engine::Ref<engine::Text> hintText;

  void OnTapLoginButtonClick();
  void StartCheckCompliance();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine StartSequence();
  engine::Routine LoginSequence();
  engine::Routine CheckSequence();
};

}  // namespace game
