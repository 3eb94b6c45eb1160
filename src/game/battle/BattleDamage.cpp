#include "game/battle/BattleManager.h"

// Placeholder until the damage calculation is written: every hit deals nothing.

namespace game {

int BattleManager::CalculateDamage(Combatant, Combatant, const SkillData*, BattleManager*, bool& isCritical,
                                   bool& isDodged) {
  isCritical = false;
  isDodged = false;
  return 0;
}

bool BattleManager::CalculateDodge(int, int, float, float, float) const { return false; }

}  // namespace game
