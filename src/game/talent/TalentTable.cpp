#include "game/talent/TalentTable.h"

#include <algorithm>

namespace game {

TalentTable::TalentTable() { Tables().push_back(this); }

TalentTable::~TalentTable() {
  auto& tables = Tables();
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

void TalentTable::DropAllBattleEntries() {
  for (TalentTable* table : Tables()) table->DropBattleEntries();
}

std::vector<TalentTable*>& TalentTable::Tables() {
  // Never destroyed: the talent memories are static too and may end after it at exit.
  static auto* tables = new std::vector<TalentTable*>();
  return *tables;
}

}  // namespace game
