#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

namespace game {

// The naming step of "Character formation". Coming into being it makes sure the run state exists,
// which rolls the new character; the confirm button hands the typed name to the run state, which
// opens the home scene.
class CharacterFormationBootstrapper : public engine::Component {
 public:
  engine::Ref<engine::InputField> nameInput;

  void OnConfirmNameButtonClick();

 protected:
  void Awake() override;
};

}  // namespace game
