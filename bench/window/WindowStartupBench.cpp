// The game's window against a bare window, side by side in one run: time from starting the
// program to its first presented frame, and its peak resident set at that frame and once the
// full font atlas is in. Each program runs as a child with the first-frame probe preloaded;
// the two alternate, run after run, so a busy machine weighs on both alike. Needs a display
// (`make bench` runs it under Xvfb without one).
// Usage: window-startup-bench [RUNS]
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
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "app/FontAtlas.h"

extern char** environ;

namespace {

using bench::CpuTicks;
using bench::NowNs;
using bench::Stop;

// After the first frame the game builds its full atlas on a worker; the peak is read again this
// long after start-up, and the idle CPU over the last second of it.
constexpr double kSettleSeconds = 2.5;

struct Sample {
  double firstFrameMs = 0;
  double firstPeakMib = 0;
  double settledPeakMib = 0;
  double idleCpuPercent = 0;
};

std::optional<long> StatusKib(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  return std::nullopt;
}

std::optional<Sample> RunOnce(const std::vector<std::string>& command) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "FIRST_FRAME_FD=", 15) != 0) env.push_back(*e);
  env.push_back("LD_PRELOAD=" SURVIVAL_RPG_FIRST_FRAME_PROBE);
  env.push_back("FIRST_FRAME_FD=" + std::to_string(fds[1]));
  std::vector<char*> argv, envp;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  long long started = NowNs();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    std::cerr << "cannot start " << command[0] << ": " << std::strerror(spawned) << '\n';
    return std::nullopt;
  }
  std::string report;
  pollfd wait{fds[0], POLLIN, 0};
  char buffer[128];
  while (report.find('\n') == std::string::npos && poll(&wait, 1, 60000) > 0) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    report.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  long long shownNs = 0;
  long peakKib = 0;
  if (std::sscanf(report.c_str(), "%lld %ld", &shownNs, &peakKib) != 2) {
    std::cerr << command[0] << " showed no frame\n";
    Stop(pid);
    return std::nullopt;
  }
  Sample s;
  s.firstFrameMs = static_cast<double>(shownNs - started) / 1e6;
  s.firstPeakMib = static_cast<double>(peakKib) / 1024;
  auto until = [&](double seconds) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(started)) +
                                  std::chrono::duration<double>(seconds));
  };
  until(kSettleSeconds - 1);
  long before = CpuTicks(pid);
  until(kSettleSeconds);
  long after = CpuTicks(pid);
  s.idleCpuPercent = 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
  s.settledPeakMib = static_cast<double>(StatusKib(pid, "VmHWM").value_or(peakKib)) / 1024;
  Stop(pid);
  return s;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Medians {
  double firstFrameMs, firstPeakMib, settledPeakMib, idleCpuPercent;
};

Medians MediansOf(const std::vector<Sample>& runs) {
  auto of = [&](double Sample::*field) {
    std::vector<double> v;
    for (const Sample& s : runs) v.push_back(s.*field);
    return Median(v);
  };
  return {of(&Sample::firstFrameMs), of(&Sample::firstPeakMib), of(&Sample::settledPeakMib),
          of(&Sample::idleCpuPercent)};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs < 1) {
    std::cerr << "usage: window-startup-bench [RUNS]\n";
    return 2;
  }
  auto font = app::FontAtlas::FindFont();
  if (!font) {
    std::cerr << "no Chinese font: install fonts-noto-cjk\n";
    return 1;
  }
  const std::vector<std::string> bare = {SURVIVAL_RPG_BARE_WINDOW, font->path, std::to_string(font->face)};
  const std::vector<std::string> game = {SURVIVAL_RPG_GAME, "--seed", "1"};
  std::vector<Sample> bareRuns, gameRuns;
  std::printf("%-6s %-12s %12s %16s %16s %9s\n", "run", "program", "first frame", "peak at frame", "peak after 2.5 s",
              "idle CPU");
  auto print = [](int run, const char* name, const Sample& s) {
    std::printf("%-6d %-12s %9.0f ms %12.1f MiB %12.1f MiB %7.0f %%\n", run, name, s.firstFrameMs, s.firstPeakMib,
                s.settledPeakMib, s.idleCpuPercent);
    std::fflush(stdout);
  };
  for (int run = 1; run <= runs; ++run) {
    // The order alternates, so neither program always starts on a cache the other warmed.
    for (int k = 0; k < 2; ++k) {
      bool gameTurn = (run + k) % 2 == 0;
      auto sample = RunOnce(gameTurn ? game : bare);
      if (!sample) return 1;
      (gameTurn ? gameRuns : bareRuns).push_back(*sample);
      print(run, gameTurn ? "game" : "bare window", *sample);
    }
  }
  Medians b = MediansOf(bareRuns), g = MediansOf(gameRuns);
  std::printf("\nmedians of %d runs (the bare window: SDL2 + Dear ImGui, %s read by AddFontFromFileTTF)\n", runs,
              font->path.c_str());
  std::printf("%-19s %9.0f ms %12.1f MiB %12.1f MiB %7.0f %%\n", "bare window", b.firstFrameMs, b.firstPeakMib,
              b.settledPeakMib, b.idleCpuPercent);
  std::printf("%-19s %9.0f ms %12.1f MiB %12.1f MiB %7.0f %%\n", "game", g.firstFrameMs, g.firstPeakMib,
              g.settledPeakMib, g.idleCpuPercent);
  std::printf("%-19s %10.2f x %14.2f x %14.2f x\n", "game / bare window", g.firstFrameMs / b.firstFrameMs,
              g.firstPeakMib / b.firstPeakMib, g.settledPeakMib / b.settledPeakMib);
  std::printf("\ntime ratio %.2f (goal 1.10), memory ratio %.2f at the first frame, %.2f after 2.5 s (goal 1.20)\n",
              g.firstFrameMs / b.firstFrameMs, g.firstPeakMib / b.firstPeakMib, g.settledPeakMib / b.settledPeakMib);
  return 0;
}
