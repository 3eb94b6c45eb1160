#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Json.h"
#include "game/battle/EnemyPassiveRuntime.h"
#include "game/json/TableShape.h"
#include "game/passive/PassiveConfigData.h"
#include "game/skill/SkillData.h"
#include "game/talent/TalentDataManager.h"

namespace game {

// One enemy: a row of the enemy table (ranges and id lists), and for a rolled enemy also the
// drawn values, its talents (the catalogue's shared rows, read-only), its passives and its own
// copies of its skills. Table rows live in the enemy table for the whole program; a rolled enemy
// belongs to whoever asked for it (the battle hand-over, then the battle).
class EnemyData {
 public:
  EnemyData() = default;

  // Table fields.
  int ID = 0;
  std::string Refreshlocation;  // the sub-area the enemy is met in; "唯一" marks a unique enemy
  std::string EnemyName;
  std::string Enemyrace;
  int minEnemymaxhp = 0, maxEnemymaxhp = 0;
  int minEnemyatk = 0, maxEnemyatk = 0;
  int minEnemydef = 0, maxEnemydef = 0;
  int minEnemyspd = 0, maxEnemyspd = 0;
  int minEnemymaxvit = 0, maxEnemymaxvit = 0;
  int minEnemymaxmny = 0, maxEnemymaxmny = 0;
  int Enemycri = 0;  // crit chance in percent
  int Enemydmg = 0;  // crit damage multiplier in percent
  std::vector<int> EnemyTalent;
  std::vector<int> EnemyInherentPassivity;
  std::vector<int> EnemyPassive;  // pool from which two or three are drawn
  std::vector<int> EnemySkill;    // empty: five random skills of the skill table

  // The rolled part.
  int EnemyMaxHp = 0;
  int EnemyHp = 0;
  int EnemyAtk = 0;
  int EnemyDef = 0;
  int EnemySpd = 0;
  int EnemyMaxVit = 0;
  int EnemyVit = 0;
  int EnemyMaxMny = 0;
  int EnemyMny = 0;
  std::vector<TalentRef> EnemyTalents;
  std::vector<std::shared_ptr<SkillData>> EnemySkills;
  std::vector<EnemyPassiveRuntime> EnemyRuntimePassives;
  bool hasRegeneratedThisTurn = false;
  bool hasMoltingRenewalUsed = false;
  bool isDevoured = false;
  bool hasEcdysisTriggered = false;
  bool ecdysisNextDamageReduced = false;

  static constexpr const char* kUniqueLocation = "唯一";
  bool IsUnique() const { return Refreshlocation == kUniqueLocation; }

  // A new enemy with this row's table fields (id lists cloned) and nothing rolled.
  std::unique_ptr<EnemyData> CopyTableRow() const;

  // Rolls the values, then the talents, passives and skills, each replacing what was there.
  void GenerateRandomAttributes();
  void GenerateTalents();
  void GeneratePassives();
  void GenerateSkills();

  // The enemies' own cache of the passive table, filled once (a missing table leaves it empty).
  static void LoadPassiveConfigsToCache();
  static std::shared_ptr<const PassiveConfigData> GetPassiveConfigFromCache(int id);
  // Forgets the cache; the next lookup reads the table again (tests, a new data set).
  static void ResetPassiveConfigCache();

 private:
  void AddPassive(int id, bool fromPool);

  static inline std::optional<std::unordered_map<int, std::shared_ptr<const PassiveConfigData>>> _cachedPassiveConfigs;
};

// Reads a row of the enemy table with the simple reader (keys exactly as the field names).
bool ReadSimple(const engine::json::Json& json, EnemyData& out);
// The enemy table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<EnemyData>& EnemyTableShape();

}  // namespace game
