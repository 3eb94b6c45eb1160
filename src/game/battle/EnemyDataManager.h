#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/EnemyData.h"

namespace game {

// The enemy table as it is read: the wrapped text's one member "enemies".
struct EnemyDataList {
  std::vector<EnemyData> enemies;
};

// The enemy table, read from "EnemyAttributeTable" once per program, and the rolls that turn a row
// into a fresh enemy for an encounter. The rows stay here; every enemy handed out is a new object
// that belongs to the caller.
class EnemyDataManager {
 public:
  EnemyDataManager() = delete;

  // Reads the table unless it was read (a missing table is tried again on the next request; a
  // table that does not parse stays empty).
  static void LoadAllEnemies();
  // The rows met in this sub-area; every row of the table when none is, and nothing when the table
  // is empty. The rows belong to the table.
  static std::vector<const EnemyData*> GetEnemiesByLocation(const std::string& location);
  // A fresh enemy rolled from a uniformly chosen row of the sub-area, or null.
  static std::unique_ptr<EnemyData> GetRandomEnemyByLocation(const std::string& location);
  // A fresh enemy rolled from the first row of that name, or null.
  static std::unique_ptr<EnemyData> GetEnemyByName(const std::string& enemyName);
  // The distinct sub-area names of the table, in table order.
  static std::vector<std::string> GetAllLocations();
  // Every row of the table (empty before the first load).
  static const std::vector<EnemyData>& GetAllEnemies();

  // Reads the table text as the game does: wrapped into { "enemies": ... } and read with the
  // simple reader. Nothing when it does not parse.
  static std::optional<EnemyDataList> ParseTable(std::string_view text);

  // Forgets the table; the next request reads it again (tests, a new data set).
  static void Reset();

 private:
  static inline std::optional<std::vector<EnemyData>> allEnemies;
  static inline bool isLoaded = false;
};

}  // namespace game
