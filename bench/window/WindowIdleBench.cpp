// What a waiting game costs: the CPU the window takes over ten seconds while nobody touches it,
// on the title page and on the home page of a loaded save (where the clock runs), against a bare
// SDL2 + Dear ImGui window that draws every frame. Each program runs as a child with the frame
// probe preloaded, which counts the frames it presents; the three alternate, run after run, so a
// busy machine weighs on all alike. At the end of each home page run the probe clicks the menu
// button, and the time until the next presented frame shows that a click is answered at once.
// Needs a display (`make bench` runs it under Xvfb without one).
// Usage: window-idle-bench [RUNS [GAME]]   (GAME: another build of the game, to compare)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/FontAtlas.h"

extern char** environ;

namespace {

using bench::CpuTicks;
using bench::NowNs;
using bench::Stop;

// A program is measured from this long after its first frame (its script run, its full atlas
// built) for kIdleSeconds.
constexpr double kSettleSeconds = 4;
constexpr double kIdleSeconds = 10;
// The menu button of the home page, in points of the 1280 x 720 window.
constexpr int kMenuX = 1150, kMenuY = 664;
// The click comes this long after the idle window: between two of the clock's ticks.
constexpr double kClickAfterIdle = 0.4;

struct Sample {
  double cpuPercent = 0;       // of one core, over the idle window
  double framesPerSecond = 0;  // presented in it
  double clickToFrameMs = -1;  // from the click to the next presented frame; < 0: no click
};

struct Program {
  const char* name;
  std::vector<std::string> command;
  std::string dataHome;  // XDG_DATA_HOME: where the game keeps its saves
  bool click = false;
};

pid_t Spawn(const Program& program, int probeFd, int quietFd, const std::string& click) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "FRAME_FD=", 9) != 0 &&
        std::strncmp(*e, "CLICK=", 6) != 0 && std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
      env.push_back(*e);
  env.push_back("LD_PRELOAD=" SURVIVAL_RPG_FRAME_PROBE);
  env.push_back("FRAME_FD=" + std::to_string(probeFd));
  env.push_back("XDG_DATA_HOME=" + program.dataHome);
  if (!click.empty()) env.push_back("CLICK=" + click);
  std::vector<char*> argv, envp;
  for (const std::string& a : program.command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, quietFd, STDOUT_FILENO);  // the script's answers
  posix_spawn_file_actions_adddup2(&actions, quietFd, STDERR_FILENO);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::cerr << "cannot start " << argv[0] << ": " << std::strerror(spawned) << '\n';
    return -1;
  }
  return pid;
}

// Reads the probe's lines until the deadline (CLOCK_MONOTONIC ns), keeping the pipe drained so
// a program drawing every frame never waits on it.
void ReadUntil(int fd, long long deadline, std::string& lines) {
  char buffer[4096];
  for (long long now = NowNs(); now < deadline; now = NowNs()) {
    pollfd wait{fd, POLLIN, 0};
    int ms = static_cast<int>(std::max(1LL, (deadline - now) / 1000000));
    if (poll(&wait, 1, ms) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    lines.append(buffer, static_cast<size_t>(n));
  }
}

struct Mark {
  char kind;
  long long ns;
};

std::vector<Mark> Marks(const std::string& lines) {
  std::vector<Mark> marks;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    Mark m{};
    if (std::sscanf(line.c_str(), "%c %lld", &m.kind, &m.ns) == 2) marks.push_back(m);
  }
  return marks;
}

