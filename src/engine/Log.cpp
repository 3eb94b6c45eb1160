/*
 * Hands each message to the live captures, then to standard error if two process-wide switches
 * allow it. The level shorthands all go through Write, the one place that filters. Captures join a
 * shared pointer list when constructed and leave it when destroyed.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
bool verbose = false;
bool quiet = false;
// Built on first call, so a capture constructed during another file's static initialization finds
// a ready list.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    default:
      return "[error] ";
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  // By index: a listener that logs or makes a capture may grow the list.
  for (size_t i = 0; i < Captures().size(); ++i) {
    LogCapture* c = Captures()[i];
    c->entries_.push_back({level, std::string(message)});
    if (c->listener_) c->listener_(c->entries_.back());
  }
  // Captures were served above, so neither switch hides a message from them.
  if (quiet || (level == LogLevel::Info && !verbose)) return;
  std::fputs(Prefix(level), stderr);
  // The view need not end in a null character, so its length is passed.
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
}
void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::SetVerbose(bool v) { verbose = v; }
void Log::SetQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::LogCapture(std::function<void(const LogEntry&)> listener) : listener_(std::move(listener)) {
  Captures().push_back(this);
}
LogCapture::~LogCapture() { std::erase(Captures(), this); }
bool LogCapture::Contains(std::string_view fragment) const {
  // An empty fragment matches any entry, yet the result is still false when nothing was recorded.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}
size_t LogCapture::Count(LogLevel level) const {
  return std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; });
}

}  // namespace engine
