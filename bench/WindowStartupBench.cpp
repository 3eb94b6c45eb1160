// Start-up of the window to its first presented frame: a bare SDL2 + Dear ImGui window with the
// built-in font against the game's (scenes, title screen, Chinese font atlas). Needs a display
// (run under xvfb-run); skipped without one.
#if defined(SURVIVAL_RPG_WINDOW_BENCH)

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <memory>

#include "app/FontAtlas.h"
#include "app/Renderer.h"
#include "app/SdlWindow.h"
#include "app/Window.h"
#include "app/headless/EventSystem.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool HaveDisplay() {
  static const bool have = [] {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Quit();
    return true;
  }();
  return have;
}

void BM_WindowStartUpBare(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    auto owned = std::make_unique<app::SdlWindow>();
    app::SdlWindow& window = *owned;
    if (!window.Open(nullptr)) {
      state.SkipWithError("cannot open a window");
      return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddText({100, 100}, IM_COL32_WHITE, "Hello");
    ImGui::Render();
    window.Render();
    window.Present();
    glFinish();
    state.PauseTiming();
    owned.reset();  // teardown is not start-up
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowStartUpBare)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WindowStartUpGame(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  engine::Log::SetQuiet(true);
  double openMs = 0, bootMs = 0, drawMs = 0;
  for (auto _ : state) {
    auto started = Clock::now();
    auto ownedFonts = std::make_unique<app::FontAtlas>();
    auto ownedWindow = std::make_unique<app::SdlWindow>();
    app::FontAtlas& fonts = *ownedFonts;
    app::SdlWindow& window = *ownedWindow;
    if (!window.Open(fonts.atlas())) {
      state.SkipWithError("cannot open a window");
      return;
    }
    openMs += Ms(Clock::now() - started);
    auto opened = Clock::now();
    app::BootFirstScreen(fonts);
    auto booted = Clock::now();
    app::Renderer renderer(fonts);
    renderer.SetWindowSize(1280, 720);
    app::DrawFrame(window, renderer, nullptr, nullptr);
    window.Present();
    glFinish();
    auto shown = Clock::now();
    bootMs += Ms(booted - opened);
    drawMs += Ms(shown - booted);
    state.PauseTiming();
    fonts.Finish();  // the full atlas finishing on its worker is not start-up
    app::EventSystem::ClearQueue();
    engine::Engine::Shutdown();
    ownedWindow.reset();
    ownedFonts.reset();
    state.ResumeTiming();
  }
  // Where the time goes: the window, the scenes with the first screen's atlas, the first frame.
  double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = openMs / n;
  state.counters["boot_ms"] = bootMs / n;
  state.counters["frame_ms"] = drawMs / n;
}
BENCHMARK(BM_WindowStartUpGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

#endif
