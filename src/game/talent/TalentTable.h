#pragma once

#include <functional>
#include <vector>

namespace game {

// Base of the talent system's keyed tables. Every table enters a process-wide list while it
// lives, so that a new battle can drop the entries of enemy records and battle controllers from
// the tables that outlive it (the run's memory).
class TalentTable {
 public:
  TalentTable();
  virtual ~TalentTable();
  TalentTable(const TalentTable&) = delete;
  TalentTable& operator=(const TalentTable&) = delete;

  // Removes every entry.
  virtual void Clear() = 0;
  // Removes the entries of enemy records and battle controllers (they end with their battle).
  virtual void DropBattleEntries() = 0;

  static void DropAllBattleEntries();

 private:
  static std::vector<TalentTable*>& Tables();
};

}  // namespace game
