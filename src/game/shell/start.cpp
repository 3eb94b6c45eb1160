/*
 * Opens the difficulty scene and gives the title screen its reason for refusing a run; Startgame
 * does not ask for that reason itself.
 */
#include "game/shell/start.h"

#include "engine/Scene.h"
#include "game/player/playerattributes.h"

namespace game {

void start::Startgame() { engine::SceneManager::LoadScene("DifficultySelection"); }

std::string start::NewRunRefusal() {
  if (!playerattributes::LoadRaceTemplates().empty()) return {};
  return "种族表 PlayerAttributes.json 缺失或没有可用的种族，无法创建角色";
}

}  // namespace game
