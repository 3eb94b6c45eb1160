#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_set>

#include "game/talent/TalentKey.h"
#include "game/talent/TalentTable.h"

namespace game {

// A talent table of records whose membership is the state (a once-guard, a "running" mark).
// Owner is the kind of record it is keyed by: playerattributes, EnemyData, BattleManager, or
// Combatant for sets that hold either side. Entries of enemy records and battle controllers end
// with their battle, entries of the player with the run (see TalentKey).
template <class Owner>
class TalentSet : public TalentTable {
 public:
  using Key = std::conditional_t<std::is_same_v<Owner, Combatant>, Combatant, const Owner*>;

  bool Contains(Key owner) const { return members_.count(TalentKey::Of(owner)) > 0; }
  // True when the owner was not in the set yet.
  bool Add(Key owner) { return members_.insert(TalentKey::Of(owner)).second; }
  // True when the owner was in the set.
  bool Remove(Key owner) { return members_.erase(TalentKey::Of(owner)) > 0; }
  // Removes every member for which pred(key) holds.
  template <class Pred>
  void RemoveIf(Pred&& pred) {
    std::erase_if(members_, [&](const TalentKey& key) { return pred(key); });
  }
  size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }

  void Clear() override { members_.clear(); }
  void DropBattleEntries() override {
    std::erase_if(members_, [](const TalentKey& key) { return key.EndsWithBattle(); });
  }

 private:
  std::unordered_set<TalentKey, TalentKeyHash> members_;
};

}  // namespace game
