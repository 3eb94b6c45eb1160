#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/skill/Combatant.h"

namespace game {

class BattleManager;
class EnemyData;
class playerattributes;

// The key of one entry in the talent tables: what kind of record it concerns, the record's
// address and the run (player records) or battle (enemy records and battle controllers) that was
// current when the key was made. A freed record's address may be reused by a later one; the
// serial keeps the later record from reading the earlier one's entries. Made for one lookup and
// not kept by callers.
struct TalentKey {
  enum class Kind : uint8_t { None, Player, Enemy, Battle };

  Kind kind = Kind::None;
  const void* address = nullptr;
  uint64_t serial = 0;

  bool operator==(const TalentKey&) const = default;
  bool IsPlayer() const { return kind == Kind::Player; }
  // Entries under this key end with the battle they were made in.
  bool EndsWithBattle() const { return kind != Kind::Player; }

  static TalentKey Of(const playerattributes* player);
  static TalentKey Of(const EnemyData* enemy);
  static TalentKey Of(const BattleManager* battle);
  static TalentKey Of(Combatant side);

  // A new battle begins: keys of enemy records and controllers no longer match older entries.
  static void NextBattle() { ++battleSerial_; }
  // A new run begins (new game, load, exit to menu): no key matches an older entry.
  static void NextRun() {
    ++runSerial_;
    ++battleSerial_;
  }

 private:
  static inline uint64_t runSerial_ = 1;
  static inline uint64_t battleSerial_ = 1;
};

struct TalentKeyHash {
  size_t operator()(const TalentKey& key) const {
    size_t h = std::hash<const void*>()(key.address);
    h ^= std::hash<uint64_t>()(key.serial) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<size_t>(key.kind);
  }
};

}  // namespace game
