/*
 * Runs the game from text commands, without a window. Each script line goes through Execute to the
 * handler registered under its first word; handlers that act on the game post input or change
 * engine state, then call Step, so the effect is in place before the next line is read. Step is
 * one engine frame followed by layout, and Frames and Wait are built on it. Engine state is shared
 * by the process: the constructor resets the quit request and seeds before loading a scene, and
 * the destructor shuts the engine down.
 */
#include "app/headless/Runner.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/headless/EventSystem.h"
#include "app/headless/Layout.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

// Blank text gives an empty string. Only the ends are cut, so blanks inside a scene name or a
// typed text survive.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// A text as the dump shows it: quoted, with line breaks and quotes escaped.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out + "\"";
}

// Inactive objects are collected too, so that a failing command can report them. A parent comes
// before its children, and this order decides which namesake a command tries first.
void CollectNamed(engine::GameObject* object, const std::string& name, std::vector<engine::GameObject*>& out) {
  if (object->IsDestroyed()) return;
  if (object->name == name) out.push_back(object);
  for (auto& child : object->children()) CollectNamed(child.get(), name, out);
}

// How an object looks in a failure message: its name with "(inactive)" when it is not shown.
std::string Describe(const engine::GameObject* object) {
  std::string out = object->name;
  if (!object->activeInHierarchy()) out += " (inactive)";
  return out;
}

// The text a player reads on an object: its own Text, else its first active descendant Text,
// else an input field's content.
const engine::Text* ShownText(const engine::GameObject* object) {
  if (auto* own = object->GetComponent<engine::Text>()) return own;
  // Null when there is no such Text; expect-text then looks for an input field itself.
  return object->GetComponentInChildren<engine::Text>(false);
}

void DumpObject(const engine::GameObject* object, int depth, std::ostringstream& out) {
  // Returning here leaves out the children as well.
  if (object->IsDestroyed() || EventSystem::IsSystemObject(object)) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << object->name;
  std::string kinds;
  std::string text;
  for (auto& component : object->components()) {
    if (component->IsDestroyed()) continue;
    std::string_view kind = component->KindName();
    // Skipped components give neither a kind nor a text.
    if (kind.empty() || kind == "Rect") continue;
    if (!kinds.empty()) kinds += ' ';
    kinds += kind;
    // The first component with a text to show supplies it; later ones add only their kind.
    if (text.empty()) text = component->DumpText();
  }
  if (!kinds.empty()) out << " [" << kinds << "]";
  if (!text.empty()) out << ' ' << Quote(text);
  if (!object->activeSelf()) out << " (inactive)";
  out << '\n';
  for (auto& child : object->children()) DumpObject(child.get(), depth + 1, out);
}

}  // namespace

// Gives the first word and the rest, both trimmed: " Name  hello world " becomes "Name" and "hello
// world". A name with a blank in it cannot be the first of two arguments; commands that take only
// a name, such as click and scene, use the whole argument text instead.
std::pair<std::string, std::string> SplitFirst(const std::string& text) {
  std::string trimmed = Trim(text);
  size_t space = trimmed.find_first_of(" \t");
  if (space == std::string::npos) return {trimmed, {}};
  return {trimmed.substr(0, space), Trim(trimmed.substr(space + 1))};
}

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options{}) {}

HeadlessRunner::HeadlessRunner(Options options) : options_(options) {
  // Written as a negation so that NaN is replaced along with zero and negative values; Wait
  // divides by this number.
  if (!(options_.frameSeconds > 0)) options_.frameSeconds = 1.0f / 60.0f;
  AddBuiltinCommands();
  // Added after the built-in commands, so a game command of the same name replaces the built-in
  // one.
  AddGameCommands(*this);
  // A quit request left from an earlier run would otherwise end a script after its first line.
  engine::Application::ResetQuit();
  // Seeded before the first scene loads, so that random draws made while loading follow the seed
  // too.
  if (options_.seed) engine::Random::Seed(*options_.seed);
  // Without boot, no scene is registered or loaded and no frame is run here.
  if (!options_.boot) return;
  scenes::RegisterAll();
  engine::SceneManager::LoadScene(scenes::FirstScene());
  // The login gate goes on by itself when an account is kept on this device; let it settle.
  for (int i = 0; i < 3; ++i) Step();
}

