/*
 * Settles bad arguments (exit code 2) and help requests (0) before either front end runs;
 * otherwise the chosen front end's return value becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Window.h"
#include "app/headless/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::CommandLine line = app::CommandLine::Parse(args);
  if (!line.error.empty()) {
    std::cerr << line.error << '\n' << app::CommandLine::Usage();
    return 2;
  }
  if (line.help) {
    std::cout << app::CommandLine::Usage();
    return 0;
  }
  if (line.headless) return app::RunHeadless(line, std::cin, std::cout, std::cerr);
  return app::RunWindow(line);
}
