#pragma once

#include "app/headless/CommandLine.h"

namespace engine {
class GameObject;
}

namespace app {

class FontAtlas;
class Renderer;
class SdlWindow;

// The windowed program: opens the window on the first scene and runs until the player quits
// (or, with a screenshot asked for, until the picture is written). Returns the exit code.
int RunWindow(const CommandLine& line);

// Registers the scenes, loads the first one and builds the font for what it shows.
void BootFirstScreen(FontAtlas& fonts);
// Lays out and draws the loaded scenes into the window's back buffer, drawing again only where
// the picture differs from the last one. False (and nothing to present) when nothing looks
// different, unless always.
bool DrawFrame(SdlWindow& window, Renderer& renderer, const engine::GameObject* hovered,
               const engine::GameObject* pressed, bool always);

}  // namespace app