HeadlessRunner::~HeadlessRunner() {
  // The queue is static and outlives this runner; actions left in it would run in the next one's
  // first frame.
  EventSystem::ClearQueue();
  engine::Engine::Shutdown();
  engine::Application::ResetQuit();
}

void HeadlessRunner::AddCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

bool HeadlessRunner::quitRequested() const { return engine::Application::QuitRequested(); }

void HeadlessRunner::Step() {
  engine::Engine::Frame(options_.frameSeconds);
  // A set hook replaces the layout pass, so it has to lay the scenes out itself if later steps
  // need that.
  if (afterFrame_)
    afterFrame_();
  else
    LayoutPass();
}

void HeadlessRunner::Frames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

void HeadlessRunner::Wait(float seconds) {
  // Also turns away NaN; zero seconds runs no frame.
  if (!(seconds > 0)) return;
  // Rounds up so that the time asked for has passed, and the small subtraction keeps a float error
  // from adding a frame. At 60 frames a second, 1 second gives 60 frames, and 0.01 seconds, 0.6 of
  // a frame, gives 1.
  Frames(static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-4f)));
}

std::vector<engine::GameObject*> HeadlessRunner::FindAll(const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) CollectNamed(root, name, out);
  // An object whose own name holds a slash is found by that name; otherwise a slash separates a
  // path of names.
  if (!out.empty() || name.find('/') == std::string::npos) return out;
  std::vector<std::string> steps;
  bool fromRoot = name.front() == '/';
  // Runs while begin is at most the size, so that a trailing slash yields a last empty step, which
  // is refused below. "/A/B" starts at 1 and gives A and B; "A/" gives A and an empty step.
  for (size_t begin = fromRoot ? 1 : 0; begin <= name.size();) {
    size_t end = std::min(name.find('/', begin), name.size());
    steps.push_back(name.substr(begin, end - begin));
    begin = end + 1;
  }
  for (const std::string& step : steps)
    if (step.empty()) return out;  // "a//b" or a trailing slash names nothing
  // The first step is a scene root ("/Root/...") or any object of that name; each further step
  // is a child of the one before.
  std::vector<engine::GameObject*> level;
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) {
    if (!fromRoot)
      CollectNamed(root, steps.front(), level);
    else if (!root->IsDestroyed() && root->name == steps.front())
      level.push_back(root);
  }
  // The level keeps every match so far, so namesakes are followed side by side. Once a step
  // matches nothing, the level stays empty and so does the result.
  for (size_t i = 1; i < steps.size(); ++i) {
    std::vector<engine::GameObject*> next;
    for (engine::GameObject* parent : level)
      for (auto& child : parent->children())
        if (!child->IsDestroyed() && child->name == steps[i]) next.push_back(child.get());
    level = std::move(next);
  }
  return level;
}

std::string HeadlessRunner::Dump() const {
  std::ostringstream out;
  out << "scene: " << engine::SceneManager::ActiveSceneName() << '\n';
  engine::Scene* active = engine::SceneManager::ActiveScene();
  for (auto& root : active->roots()) DumpObject(root.get(), 0, out);
  bool keptHeader = false;
  for (auto& root : engine::SceneManager::KeptScene()->roots()) {
    if (root->IsDestroyed() || EventSystem::IsSystemObject(root.get())) continue;
    // The header waits for the first kept object that is shown; the event system alone does not
    // bring it out.
    if (!keptHeader) out << "kept:\n";
    keptHeader = true;
    DumpObject(root.get(), 1, out);
  }
  return out.str();
}

CommandResult HeadlessRunner::Execute(const std::string& line) {
  std::string trimmed = Trim(line);
  // Blank lines and lines starting with # succeed without output and without running a frame.
  if (trimmed.empty() || trimmed[0] == '#') return CommandResult::Ok();
  auto [name, args] = SplitFirst(trimmed);
  auto it = commands_.find(name);
  if (it == commands_.end()) return CommandResult::Fail("unknown command: " + name);
  Handler handler = it->second;  // a handler may add commands
  return handler(*this, args);
}

