#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "game/talent/TalentKey.h"
#include "game/talent/TalentTable.h"

namespace game {

// A talent table from a record to a value. Owner is the kind of record it is keyed by:
// playerattributes, EnemyData, BattleManager, or Combatant for tables that hold either side.
// A missing entry reads as the fallback the caller gives. Entries of enemy records and battle
// controllers end with their battle, entries of the player with the run (see TalentKey).
template <class Owner, class Value>
class TalentMap : public TalentTable {
 public:
  using Key = std::conditional_t<std::is_same_v<Owner, Combatant>, Combatant, const Owner*>;

  bool Contains(Key owner) const { return entries_.count(TalentKey::Of(owner)) > 0; }
  // The stored value, or null without an entry. Stays valid until the entry is removed.
  Value* Find(Key owner) {
    auto it = entries_.find(TalentKey::Of(owner));
    return it == entries_.end() ? nullptr : &it->second;
  }
  const Value* Find(Key owner) const {
    auto it = entries_.find(TalentKey::Of(owner));
    return it == entries_.end() ? nullptr : &it->second;
  }
  Value Get(Key owner, Value fallback = Value{}) const {
    const Value* value = Find(owner);
    return value ? *value : std::move(fallback);
  }
  void Set(Key owner, Value value) { entries_.insert_or_assign(TalentKey::Of(owner), std::move(value)); }
  // The stored value, first storing `initial` when there is no entry.
  Value& GetOrAdd(Key owner, Value initial = Value{}) {
    return entries_.try_emplace(TalentKey::Of(owner), std::move(initial)).first->second;
  }
  // True when an entry was removed.
  bool Remove(Key owner) { return entries_.erase(TalentKey::Of(owner)) > 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Calls fn(key, value) for every entry; fn must not add or remove entries.
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (auto& [key, value] : entries_) fn(key, value);
  }

  void Clear() override { entries_.clear(); }
  void DropBattleEntries() override {
    std::erase_if(entries_, [](const auto& e) { return e.first.EndsWithBattle(); });
  }

 private:
  std::unordered_map<TalentKey, Value, TalentKeyHash> entries_;
};

}  // namespace game
