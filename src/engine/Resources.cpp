/*
 * Finds a text by trying in-memory overrides, then texts already read, then files under one root
 * folder, and gives the caller a copy. The root is worked out on first use. Texts stay cached
 * until the root is replaced, so a file edited in between is not read again; overrides survive
 * that change.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string, std::less<>>& Overrides() {
  static std::map<std::string, std::string, std::less<>> overrides;
  return overrides;
}
std::map<std::string, std::string, std::less<>>& Cache() {
  static std::map<std::string, std::string, std::less<>> cache;
  return cache;
}

// A non-empty environment variable wins without a check that the folder exists. For a program at
// /opt/app/bin/game the next tries are /opt/app/bin/resources and
// /opt/app/bin/../share/survival-rpg/resources.
std::string FindRoot() {
  if (const char* env = std::getenv("SURVIVAL_RPG_RESOURCES"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path candidate : {exe.parent_path() / "resources", exe.parent_path() / "../share/survival-rpg/resources"})
      if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return SURVIVAL_RPG_RESOURCES_DIR;
}

std::string& RootPath() {
  static std::string root = FindRoot();
  return root;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
  // Overrides come before the name check, so a test may use a name that no file could have.
  if (auto it = Overrides().find(name); it != Overrides().end()) return it->second;
  if (!ValidName(name)) return std::nullopt;
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  for (const char* ext : {".json", ".txt"}) {
    fs::path path = fs::path(RootPath()) / (std::string(name) + ext);
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    Cache().emplace(std::string(name), text.str());
    return text.str();
  }
  // A miss is not cached: the next request looks at the disk again and warns again.
  Log::Warning("resource not found: " + std::string(name));
  return std::nullopt;
}

void Resources::SetOverride(const std::string& name, std::string text) { Overrides()[name] = std::move(text); }
void Resources::ClearOverrides() { Overrides().clear(); }
void Resources::SetRoot(std::string root) {
  RootPath() = std::move(root);
  Cache().clear();
}
const std::string& Resources::Root() { return RootPath(); }

std::vector<std::string> Resources::List() {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a root that cannot be opened gives an empty list instead of an exception.
  for (auto& entry : fs::directory_iterator(RootPath(), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  return names;
}

}  // namespace engine
