#include "game/battle/BattleManager.h"

#include <algorithm>

// Placeholder sums until the status arithmetic is written: no status changes any value.

namespace game {

float BattleManager::GetAttackBonus(const StatusList&) const { return 0; }
float BattleManager::GetDefenseBonus(const StatusList&) const { return 0; }
float BattleManager::GetSpeedBonus(const StatusList&) const { return 0; }
float BattleManager::GetSpeedReduction(const StatusList&) const { return 0; }
float BattleManager::GetEvasionBonus(const StatusList&) const { return 0; }
float BattleManager::GetCriticalBonus(const StatusList&) const { return 0; }
float BattleManager::GetCriticalDmgBonus(const StatusList&) const { return 0; }
float BattleManager::GetDamageTakenIncrease(const StatusList&) const { return 0; }
std::pair<float, float> BattleManager::GetHitModifiers(const StatusList&) const { return {0.0f, 0.0f}; }
int BattleManager::GetDefenseAfterStatus(int baseDef, const StatusList&) const { return std::max(0, baseDef); }
int BattleManager::GetSpeedAfterStatus(int baseSpd, const StatusList&) const { return std::max(1, baseSpd); }
int BattleManager::GetPlayerAttack() const { return player ? std::max(1, player->playeratk) : 0; }
bool BattleManager::CheckUnableAct(const StatusList&) const { return false; }

}  // namespace game
