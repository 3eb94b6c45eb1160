#pragma once

#include "engine/ui/Geometry.h"

namespace app {

// The largest 16:9 rectangle centred in a window of this size (in the window's units): where the
// reference canvas is drawn, with bars left and right or above and below.
engine::Rect Letterbox(float windowWidth, float windowHeight);

// Runs the layout groups of the loaded scenes, innermost first, then clamps every scroll view to
// its content (and applies a pending scroll to the bottom). The window runs it before drawing,
// after measuring texts; the headless runner after every frame.
void LayoutPass();

}  // namespace app
