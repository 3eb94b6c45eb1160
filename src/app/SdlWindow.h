#pragma once

struct ImFontAtlas;
struct SDL_Window;
typedef void* SDL_GLContext;

namespace app {

// The window, its OpenGL 3.2 context and the Dear ImGui context with its SDL2 and OpenGL3
// back ends, torn down in reverse order. One per run of the window.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens a 1280 x 720 resizable window; ImGui borrows atlas (null: its own). Prints why not.
  bool Open(ImFontAtlas* atlas);
  SDL_Window* window() const { return window_; }
  // Clears to the letterbox colour and draws ImGui's draw data; the caller presents it.
  void Render();
  void Present();
  void DrawableSize(int& width, int& height) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool sdl_ = false;
  bool imgui_ = false;
  bool imguiSdl_ = false;
  bool imguiGl_ = false;
};

}  // namespace app
