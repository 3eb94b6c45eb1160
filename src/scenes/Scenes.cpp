#include "scenes/Scenes.h"

#include "engine/Scene.h"

namespace scenes {

void RegisterAll() {}

const char* FirstScene() { return "Start interface"; }

}  // namespace scenes
