/*
 * Keeps the live tables in a function-local static that the first table's constructor creates, so
 * tables with static lifetime can register in any initialisation order and still find the list
 * when destroyed.
 */
#include "game/talent/TalentTable.h"

#include <algorithm>

namespace game {

TalentTable::TalentTable() { Tables().push_back(this); }

TalentTable::~TalentTable() {
  auto& tables = Tables();
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

void TalentTable::ClearAll() {
  for (TalentTable* table : Tables()) table->Clear();
}

void TalentTable::DropAllBattleEntries() {
  for (TalentTable* table : Tables()) table->DropBattleEntries();
}

std::vector<TalentTable*>& TalentTable::Tables() {
  static std::vector<TalentTable*> tables;
  return tables;
}

}  // namespace game
