/*
 * Forwards the confirm click to the run state's InputName without an argument.
 */
#include "game/shell/CharacterFormationUI.h"

#include "game/core/running.h"

namespace game {

void CharacterFormationUI::OnConfirmNameButtonClick() { single<running>::Instance()->InputName(); }

}  // namespace game
