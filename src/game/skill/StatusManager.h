#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "game/json/TableShape.h"
#include "game/skill/Status.h"

namespace game {

// The status catalogue: one template per status name, built once per program from the status
// table, adjusted by a fixed per-name table and completed by six built-in templates. Callers get
// copies, never the templates. Reset() forgets it (tests); the game itself never reloads it.
class StatusManager {
 public:
  // One row of the status table; the keys are the field names, read exactly.
  struct StatusWrapper {
    int ID = 0;
    std::string StatusType;  // "buff" makes a buff; anything else a debuff
    std::string StatusName;
    float StateProbability = 0;
    float StateSpeedReduction = 0;
    float StatusDefenseDown = 0;
    float StatusLifeReduction = 0;
    float StatusAttackReduction = 0;
    float StatusAttackIncrease = 0;
    float StatusDefenseIncrease = 0;
    float StatusSpeedIncrease = 0;
    float StatusCriticalIncrease = 0;
    float StatusCriticalDamageIncrease = 0;
    float StatusDamageDeepening = 0;
    std::string StatusDescription;
    float StateReductionValue = 0;
    float OtherStatusValues = 0;
  };
  struct StatusListWrapper {
    std::vector<StatusWrapper> list;
  };

  // Reads the table text the way the catalogue does: wrapped as {"list": text}, keys exact, no
  // byte-order mark removed. Nothing when the text does not read as a list.
  static std::optional<StatusListWrapper> ReadStatusTable(std::string_view text);
  // The template a row makes before the built-ins: read by the row's own type, then adjusted.
  static Status MakeTemplate(const StatusWrapper& row);

  // Builds the catalogue once; later calls return at once.
  static void LoadAllStatus();
  // Stores a bonus-form template unless the name already has one.
  static void RegisterBonusTemplate(const std::string& name, StatusType type, int duration, float attackBonus = 0,
                                    float defenseBonus = 0, float speedBonus = 0, float evasionBonus = 0,
                                    float healPerTurn = 0, float dmgReduction = 0);
  // A new copy of the named template, or null (with a warning) when the name is unknown.
  static std::shared_ptr<Status> GetStatusCopy(const std::string& statusName);
  static void Reset();

 private:
  static inline std::optional<std::map<std::string, Status, std::less<>>> statusTemplates;
};

bool ReadSimple(const engine::json::Json& json, StatusManager::StatusWrapper& out);
// The status table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<StatusManager::StatusWrapper>& StatusTableShape();

}  // namespace game
