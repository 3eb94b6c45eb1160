#pragma once

#include <memory>
#include <string>

#include "game/passive/PassiveConfigData.h"

namespace game {

// One passive of a rolled enemy: which row, at what level, its effect text, and whether the
// player's seal has switched it off for this battle. Owned by its enemy; the row is the shared
// entry of the enemies' passive cache.
class EnemyPassiveRuntime {
 public:
  int PassiveID = 0;
  std::string PassiveName;
  int CurrentLevel = 1;
  std::string CurrentEffect;
  std::shared_ptr<const PassiveConfigData> Config;
  bool IsSealed = false;
};

}  // namespace game
