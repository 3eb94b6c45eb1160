#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Text resources by name: "Item" reads resources/Item.json (or Item.txt). Tests can put
// in-memory overrides in front of the files.
class Resources {
 public:
  static std::optional<std::string> LoadText(std::string_view name);
  static void SetOverride(const std::string& name, std::string text);
  static void ClearOverrides();
  // Where the resource files are; defaults to the folder found next to the program, then to the
  // source tree's resources/, and can be set with SURVIVAL_RPG_RESOURCES.
  static void SetRoot(std::string root);
  static const std::string& Root();
  // Every resource file name (without extension) in the root folder.
  static std::vector<std::string> List();
};

}  // namespace engine
