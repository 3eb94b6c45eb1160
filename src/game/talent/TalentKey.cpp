/*
 * Pairs a record's address with the serial current at the time of the call. Null pointers and
 * empty combatants share the one default key, so callers that must tell them apart check first.
 */
#include "game/talent/TalentKey.h"

namespace game {

TalentKey TalentKey::Of(const playerattributes* player) {
  if (!player) return {};
  return {Kind::Player, player, runSerial_};
}

TalentKey TalentKey::Of(const EnemyData* enemy) {
  if (!enemy) return {};
  return {Kind::Enemy, enemy, battleSerial_};
}

TalentKey TalentKey::Of(const BattleManager* battle) {
  if (!battle) return {};
  return {Kind::Battle, battle, battleSerial_};
}

TalentKey TalentKey::Of(Combatant side) {
  if (side.player) return Of(side.player);
  if (side.enemy) return Of(side.enemy);
  return {};
}

}  // namespace game
