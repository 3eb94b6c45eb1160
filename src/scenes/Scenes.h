#pragma once

namespace scenes {

// Registers the builder of every scene of the game with the engine's scene manager.
void RegisterAll();
// The name of the scene the program starts in.
const char* FirstScene();

}  // namespace scenes
