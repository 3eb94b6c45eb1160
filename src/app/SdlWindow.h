#pragma once

struct ImFontAtlas;
struct ImVec4;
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
  // Draws ImGui's draw data into the window's picture, which is kept between frames: only inside
  // the rectangle given (window points) when there is one, cleared there to the letterbox
  // colour first; all of it otherwise. Then copies the picture to the back buffer; the caller
  // presents it.
  void Render(const ImVec4* only = nullptr);
  void Present();
  void DrawableSize(int& width, int& height) const;

 private:
  SDL_Window* window_ = nullptr;
  // Makes the kept picture the drawable's size; false when it is new (its pixels are unset).
  bool KeepPicture(int width, int height);
  SDL_GLContext gl_ = nullptr;
  unsigned picture_ = 0;  // a framebuffer and its colour texture, when the driver has them
  unsigned pictureTexture_ = 0;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool rendered_ = false;
  bool sdl_ = false;
  bool imgui_ = false;
  bool imguiSdl_ = false;
  bool imguiGl_ = false;
};

}  // namespace app
