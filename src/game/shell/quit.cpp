/*
 * Passes the quit request straight to the engine, with no step before it.
 */
#include "game/shell/quit.h"

#include "engine/Application.h"

namespace game {

void quit::quitgame() { engine::Application::Quit(); }

}  // namespace game
