/*
 * Brings up SDL, an OpenGL context and Dear ImGui, then draws ImGui's output through an offscreen
 * picture that survives from frame to frame. Open must succeed before Render, and Render needs
 * draw data ImGui has finished for the frame; Present then swaps the buffers. The first Render
 * draws straight to the back buffer. The next tries to create the picture and redraws everything
 * into it, and from then on, while the size holds, a Render may redraw just a rectangle.
 */
#include "app/SdlWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/RedrawClip.h"

namespace app {
namespace {

// The framebuffer calls of OpenGL 3, from the driver.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
  // One missing entry point is enough to do without the kept picture; Render then draws the whole
  // frame into the back buffer.
  bool ok() const { return gen && remove && bind && attach && status && blit; }
};

// The lookup runs once, on the first call, and that comes from Render, when Open has already made
// a context current.
const FramebufferCalls& Framebuffers() {
  static FramebufferCalls calls = [] {
    FramebufferCalls c;
    c.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    c.remove = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    c.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    c.attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    c.status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    c.blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    return c;
  }();
  return calls;
}

}  // namespace

// Each step is guarded by what Open or KeepPicture got done, so an Open that failed halfway is
// undone just as far as it went. The OpenGL objects and ImGui's OpenGL back end go while the
// context still exists.
SdlWindow::~SdlWindow() {
  if (picture_) Framebuffers().remove(1, &picture_);
  if (pictureTexture_) glDeleteTextures(1, &pictureTexture_);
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
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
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
  // Both results are stored before the test, so that if one back end fails the destructor still
  // shuts down the other.
  imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  imguiGl_ = ImGui_ImplOpenGL3_Init("#version 150");
  if (!imguiSdl_ || !imguiGl_) {
    std::cerr << "cannot start Dear ImGui\n";
    return false;
  }
  // SDL2 may start with text input on; it stays off until something asks for it.
  SDL_StopTextInput();
  return true;
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

// True means the picture already has this size and its old pixels can be built on.
bool SdlWindow::KeepPicture(int width, int height) {
  if (picture_ && width == pictureWidth_ && height == pictureHeight_) return true;
  // The first picture goes straight to the back buffer: the kept one costs nothing at start-up.
  if (!rendered_) return false;
  const FramebufferCalls& fb = Framebuffers();
  if (!fb.ok()) return false;
  if (!picture_) {
    fb.gen(1, &picture_);
    glGenTextures(1, &pictureTexture_);
  }
  glBindTexture(GL_TEXTURE_2D, pictureTexture_);
  // The default minifying filter expects mipmaps, and this texture has a single level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  fb.bind(GL_FRAMEBUFFER, picture_);
  fb.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTexture_, 0);
  bool complete = fb.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  fb.bind(GL_FRAMEBUFFER, 0);
  if (!complete) {  // drawn straight into the back buffer, all of it each time
    fb.remove(1, &picture_);
    glDeleteTextures(1, &pictureTexture_);
    picture_ = pictureTexture_ = 0;
    return false;
  }
  pictureWidth_ = width;
  pictureHeight_ = height;
  // False although the picture is ready: its storage is new, so Render must fill all of it. The
  // next call with the same size returns true.
  return false;
}

void SdlWindow::Render(const ImVec4* only) {
  int w = 0, h = 0;
  DrawableSize(w, h);
  if (!KeepPicture(w, h)) only = nullptr;
  const FramebufferCalls& fb = Framebuffers();
  if (picture_) fb.bind(GL_FRAMEBUFFER, picture_);
  glViewport(0, 0, w, h);
  ImDrawData* data = ImGui::GetDrawData();
  if (only) {
    // In framebuffer pixels, whole ones around it; every draw command is clipped to it too.
    ImVec2 scale = data->FramebufferScale;
    const ImVec4 r = PixelsAround(*only, scale, data->DisplayPos);
    // This rewrites the clip rectangles in the draw data itself, so the same data cannot serve for
    // a whole redraw afterwards.
    for (int i = 0; i < data->CmdListsCount; ++i)
      for (ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
        cmd.ClipRect = ClipInside(cmd.ClipRect, r, scale, data->DisplayPos, h);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom. With h = 720 and r from (100, 50) to (300, 90), the
    // scissor starts at (100, 630) and is 200 wide and 40 high.
    glScissor(static_cast<int>(r.x), h - static_cast<int>(r.w), static_cast<int>(r.z - r.x),
              static_cast<int>(r.w - r.y));
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // ImGui's back end sets its own scissor for each command and restores this state afterwards.
  // Left on, the test would also cut the blit below to the rectangle.
  glDisable(GL_SCISSOR_TEST);
  ImGui_ImplOpenGL3_RenderDrawData(data);
  rendered_ = true;
  if (!picture_) return;
  fb.bind(GL_READ_FRAMEBUFFER, picture_);
  fb.bind(GL_DRAW_FRAMEBUFFER, 0);
  // The whole picture is copied even after a partial redraw, because the back buffer's contents
  // are undefined after a swap.
  fb.blit(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  fb.bind(GL_FRAMEBUFFER, 0);
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace app
