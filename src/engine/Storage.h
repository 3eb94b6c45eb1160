#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The application's private folder ($XDG_DATA_HOME/survival-rpg, else ~/.local/share/survival-rpg).
// File names are plain names inside it: a name with a path separator or ".." is refused.
class Storage {
 public:
  static const std::string& Root();
  static void SetRoot(std::string root);
  static std::string PathOf(std::string_view name);

  static bool Exists(std::string_view name);
  // Every reason put into error is the cause in the player's words (Chinese, no path, no system
  // text); the path and the system's own text of a failure go to the log as a warning.
  //
  // The whole file; nothing when it is missing or cannot be read, with the reason in error (a
  // missing file leaves error empty; a folder in the file's place is not missing).
  static std::optional<std::string> Read(std::string_view name, std::string* error = nullptr);
  // Writes through a temporary file, flushed and renamed over the target, so a crash or a full disk
  // never leaves a half-written file. Returns false (with the reason of the step that failed in
  // error) on failure. Temporary files an interrupted write of the same name left behind are
  // removed first. A file-size limit makes the write fail instead of ending the program.
  static bool WriteAtomic(std::string_view name, std::string_view content, std::string* error = nullptr);
  static bool Copy(std::string_view from, std::string_view to, std::string* error = nullptr);
  static bool Remove(std::string_view name);
  // Gives a file another name in the folder without reading it (so also a file that cannot be
  // read); never replaces a file of the new name. False, with the reason in error, on failure.
  static bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr);
  static bool ValidName(std::string_view name);
  // A system error number as the player reads it: the cause in Chinese, never the number ("系统出错"
  // for one without words of its own; the log has the number's own text). Calls a signal
  // interrupts (EINTR) are tried again.
  static std::string Reason(int error);
};

}  // namespace engine
