// The bare window the game's window is measured against: SDL2, an OpenGL 3.2 context and Dear
// ImGui with the game's Chinese font loaded the way Dear ImGui's own examples load a font, drawing
// the title screen's words once and then waiting for events, as the game's title screen does.
// With every-frame it draws them again in every frame, as a window without idle pacing does.
// Usage: bare-window FONT_FILE FACE [every-frame]
#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* kTitle = "异界求生";
constexpr const char* kLines = "开始游戏  新游戏  读取存档  退出游戏";

void Draw(SDL_Window* window, ImFont* font) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  list->AddText(font, 96, {480, 150}, IM_COL32_WHITE, kTitle);
  list->AddText(font, 36, {420, 330}, IM_COL32_WHITE, kLines);
  ImGui::Render();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  bool everyFrame = argc == 4 && std::string(argv[3]) == "every-frame";
  if (argc != 3 && !everyFrame) {
    std::cerr << "usage: bare-window FONT_FILE FACE [every-frame]\n";
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::cerr << "cannot start SDL: " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    std::cerr << "cannot open the window: " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(1);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  ImFontGlyphRangesBuilder chars;
  chars.AddRanges(io.Fonts->GetGlyphRangesDefault());
  chars.AddText(kTitle);
  chars.AddText(kLines);
  ImVector<ImWchar> ranges;
  chars.BuildRanges(&ranges);
  ImFontConfig config;
  config.FontNo = std::atoi(argv[2]);
  config.OversampleH = config.OversampleV = 1;
  config.PixelSnapH = true;
  ImFont* font = io.Fonts->AddFontFromFileTTF(argv[1], 36, &config, ranges.Data);
  if (!font) {
    std::cerr << "cannot read the font " << argv[1] << '\n';
    return 1;
  }
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 150");
  Draw(window, font);
  SDL_Event e;
  if (everyFrame) {
    for (bool quit = false; !quit; Draw(window, font))
      while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
  } else {
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT)
      if (e.type == SDL_WINDOWEVENT) Draw(window, font);
  }
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
