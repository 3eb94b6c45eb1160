#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/archive/ItemSaveData.h"
#include "game/archive/PlayerPassiveSaveData.h"
#include "game/archive/PlayerSaveData.h"
#include "game/archive/SaveNotes.h"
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
  SaveNotes adjusted;
  // The members that were missing or null and were given a sound default, by path.
  SaveNotes holes;
  // The clock's members among them (plain names): they take the fresh clock's values.
  std::vector<std::string> clockHoles;
  // Other changes Parse made (a cleaned name, merged repeats), for the load's log and the player's
  // message log, each a sentence of its own.
  std::vector<std::string> warnings;
  // What the restore could not put into the backpack, as "name×count".
  std::vector<std::string> leftBehind;
  // Other lines for the player's message log that the restore gave ("已携带「撞击」").
  std::vector<std::string> notices;
  // How many other things the file holds that the game could not take as they stand: a backpack
  // past its capacity, a message log past its length (both seen by Parse), and, seen by the
  // restore, saved ids the tables no longer have, rows that added nothing, a worn title that is
  // not there, a race or a place the game does not know.
  size_t changedAtLoad = 0;

  // The file reads exactly as the game writes its saves: nothing missing, out of range, cleaned,
  // repeated or otherwise changed by the load. Only such a file may become the backup. After Parse
  // alone this covers what needs no table; after RestoreToGame, everything the load changed.
  bool IsWhole() const {
    return holes.empty() && adjusted.empty() && warnings.empty() && leftBehind.empty() && notices.empty() &&
           changedAtLoad == 0;
  }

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
  // timeData must be there; every member present must have its type. On failure returns nothing,
  // puts the reason in the player's words into error ("存档中的角色生命值类型不对") and the
  // member's path into detail ("playerData.playerhp 的类型不对"), for the log. A member of a
  // record that is missing or null is given a sound default (noted in holes); numbers of the right
  // type but out of range are held to their range (noted in adjusted); the name is cleaned as a
  // typed one and repeated entries are merged (noted in warnings). Nothing is logged here.
  static std::optional<SaveData> Parse(std::string_view text, std::string& error, std::string* detail = nullptr);

 private:
  // Gives the player's missing members (their paths) sound defaults.
  void MendPlayer(const std::vector<std::string>& paths);
  void HoldToRanges();
  void MergeRepeats();
  // Notes a backpack or a message log that the restore will have to cut.
  void NoteWhatTheRestoreCuts();
  // A race or a place the tables do not know takes the mended record's value, with a line.
  void MendUnknownRaceAndPlace(TimeSaveData& clock, const TimeSaveData& fresh);
};

}  // namespace game
