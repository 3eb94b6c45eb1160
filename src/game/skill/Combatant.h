#pragma once

#include <cstddef>

namespace game {

class playerattributes;
class EnemyData;
class BattleManager;

// One side of a fight as skills, statuses and talents see it: the player record or an enemy,
// never both. It only points at the record, which the run state or the battle owns; it is made
// for a call and not kept. An empty one stands for "no one".
struct Combatant {
  playerattributes* player = nullptr;
  EnemyData* enemy = nullptr;

  Combatant() = default;
  Combatant(std::nullptr_t) {}
  Combatant(playerattributes* p) : player(p) {}
  Combatant(EnemyData* e) : enemy(e) {}

  bool IsPlayer() const { return player != nullptr; }
  bool IsEnemy() const { return enemy != nullptr; }
  bool IsEmpty() const { return !player && !enemy; }
  explicit operator bool() const { return !IsEmpty(); }
  bool operator==(const Combatant&) const = default;
};

}  // namespace game
