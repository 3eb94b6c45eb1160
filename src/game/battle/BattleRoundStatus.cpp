#include "game/battle/BattleManager.h"

// Placeholder until the per-round status passes are written: statuses do nothing over time.

namespace game {

void BattleManager::ProcessStatusesAtStart() { ApplyMiscItemStartEffects(); }
void BattleManager::ProcessStatusEffect(StatusList&, bool) {}
void BattleManager::ProcessStatusesAtEnd() {}
float BattleManager::GetPassiveDamageReduction(int) const { return 0; }
int BattleManager::GetEnemyDamageReductionForType(const std::string&, int originalDamage) const {
  return originalDamage;
}

}  // namespace game
