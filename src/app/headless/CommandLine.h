#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The program's options, as given on its command line.
struct CommandLine {
  bool headless = false;
  bool help = false;
  std::optional<uint64_t> seed;
  std::string script;      // a script file; empty: none (--headless: standard input)
  std::string screenshot;  // windowed: write a PNG of the window ...
  float after = 1;         // ... this many seconds after start-up (or the script's end), then quit
  std::string error;       // set when the line could not be read

  static CommandLine Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

// The --headless program: runs the script (a file, or standard input) and returns the exit code.
int RunHeadless(const CommandLine& line, std::istream& standardInput, std::ostream& out, std::ostream& err);

}  // namespace app
