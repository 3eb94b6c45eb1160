#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

namespace game {

// The naming step of "Character formation". Coming into being it makes sure the run state exists,
// which rolls the new character; the confirm button hands the typed name to the run state, which
// opens the home scene, and the back key returns to the choice of era.
class CharacterFormationBootstrapper : public engine::Component {
 public:
  engine::Ref<engine::InputField> nameInput;

  void OnConfirmNameButtonClick();
  // The back key: the character rolled here and its starting items go with the run made for it,
  // and the choice of era opens again.
  static void Back();

 protected:
  void Awake() override;
};

}  // namespace game
