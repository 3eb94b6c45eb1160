// Preloaded into a window program by the start-up benchmark: when the program's first frame has
// been presented it writes the moment (CLOCK_MONOTONIC, nanoseconds) and its peak resident set so
// far (VmHWM, KiB) as one line to the file descriptor named by FIRST_FRAME_FD. The program itself
// is not changed: the probe stands in front of SDL_GL_SwapWindow.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static bool reported = false;
  if (real) real(window);
  if (reported) return;
  reported = true;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long peak = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
  }
  const char* fd = std::getenv("FIRST_FRAME_FD");
  if (!fd) return;
  char out[64];
  int n = std::snprintf(out, sizeof out, "%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        peak);
  if (n > 0 && write(std::atoi(fd), out, static_cast<size_t>(n)) < 0) return;
}
