#include "app/Window.h"

#include <iostream>

namespace app {

int RunWindow(const CommandLine&) {
  std::cerr << "the window is not built yet; use --headless\n";
  return 1;
}

}  // namespace app