// Stops at the first failing line with 1; the end of the input or a quit request gives 0. Lines
// after the stop are not read.
int HeadlessRunner::RunScript(std::istream& in, std::ostream& out) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    CommandResult result = Execute(line);
    if (!result.output.empty()) {
      out << result.output;
      // Dump ends its output with a line break already, while one-line answers do not.
      if (result.output.back() != '\n') out << '\n';
    }
    out.flush();  // a program that drives the game through a pipe reads each answer at once
    if (!result.ok) {
      out << "line " << number << " failed: " << Trim(line) << '\n';
      return 1;
    }
    // Asked after the failure check, so a command that fails and also quits still gives 1.
    if (quitRequested()) {
      out << "quit\n";
      return 0;
    }
  }
  return 0;
}

// The expect commands and dump only read the state the last frame left and let no time pass. The
// commands that act on the game run their frames before they answer.
void HeadlessRunner::AddBuiltinCommands() {
  AddCommand("click", [](HeadlessRunner& runner, const std::string& name) {
    if (name.empty()) return CommandResult::Fail("click: which object?");
    std::vector<engine::GameObject*> found = FindAll(name);
    // The first namesake that can take a tap gets it; the others are passed over.
    for (engine::GameObject* object : found) {
      auto* button = object->GetComponent<engine::Button>();
      auto* toggle = object->GetComponent<engine::Toggle>();
      bool canTap = (button && button->CanClick()) || (toggle && toggle->interactable && toggle->isActiveAndEnabled());
      if (!canTap) continue;
      engine::Ref<engine::GameObject> target(object);
      // Shared with the queued action, because the queue holds its own copy of the lambda and the
      // result has to come back from there.
      auto tapped = std::make_shared<bool>(false);
      EventSystem::Post([target, tapped] {
        // The object may have gone between posting and running; the flag then stays false and the
        // command fails.
        engine::GameObject* o = target.get();
        if (!o) return;
        auto* pointer = o->GetComponent<engine::PointerEvents>();
        if (pointer) pointer->PointerDown();
        // A PointerDown listener may remove the object, so the Ref is asked again here and once
        // more before the click.
        if (pointer && target) pointer->PointerUp();
        if (!target) return;
        if (auto* b = o->GetComponent<engine::Button>())
          *tapped = b->Click();
        else if (auto* t = o->GetComponent<engine::Toggle>())
          *tapped = t->Click();
      });
      runner.Step();
      if (!*tapped) return CommandResult::Fail("click " + name + ": the button did not take the tap");
      return CommandResult::Ok();
    }
    std::string message = "click " + name + ": no active button named " + name;
    if (found.empty()) return CommandResult::Fail(message + " (no object of that name)");
    message += "; found:";
    for (engine::GameObject* object : found) {
      message += ' ';
      message += Describe(object);
      // Says why each namesake was turned down. A hidden button that is interactable gets only the
      // "(inactive)" from Describe, and an active toggle that is not interactable shows as
      // blocked.
      auto* button = object->GetComponent<engine::Button>();
      if (!button && !object->GetComponent<engine::Toggle>())
        message += " [no button]";
      else if (button && !button->interactable())
        message += " [not interactable]";
      else if (object->activeInHierarchy())
        message += " [blocked]";
    }
    return CommandResult::Fail(message);
  });

  AddCommand("type", [](HeadlessRunner& runner, const std::string& args) {
    // The text is the rest of the line. When it is empty, the field is still focused and its edit
    // ended.
    auto [name, text] = SplitFirst(args);
    if (name.empty()) return CommandResult::Fail("type: which field?");
    std::vector<engine::GameObject*> found = FindAll(name);
    for (engine::GameObject* object : found) {
      auto* field = object->GetComponent<engine::InputField>();
      if (!field || !field->interactable || !field->isActiveAndEnabled()) continue;
      engine::Ref<engine::InputField> target(field);
      // A plain copy, since a lambda cannot capture a structured binding before C++20.
      std::string typed = text;
      EventSystem::Post([target, typed] {
        if (!target) return;
        target->focused = true;
        target->Append(typed);
        // Append may run listeners that remove the field, so it is looked at again before the edit
        // ends.
        if (!target) return;
        target->focused = false;
        target->EndEdit();
      });
      runner.Step();
      return CommandResult::Ok();
    }
    std::string message = "type " + name + ": no active input field named " + name;
    for (engine::GameObject* object : found) message += "; found " + Describe(object);
    return CommandResult::Fail(message);
  });

  AddCommand("key", [](HeadlessRunner& runner, const std::string& args) {
    std::optional<engine::Key> key = engine::Input::Parse(args);
    if (!key)
      return CommandResult::Fail("key: unknown key \"" + args + "\" (Escape, Return, Backspace, Space, Tab, A-Z)");
    // Pressed before the step, so that the frame it runs can see the key.
    engine::Input::Press(*key);
    runner.Step();
    return CommandResult::Ok();
  });

  AddCommand("wait", [](HeadlessRunner& runner, const std::string& args) {
    char* end = nullptr;
    float seconds = std::strtof(args.c_str(), &end);
    // The whole argument must be a number from 0 to 86400: "0.5" passes, "5s" fails at the s, and
    // NaN fails because the comparison is negated.
    if (args.empty() || end == args.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 86400)
      return CommandResult::Fail("wait: not a number of seconds: \"" + args + "\"");
    runner.Wait(seconds);
    return CommandResult::Ok();
  });

  AddCommand("frames", [](HeadlessRunner& runner, const std::string& args) {
    char* end = nullptr;
    long count = std::strtol(args.c_str(), &end, 10);
    // The upper limit keeps the cast to int exact, and it also refuses the largest long that
    // strtol returns on overflow.
    if (args.empty() || end == args.c_str() || *end != '\0' || count < 0 || count > 10'000'000)
      return CommandResult::Fail("frames: not a frame count: \"" + args + "\"");
    runner.Frames(static_cast<int>(count));
    return CommandResult::Ok();
  });

  AddCommand("scene", [](HeadlessRunner& runner, const std::string& name) {
    if (!engine::SceneManager::Has(name)) {
      std::string message = "scene: no scene named \"" + name + "\"; scenes:";
      for (auto& known : engine::SceneManager::Names()) message += " \"" + known + "\"";
      return CommandResult::Fail(message);
    }
    engine::SceneManager::LoadScene(name);
    // Gives the loaded scene a frame before the next command looks at it.
    runner.Step();
    return CommandResult::Ok();
  });

  AddCommand("expect-scene", [](HeadlessRunner&, const std::string& name) {
    std::string active = engine::SceneManager::ActiveSceneName();
    if (active == name) return CommandResult::Ok();
    return CommandResult::Fail("expect-scene: expected \"" + name + "\", the active scene is \"" + active + "\"");
  });

  AddCommand("expect-text", [](HeadlessRunner&, const std::string& args) {
    auto [name, expected] = SplitFirst(args);
    std::vector<engine::GameObject*> found = FindAll(name);
    std::string seen;
    for (engine::GameObject* object : found) {
      // Hidden namesakes do not count, and one shown object with the right text is enough. The
      // other texts are gathered for the failure message.
      if (!object->activeInHierarchy()) continue;
      std::string shown;
      if (const engine::Text* text = ShownText(object))
        shown = text->text();
      else if (auto* field = object->GetComponent<engine::InputField>())
        shown = field->text();
      else
        continue;
      // Compares the raw text exactly, colour tags included. The expected text was trimmed, so a
      // shown text with blanks at its ends does not match.
      if (shown == expected) return CommandResult::Ok();
      seen += ' ';
      seen += Quote(shown);
    }
    if (found.empty()) return CommandResult::Fail("expect-text " + name + ": no object of that name");
    if (seen.empty()) {
      std::string message = "expect-text " + name + ": no shown text; found:";
      for (engine::GameObject* object : found) {
        message += ' ';
        message += Describe(object);
      }
      return CommandResult::Fail(message);
    }
    return CommandResult::Fail("expect-text " + name + ": expected " + Quote(expected) + ", found" + seen);
  });

  AddCommand("dump", [](HeadlessRunner& runner, const std::string&) { return CommandResult::Ok(runner.Dump()); });

  AddCommand("try", [](HeadlessRunner& runner, const std::string& command) {
    // Runs the rest of the line as a command of its own. A failure is turned into a success that
    // keeps its message, so the script goes on; whatever the command changed before failing stays
    // changed.
    CommandResult result = runner.Execute(command);
    if (result.ok) return result;
    return CommandResult::Ok("(ignored) " + result.output);
  });
}

}  // namespace app