std::optional<Sample> RunOnce(const Program& program) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::string click;
  if (program.click) {
    char spec[64];
    std::snprintf(spec, sizeof spec, "%d %d %.3f", kMenuX, kMenuY, kSettleSeconds + kIdleSeconds + kClickAfterIdle);
    click = spec;
  }
  long long started = NowNs();
  std::string lines;
  pid_t pid = Spawn(program, fds[1], quiet, click);
  close(fds[1]);
  close(quiet);
  if (pid < 0) {
    close(fds[0]);
    return std::nullopt;
  }
  // The first frame, within a minute.
  long long firstFrame = 0;
  for (long long limit = started + 60'000'000'000LL; !firstFrame && NowNs() < limit;) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::cerr << program.name << " ended before its first frame\n";
      close(fds[0]);
      return std::nullopt;
    }
    ReadUntil(fds[0], std::min(limit, NowNs() + 100'000'000LL), lines);
    for (const Mark& m : Marks(lines))
      if (m.kind == 'F') {
        firstFrame = m.ns;
        break;
      }
  }
  if (!firstFrame) {
    std::cerr << program.name << " showed no frame\n";
    Stop(pid);
    close(fds[0]);
    return std::nullopt;
  }
  long long from = firstFrame + static_cast<long long>(kSettleSeconds * 1e9);
  long long to = from + static_cast<long long>(kIdleSeconds * 1e9);
  ReadUntil(fds[0], from, lines);
  long before = CpuTicks(pid);
  ReadUntil(fds[0], to, lines);
  long after = CpuTicks(pid);
  Sample s;
  s.cpuPercent = 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / kIdleSeconds;
  if (program.click) ReadUntil(fds[0], to + static_cast<long long>((kClickAfterIdle + 1.5) * 1e9), lines);
  Stop(pid);
  close(fds[0]);
  std::vector<Mark> marks = Marks(lines);
  int frames = 0;
  long long clicked = 0;
  for (const Mark& m : marks) {
    if (m.kind == 'F' && m.ns >= from && m.ns < to) ++frames;
    if (m.kind == 'C') clicked = m.ns;
    if (m.kind == 'F' && clicked && m.ns > clicked && s.clickToFrameMs < 0)
      s.clickToFrameMs = static_cast<double>(m.ns - clicked) / 1e6;
  }
  s.framesPerSecond = frames / kIdleSeconds;
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the game headless with a script; true when it passed.
bool RunHeadless(const std::string& game, const std::string& dataHome, const std::string& script) {
  std::string path = dataHome + "/make-save.script";
  std::ofstream(path) << script;
  std::string command =
      "XDG_DATA_HOME='" + dataHome + "' '" + game + "' --headless --seed 1 --script '" + path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  if (runs < 1 || argc > 3) {
    std::cerr << "usage: window-idle-bench [RUNS [GAME]]\n";
    return 2;
  }
  const std::string game = argc > 2 ? argv[2] : SURVIVAL_RPG_GAME;
  auto font = app::FontAtlas::FindFont();
  if (!font) {
    std::cerr << "no Chinese font: install fonts-noto-cjk\n";
    return 1;
  }
  char dirTemplate[] = "/tmp/window-idle-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) {
    std::cerr << "cannot make a scratch folder\n";
    return 1;
  }
  const std::string dataHome = dirTemplate;
  // A new game, saved: the home page run loads it from the title page.
  if (!RunHeadless(game, dataHome,
                   "click LoginButton\nframes 2\nclick NewGameButton\nframes 1\nclick LifeButton\nframes 1\n"
                   "type NameInput 测试者\nclick ConfirmNameButton\nframes 2\nexpect-scene SampleScene\n"
                   "click MenuButton\nframes 1\nclick SaveButton\nframes 2\n")) {
    std::cerr << "cannot make a save to load\n";
    std::filesystem::remove_all(dataHome);
    return 1;
  }
  const std::string load = dataHome + "/load.script";
  std::ofstream(load) << "try click LoginButton\nframes 2\nclick LoadGameButton\nframes 2\nexpect-scene SampleScene\n";

  const std::vector<Program> programs = {
      {"bare window", {SURVIVAL_RPG_BARE_WINDOW, font->path, std::to_string(font->face), "every-frame"}, dataHome},
      {"title page", {game, "--seed", "1"}, dataHome},
      {"home page", {game, "--seed", "1", "--script", load}, dataHome, true},
  };
  std::vector<std::vector<Sample>> samples(programs.size());
  std::printf("%-5s %-12s %10s %14s %16s\n", "run", "program", "idle CPU", "frames drawn", "click to frame");
  for (int run = 1; run <= runs; ++run) {
    // The order turns, so no program always follows the same one.
    for (size_t k = 0; k < programs.size(); ++k) {
      size_t i = (k + static_cast<size_t>(run)) % programs.size();
      auto sample = RunOnce(programs[i]);
      if (!sample) {
        std::filesystem::remove_all(dataHome);
        return 1;
      }
      samples[i].push_back(*sample);
      char clickText[32] = "";
      if (sample->clickToFrameMs >= 0) std::snprintf(clickText, sizeof clickText, "%.0f ms", sample->clickToFrameMs);
      std::printf("%-5d %-12s %8.2f %% %10.1f / s %16s\n", run, programs[i].name, sample->cpuPercent,
                  sample->framesPerSecond, programs[i].click ? (clickText[0] ? clickText : "no frame") : "");
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(dataHome);
  auto median = [&](size_t i, double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : samples[i]) v.push_back(s.*field);
    return Median(v);
  };
  double bare = median(0, &Sample::cpuPercent);
  std::printf("\nmedians of %d runs, CPU over %.0f s of waiting, from %.0f s after the first frame\n", runs,
              kIdleSeconds, kSettleSeconds);
  for (size_t i = 0; i < programs.size(); ++i) {
    double cpu = median(i, &Sample::cpuPercent);
    std::printf("%-12s %8.2f %% of a core %8.3f x the bare window %8.1f frames / s", programs[i].name, cpu, cpu / bare,
                median(i, &Sample::framesPerSecond));
    if (programs[i].click) std::printf(", a click drawn after %.0f ms", median(i, &Sample::clickToFrameMs));
    std::printf("\n");
  }
  std::printf("\ngoal: each page at most 2 %% of a core and at most 0.025 x the bare window\n");
  return 0;
}
