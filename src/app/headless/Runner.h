#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

// What one script command did: whether it succeeded and what it printed.
struct CommandResult {
  bool ok = true;
  std::string output;
  static CommandResult Ok(std::string output = {}) { return {true, std::move(output)}; }
  static CommandResult Fail(std::string output) { return {false, std::move(output)}; }
};

// Runs the game without a window: boots the scene registry into the first scene, then takes
// script commands one at a time and steps fixed-length frames. Lives for one test or one
// --headless run; its destructor frees every scene.
class HeadlessRunner {
 public:
  struct Options {
    std::optional<uint64_t> seed;       // fixes the random source
    float frameSeconds = 1.0f / 60.0f;  // the fixed frame time
    bool boot = true;                   // register the scenes and load the first one
  };
  using Handler = std::function<CommandResult(HeadlessRunner& runner, const std::string& args)>;

  HeadlessRunner();
  explicit HeadlessRunner(Options options);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // Runs one command line ("click StartButton"). Blank lines and lines starting with '#' do
  // nothing.
  CommandResult Execute(const std::string& line);
  // Runs a script, one command a line, writing each command's output to out. Stops at the first
  // failing command (exit code 1) or when the game asks to quit (exit code 0).
  int RunScript(std::istream& in, std::ostream& out);

  // Adds (or replaces) a command; the handler gets the text after the command's name.
  void AddCommand(const std::string& name, Handler handler);
  bool HasCommand(const std::string& name) const { return commands_.count(name) > 0; }

  // What follows each frame's update: the layout pass by default; the window lays the frame out
  // with its font's measures and shows it.
  void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

  void Frames(int count);
  void Wait(float seconds);
  // The active scene's name, then the loaded objects as an indented tree.
  std::string Dump() const;
  bool quitRequested() const;
  float frameSeconds() const { return options_.frameSeconds; }

  // Every live object with this name in the loaded scenes, depth first, inactive ones included.
  // A name with slashes is a path when no object carries it whole: "Entry/Skill" is every child
  // "Skill" of an object "Entry" anywhere, "/Root/Entry/Skill" starts at a scene root.
  static std::vector<engine::GameObject*> FindAll(const std::string& name);

 private:
  void AddBuiltinCommands();
  void Step();
  Options options_;
  std::map<std::string, Handler> commands_;
  std::function<void()> afterFrame_;
};

// Adds the game's own script commands (fights and the like) to a runner; each area that needs
// one adds its call here.
void AddGameCommands(HeadlessRunner& runner);

// Splits "NAME REST" at the first space.
std::pair<std::string, std::string> SplitFirst(const std::string& text);

}  // namespace app
