#include "game/battle/BattleManager.h"

#include <algorithm>

// Placeholder until damage, healing and death are written: damage and healing go straight to the
// records, an enemy at 0 health ends the battle.

namespace game {

int BattleManager::ApplyShieldDamage(int incomingDamage, StatusList&, bool& shieldConsumed) {
  shieldConsumed = false;
  return incomingDamage;
}
bool BattleManager::TryCounterOnPlayerBeforeDamage(int&, Combatant) { return false; }
void BattleManager::DealDamageToPlayer(int damage, Combatant) {
  if (damage > 0 && player) player->ModifyHp(-damage);
}
void BattleManager::CheckAncientBlessingOnTakeDamage(int, Combatant) {}
void BattleManager::HealTarget(Combatant target, int healAmount, bool) {
  if (healAmount <= 0) return;
  if (target.player) target.player->ModifyHp(healAmount);
  if (target.enemy) target.enemy->EnemyHp = std::min(target.enemy->EnemyMaxHp, target.enemy->EnemyHp + healAmount);
}
void BattleManager::ApplyThorns(Combatant, Combatant, int) {}
void BattleManager::ApplyOnHitEffects(Combatant, Combatant, int) {}
void BattleManager::HandleEnemyDeath() {
  if (currentEnemy && currentEnemy->EnemyHp <= 0) isBattleEnd = true;
}
bool BattleManager::TrySplit() { return false; }

}  // namespace game
