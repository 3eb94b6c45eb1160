#include "app/SdlWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <iostream>

namespace app {

SdlWindow::~SdlWindow() {
  if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
  if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
  if (imgui_) ImGui::DestroyContext();
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_) SDL_Quit();
}

bool SdlWindow::Open(ImFontAtlas* atlas) {
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::cerr << "cannot start SDL: " << SDL_GetError() << '\n';
    return false;
  }
  sdl_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("异界求生", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::cerr << "cannot open the window: " << SDL_GetError() << '\n';
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    std::cerr << "cannot create an OpenGL 3.2 context: " << SDL_GetError() << '\n';
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(1);
  SDL_SetWindowMinimumSize(window_, 320, 180);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext(atlas);
  imgui_ = true;
  ImGui::GetIO().IniFilename = nullptr;  // nothing of ImGui's is saved
  ImGui::GetIO().LogFilename = nullptr;
  imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  imguiGl_ = ImGui_ImplOpenGL3_Init("#version 150");
  if (!imguiSdl_ || !imguiGl_) {
    std::cerr << "cannot start Dear ImGui\n";
    return false;
  }
  SDL_StopTextInput();
  return true;
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void SdlWindow::Render() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace app
