/*
 * Turns the program's arguments into a CommandLine and, for a headless run, feeds a script to a
 * HeadlessRunner. Parsing reports failure through the error field and neither throws nor prints,
 * so that field has to be checked before the other options are used. The run takes its commands
 * from the named file, or from the caller's input stream when no script is named.
 */
#include "app/headless/CommandLine.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>

#include "app/headless/Runner.h"

namespace app {

const char* CommandLine::Usage() {
  return "usage: survival-rpg [--seed N] [--script FILE] [--screenshot FILE --after SECONDS]\n"
         "       survival-rpg --headless [--seed N] [--script FILE]\n"
         "The window runs a script's commands with the answers --headless gives, then takes the\n"
         "screenshot SECONDS after the script's end (without a script, after start-up).\n"
         "Script commands, one a line (headless: standard input without --script):\n"
         "  click NAME, type NAME TEXT, key KEY, wait SECONDS, frames N, scene NAME,\n"
         "  expect-scene NAME, expect-text NAME TEXT, dump, try COMMAND, enemy NAME,\n"
         "  give-skill ID, give-talent ID, give ITEM N\n";
}

// Stops at the first bad argument; options read before it stay set. A repeated option overwrites
// its earlier value.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i past the value, so the loop doesn't read it as an option. The next argument is taken
    // whatever it looks like: "--script --headless" names a script "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        line.error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--seed") {
      if (!value(text)) break;
      uint64_t seed = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      // Parsing stops at the first non-digit, so "12x" is caught by end, while "-1", an empty text
      // or a number beyond 64 bits sets ec.
      if (ec != std::errc() || end != text.data() + text.size()) {
        line.error = "--seed needs a whole number, not \"" + text + "\"";
        break;
      }
      line.seed = seed;
    } else if (arg == "--script") {
      if (!value(line.script)) break;
    } else if (arg == "--screenshot") {
      if (!value(line.screenshot)) break;
    } else if (arg == "--after") {
      if (!value(text)) break;
      char* end = nullptr;
      float seconds = std::strtof(text.c_str(), &end);
      // An empty text would pass the *end test, hence its own check. Writing !(seconds >= 0) also
      // turns away NaN, which seconds < 0 would let through; "inf" fails the upper bound.
      if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > 3600) {
        line.error = "--after needs a number of seconds, not \"" + text + "\"";
        break;
      }
      line.after = seconds;
    } else {
      line.error = "unknown option: " + arg;
      break;
    }
  }
  return line;
}

int RunHeadless(const CommandLine& line, std::istream& standardInput, std::ostream& out, std::ostream& err) {
  std::ifstream file;
  if (!line.script.empty()) {
    file.open(line.script);
    if (!file) {
      err << "cannot open script " << line.script << '\n';
      return 2;
    }
  }
  HeadlessRunner::Options options;
  options.seed = line.seed;
  HeadlessRunner runner(options);
  return runner.RunScript(line.script.empty() ? standardInput : file, out);
}

}  // namespace app
