#include "engine/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/survival-rpg";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/survival-rpg";
  return "./survival-rpg-data";
}
std::string& RootRef() {
  static std::string root = DefaultRoot();
  return root;
}
void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

const std::string& Storage::Root() { return RootRef(); }
void Storage::SetRoot(std::string root) { RootRef() = std::move(root); }

bool Storage::ValidName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name != "." && name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string Storage::PathOf(std::string_view name) { return (fs::path(Root()) / std::string(name)).string(); }

bool Storage::Exists(std::string_view name) {
  std::error_code ec;
  return ValidName(name) && fs::is_regular_file(PathOf(name), ec);
}

std::optional<std::string> Storage::Read(std::string_view name) {
  std::error_code ec;
  if (!ValidName(name) || !fs::is_regular_file(PathOf(name), ec)) return std::nullopt;
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool Storage::WriteAtomic(std::string_view name, std::string_view content, std::string* error) {
  if (!ValidName(name)) {
    SetError(error, "invalid file name");
    return false;
  }
  std::error_code ec;
  fs::create_directories(Root(), ec);
  if (ec) {
    SetError(error, "cannot create " + Root() + ": " + ec.message());
    return false;
  }
  std::string target = PathOf(name);
  std::string temp = target + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    SetError(error, "cannot open " + temp + ": " + std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  int savedErrno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    SetError(error, std::string("cannot write ") + temp + ": " + std::strerror(savedErrno));
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    SetError(error, std::string("cannot replace ") + target + ": " + std::strerror(errno));
    std::remove(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(Root().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool Storage::Copy(std::string_view from, std::string_view to, std::string* error) {
  auto content = Read(from);
  if (!content) {
    SetError(error, "cannot read " + std::string(from));
    return false;
  }
  return WriteAtomic(to, *content, error);
}

bool Storage::Remove(std::string_view name) {
  std::error_code ec;
  return ValidName(name) && fs::remove(PathOf(name), ec);
}

}  // namespace engine
