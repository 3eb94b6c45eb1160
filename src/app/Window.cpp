#include "app/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/FontAtlas.h"
#include "app/FramePacer.h"
#include "app/Renderer.h"
#include "app/SdlWindow.h"
#include "app/headless/EventSystem.h"
#include "app/headless/Pointer.h"
#include "app/headless/Runner.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/Scenes.h"

namespace app {
namespace {

// While a font atlas builds on its worker the loop looks in this often to swap it in.
constexpr double kAtlasPollSeconds = 0.05;

bool WritePng(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL rows go bottom-up; PNG rows top-down.
  size_t row = static_cast<size_t>(width) * 3;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<long>(row) * (height - 1 - y), row,
                flipped.begin() + static_cast<long>(row) * y);
  return stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row)) != 0;
}

std::optional<engine::Key> KeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (key - SDLK_a));
  switch (key) {
    case SDLK_ESCAPE:
      return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return engine::Key::Return;
    case SDLK_BACKSPACE:
      return engine::Key::Backspace;
    case SDLK_SPACE:
      return engine::Key::Space;
    case SDLK_TAB:
      return engine::Key::Tab;
    default:
      return std::nullopt;
  }
}

// Hands the characters of the loaded scenes' texts to the font, so the first picture is drawn
// from a small atlas built at once.
void CollectFirstScreenTexts(FontAtlas& fonts) {
  for (engine::GameObject* root : engine::SceneManager::AllRoots()) {
    for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
      fonts.AddFirstScreenText(text->text(), false);
      if (text->fontSize >= 34) fonts.AddFirstScreenText(text->text(), true);
    }
    for (engine::InputField* field : root->GetComponentsInChildren<engine::InputField>(true)) {
      fonts.AddFirstScreenText(field->placeholder, false);
      fonts.AddFirstScreenText(field->text(), false);
    }
  }
}

// The canvas follows the window's size.
void FitToWindow(SdlWindow& window, Renderer& renderer) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window.window(), &w, &h);
  renderer.SetWindowSize(w, h);
}

bool IsResize(const SDL_Event& e) {
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED);
}

// The window's picture was lost or changed size: it is drawn again.
bool NeedsRedraw(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

// Waits for an event at most the given seconds (rounded up to whole milliseconds, so a step is
// never woken a hair early); 0 only looks.
bool WaitForEvent(SDL_Event& e, double seconds) {
  if (seconds <= 0) return SDL_PollEvent(&e) != 0;
  double ms = std::ceil(std::min(seconds, FramePacer::kMaxSleepSeconds) * 1000.0);
  return SDL_WaitEventTimeout(&e, static_cast<int>(ms)) != 0;
}

// Swaps in a font atlas that finished building; true when the picture must be drawn again.
bool AdoptFinishedAtlas(FontAtlas& fonts) {
  if (!fonts.Poll()) return false;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  fonts.atlas()->ClearTexData();  // the pixels live on in the texture
  return true;
}

// Runs a script's commands as --headless does, each frame laid out with the window's font and
// shown now and then; returns the exit code the script would have headless.
int RunScriptInWindow(HeadlessRunner& runner, std::istream& script, SdlWindow& window, Renderer& renderer,
                      FontAtlas& fonts) {
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 shown = 0;
  runner.SetAfterFrame([&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {  // the script plays; the window only quits or changes size
      if (e.type == SDL_QUIT) engine::Application::Quit();
      if (IsResize(e)) FitToWindow(window, renderer);
    }
    AdoptFinishedAtlas(fonts);
    Uint64 now = SDL_GetPerformanceCounter();
    if (now - shown < frequency / 30) {  // laid out every frame, shown at most 30 times a second
      renderer.Prepare();
      return;
    }
    shown = now;
    bool drawn = DrawFrame(window, renderer, nullptr, nullptr, false);
    engine::Engine::TakeDirty();
    if (drawn) window.Present();
  });
  int code = runner.RunScript(script, std::cout);
  runner.SetAfterFrame({});
  return code;
}

}  // namespace

