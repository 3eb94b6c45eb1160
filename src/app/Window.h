#pragma once

#include "app/headless/CommandLine.h"

namespace app {

// The windowed program: opens the window on the first scene and runs until the player quits.
// Returns the exit code.
int RunWindow(const CommandLine& line);

}  // namespace app
