#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

// The engine log. Messages go to standard error (information only when verbose) and to every
// active capture. Messages are plain text: nothing in them is ever interpreted as a format.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  static void SetVerbose(bool verbose);
  static void SetQuiet(bool quiet);  // nothing to standard error (tests)
};

// Records every message written while it lives (tests assert on it). A capture made with a
// listener also hands it each message the moment it is written.
class LogCapture {
 public:
  LogCapture();
  explicit LogCapture(std::function<void(const LogEntry&)> listener);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  std::function<void(const LogEntry&)> listener_;
};

}  // namespace engine
