#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/archive/ItemSaveData.h"
#include "game/archive/PlayerPassiveSaveData.h"
#include "game/archive/PlayerSaveData.h"
#include "game/archive/SkillSaveData.h"
#include "game/archive/TitleSaveData.h"
#include "game/core/TimeSaveData.h"

namespace game {

// The whole saved run, as the root of the save file: player, backpack, skills, passives, titles,
// clock and message log. Read in two steps: Parse checks the whole text first and fills a record
// without touching the game, and only a record that passed is restored into the game.
class SaveData {
 public:
  PlayerSaveData playerData;
  std::vector<ItemSaveData> inventoryItems;
  SkillSaveData skillData;
  // Optional parts: a member that is null or missing is skipped when restoring.
  std::optional<std::vector<PlayerPassiveSaveData>> passivesData;
  std::optional<TitleSaveData> titleData;
  TimeSaveData timeData;
  std::optional<std::string> informationMessages;
  // The members whose numbers were out of range and were set into it (member, old → new).
  std::vector<std::string> adjusted;
  // Other changes Parse made (a cleaned name), for the load's log.
  std::vector<std::string> warnings;
  // What the restore could not put into the backpack, as "name×count".
  std::vector<std::string> leftBehind;

  // Takes the current run from the persistent objects (making those that are absent, except the
  // passive manager).
  void CaptureFromGame();
  // Puts the record into the (fresh) persistent objects. Saved ids that no longer exist are
  // skipped with a warning. Returns how many saved entries were skipped that way. Skill and
  // passive levels are held to their table's highest level here (noted in adjusted).
  int RestoreToGame();
  // Logs the changes of Parse and RestoreToGame as warnings (the load does; Parse alone is quiet).
  void LogWarnings() const;

  // Indented text: two spaces a level, members in record order, text unescaped.
  std::string Serialize() const;
  // Checks and reads a whole save text. The members playerData, inventoryItems, skillData and
  // timeData must be there; every member present must have its type. On failure returns nothing
  // and puts a short reason into error. Numbers of the right type but out of range are held to
  // their range (noted in adjusted), and the name is cleaned as a typed one (noted in warnings);
  // nothing is logged here.
  static std::optional<SaveData> Parse(std::string_view text, std::string& error);

 private:
  void HoldToRanges();
};

}  // namespace game
