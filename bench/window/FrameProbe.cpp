// Preloaded into a window program by the idle benchmark: writes one line for every presented
// frame ("F <ns>", CLOCK_MONOTONIC) to the file descriptor named by FRAME_FD, so the benchmark can
// count what the program draws while it waits. With CLICK="X Y SECONDS" it also clicks the left
// button at window point (X, Y), SECONDS after the first presented frame, through SDL's event queue as
// a real click arrives, and writes "C <ns>" just before. The program itself is not changed: the
// probe stands in front of SDL_GL_SwapWindow.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int Fd() {
  static int fd = [] {
    const char* name = std::getenv("FRAME_FD");
    return name ? std::atoi(name) : -1;
  }();
  return fd;
}

void Report(char kind) {
  if (Fd() < 0) return;
  char line[48];
  int n = std::snprintf(line, sizeof line, "%c %lld\n", kind, NowNs());
  if (n > 0 && write(Fd(), line, static_cast<size_t>(n)) < 0) return;
}

std::atomic<Uint32> windowId{0};

void Click(int x, int y) {
  Uint32 id = windowId.load();
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  e = {};
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  Report('C');
  SDL_PushEvent(&e);
  e.button.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// Starts the clicker when the program is loaded.
struct Clicker {
  Clicker() {
    const char* spec = std::getenv("CLICK");
    int x = 0, y = 0;
    double seconds = 0;
    if (!spec || std::sscanf(spec, "%d %d %lf", &x, &y, &seconds) != 3) return;
    std::thread([x, y, seconds] {
      while (windowId.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      Click(x, y);
    }).detach();
  }
} clicker;

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  if (windowId.load() == 0) windowId = SDL_GetWindowID(window);
  Report('F');
}
