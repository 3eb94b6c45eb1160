#pragma once

#include <string>

#include "game/archive/GameSaveManager.h"
#include "game/core/sceneont.h"

namespace testsupport {

// A saved run as the game holds it right after its load: the message log, the file's last
// member, ends in the line that tells the load (the loaded clock's day and place).
inline std::string AfterLoad(std::string saved) {
  const std::string key = "\"informationMessages\": \"";
  const size_t start = saved.find(key);
  const size_t end = saved.rfind('"');
  if (start == std::string::npos || end == std::string::npos || end < start + key.size()) return saved;
  const game::sceneont* clock = game::sceneont::Existing();
  if (!clock) return saved;
  const bool empty = end == start + key.size();
  saved.insert(end, (empty ? std::string() : std::string("\\n")) + game::GameSaveManager::LoadedLine(*clock));
  return saved;
}

}  // namespace testsupport
