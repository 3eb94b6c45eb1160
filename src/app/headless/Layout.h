#pragma once

namespace app {

// Runs the layout groups of the loaded scenes, innermost first, then clamps every scroll view to
// its content (and applies a pending scroll to the bottom). The window runs it before drawing,
// after measuring texts; the headless runner after every frame.
void LayoutPass();

}  // namespace app
