/*
 * Connects the naming page to the run state: creating the page creates the run, and confirming
 * passes the typed text on.
 */
#include "game/shell/CharacterFormationBootstrapper.h"

#include "game/archive/GameUIButtons.h"
#include "game/core/running.h"

namespace game {

void CharacterFormationBootstrapper::Awake() { single<running>::Instance(); }

void CharacterFormationBootstrapper::OnConfirmNameButtonClick() {
  engine::InputField* field = nameInput.get();
  // Without an input field an empty name is handed over.
  single<running>::Instance()->InputName(field ? field->text() : std::string());
}

void CharacterFormationBootstrapper::Back() { GameUIButtons::NewGame(); }

}  // namespace game