void BootFirstScreen(FontAtlas& fonts) {
  // The game first, so the first screen's characters are known when the atlas is built.
  scenes::RegisterAll();
  engine::SceneManager::LoadScene(scenes::FirstScene());
  engine::Engine::Frame(0);
  CollectFirstScreenTexts(fonts);
  fonts.Load();
}

bool DrawFrame(SdlWindow& window, Renderer& renderer, const engine::GameObject* hovered,
               const engine::GameObject* pressed, bool always) {
  renderer.Prepare();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  renderer.Draw(ImGui::GetBackgroundDrawList(), hovered, pressed);
  ImGui::Render();
  const Renderer::Change& change = renderer.change();
  if (!change.any && !always) return false;
  ImVec4 none{0, 0, 0, 0};  // the kept picture as it is
  window.Render(change.full ? nullptr : change.any ? &change.rect : &none);
  return true;
}

int RunWindow(const CommandLine& line) {
  std::ifstream script;
  if (!line.script.empty()) {
    script.open(line.script);
    if (!script) {
      std::cerr << "cannot open script " << line.script << '\n';
      return 2;
    }
  }
  FontAtlas fonts;  // outlives the ImGui context, which borrows its atlas
  SdlWindow window;
  if (!window.Open(fonts.atlas())) return 1;
  if (line.seed) engine::Random::Seed(*line.seed);
  // A script runs on the headless runner's commands, which boots the game as --headless does.
  std::optional<HeadlessRunner> runner;
  if (script.is_open()) {
    HeadlessRunner::Options options;
    options.seed = line.seed;
    runner.emplace(options);
    CollectFirstScreenTexts(fonts);
    fonts.Load();
  } else {
    BootFirstScreen(fonts);
  }
  Renderer renderer(fonts);
  PointerInput pointer;

  FitToWindow(window, renderer);
  // The first picture goes out before the full font atlas starts on its worker.
  if (line.screenshot.empty()) {
    DrawFrame(window, renderer, nullptr, nullptr, true);
    engine::Engine::TakeDirty();
    window.Present();
  }

  Uint64 frequency = SDL_GetPerformanceFrequency();
  auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency); };
  double start = now();
  // The script's commands and answers, as --headless gives them; the screenshot's wait then
  // counts from the script's end. A failed script still leaves the window (and the picture).
  int exitCode = 0;
  if (runner) {
    exitCode = RunScriptInWindow(*runner, script, window, renderer, fonts);
    if (engine::Application::QuitRequested()) {
      EventSystem::ClearQueue();
      engine::Engine::Shutdown();
      return exitCode;
    }
    start = now();
  }
  // The game is stepped when input comes or when it said a step is due, and drawn when it
  // changed or the window asks for it; in between the loop sleeps on the event queue.
  FramePacer pacer(start);
  bool redraw = true;    // the pointer's look changed: the picture is drawn again where it differs
  bool present = false;  // the window lost its picture or changed size: it is shown again
  bool running = true;
  bool textInput = false;
  bool shotTaken = false;
  engine::Ref<engine::GameObject> hovered;
  bool mouseDown = false;
  engine::Ref<engine::GameObject> pressedLook;

  auto hoverAt = [&](int x, int y) {
    engine::Vec2 c = renderer.ToCanvas(static_cast<float>(x), static_cast<float>(y));
    Hit hit = HitTest(c.x, c.y);
    engine::GameObject* over = hit.button ? hit.button->gameObject() : hit.toggle ? hit.toggle->gameObject() : nullptr;
    if (over != hovered.get()) {
      hovered = over;
      redraw = true;
    }
  };

  auto handle = [&](const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (IsResize(e)) FitToWindow(window, renderer);
        if (NeedsRedraw(e)) present = true;
        break;
      case SDL_MOUSEMOTION:
        hoverAt(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          engine::Vec2 c = renderer.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          EventSystem::Post([&pointer, c] { pointer.Down(c.x, c.y); });
          mouseDown = true;
          pressedLook = hovered;
          redraw = true;
          pacer.Input();
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          engine::Vec2 c = renderer.ToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          EventSystem::Post([&pointer, c] { pointer.Up(c.x, c.y); });
          mouseDown = false;
          pressedLook.reset();
          redraw = true;
          pacer.Input();
        }
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        engine::Vec2 c = renderer.ToCanvas(static_cast<float>(x), static_cast<float>(y));
        float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        EventSystem::Post([&pointer, c, notches] { pointer.Wheel(c.x, c.y, notches); });
        pacer.Input();
        break;
      }
      case SDL_TEXTINPUT: {
        std::string typed = e.text.text;
        EventSystem::Post([&pointer, typed] { pointer.Type(typed); });
        pacer.Input();
        break;
      }
      case SDL_KEYDOWN: {
        pacer.Input();  // what the key changes is drawn as a change of the page
        bool editing = pointer.focused() != nullptr;
        SDL_Keycode key = e.key.keysym.sym;
        if (editing && key == SDLK_BACKSPACE) {
          EventSystem::Post([&pointer] { pointer.Backspace(); });
        } else if (editing && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
          EventSystem::Post([&pointer] { pointer.Return(); });
        } else if (auto k = KeyOf(key); k && !e.key.repeat && pointer.KeyForGame(*k)) {
          engine::Input::Press(*k);
        }
        break;
      }
      default:
        break;
    }
  };

  // The focused field takes the input method's text.
  auto followFocus = [&] {
    bool wantText = pointer.focused() != nullptr;
    if (wantText == textInput) return;
    textInput = wantText;
    if (!wantText) {
      SDL_StopTextInput();
      return;
    }
    engine::Rect r = engine::WorldRectOf(pointer.focused()->gameObject());
    engine::Rect v = renderer.viewport();
    float s = v.w / engine::kCanvasWidth;
    SDL_Rect area{static_cast<int>(v.x + r.x * s), static_cast<int>(v.y + r.y * s), static_cast<int>(r.w * s),
                  static_cast<int>(r.h * s)};
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
  };

  while (running) {
    double t = now();
    double wait = redraw || present ? 0 : pacer.Wait(t);
    if (!fonts.Complete()) wait = std::min(wait, kAtlasPollSeconds);
    if (!line.screenshot.empty()) wait = std::min(wait, start + line.after - t);
    SDL_Event e;
    if (WaitForEvent(e, wait)) {
      handle(e);
      while (SDL_PollEvent(&e)) handle(e);
    }
    if (!running) break;
    t = now();
    bool shotDue = !line.screenshot.empty() && !shotTaken && t - start >= line.after;
    if (pacer.Due(t) || shotDue) {
      engine::Engine::Frame(pacer.Step(t));
      if (engine::Application::QuitRequested()) break;
      pacer.Plan(engine::Engine::SecondsUntilDue());
      followFocus();
    }

    if (shotDue) fonts.Finish();  // the picture shows the full atlas
    if (AdoptFinishedAtlas(fonts)) redraw = true;
    if (!(engine::Engine::TakeDirty() || redraw || present || shotDue)) continue;
    bool drawn =
        DrawFrame(window, renderer, hovered.get(), mouseDown ? pressedLook.get() : nullptr, present || shotDue);
    redraw = present = false;
    // Laying out marks the scene changed; that change is drawn already.
    engine::Engine::TakeDirty();
    if (!drawn) continue;  // nothing looks different
    int fw = 0, fh = 0;
    window.DrawableSize(fw, fh);
    // A character met for the first time shows once the atlas holding it is in (the loop looks
    // in on the build and draws again when it is adopted).
    if (shotDue && !fonts.Complete()) continue;
    if (shotDue) {
      shotTaken = true;
      bool ok = WritePng(line.screenshot, fw, fh);
      if (!ok) std::cerr << "cannot write " << line.screenshot << '\n';
      window.Present();
      EventSystem::ClearQueue();
      engine::Engine::Shutdown();
      return ok ? exitCode : 1;
    }
    window.Present();
  }
  EventSystem::ClearQueue();
  engine::Engine::Shutdown();
  return exitCode;
}

}  // namespace app
