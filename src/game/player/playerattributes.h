#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"
#include "game/evolution/EvolutionChainData.h"
#include "game/json/TableShape.h"
#include "game/talent/TalentDataManager.h"

namespace game {

// The one player character of a run: name, race, level and experience, the resource and combat
// values with their maxima, crit values, talents, evolution state and the timed food effects.
// Owned by `running` for the whole run; the save game copies its fields in and out.
// The clamped operations keep every current value within 0 and its maximum (health that 暴怒 left
// past its maximum is not cut back by them); other code may also write the fields directly.
class playerattributes {
 public:
  // One row of "PlayerAttributes": a race and the inclusive ranges of its rolled values.
  struct PlayerRaceTemplate {
    int ID = 0;
    std::string playerrace;
    int minplayermaxhp = 0, maxplayermaxhp = 0;
    int minplayeratk = 0, maxplayeratk = 0;
    int minplayerdef = 0, maxplayerdef = 0;
    int minplayerspd = 0, maxplayerspd = 0;
    int minplayermaxvit = 0, maxplayermaxvit = 0;
    int minplayermaxmny = 0, maxplayermaxmny = 0;
    int minplayermaxres = 0, maxplayermaxres = 0;
    int minplayermaxsan = 0, maxplayermaxsan = 0;
  };

  // Only the start values (the save game fills in the rest).
  playerattributes();
  // Rolls a new character of a random race from "PlayerAttributes".
  explicit playerattributes(const std::string& playerName);

  std::string playername;
  std::string playerrace;
  int playerlevel = 0;
  int playerexp = 0;
  int playermaxexp = 0;
  int playerhp = 0;
  int playermaxhp = 0;
  int playeratk = 0;
  int playerdef = 0;
  int playerspd = 0;
  int playervit = 0;
  int playermaxvit = 0;
  int playermny = 0;
  int playermaxmny = 0;
  float playercri = 0;
  float playerdmg = 0;
  int playerres = 0;
  int playermaxres = 0;
  int playersan = 0;
  int playermaxsan = 0;
  std::vector<TalentRef> playerTalents;
  int TotalVitConsumed = 0;
  int TotalMnyConsumed = 0;
  int evolveCount = 0;
  bool hasEcdysisTriggered = false;
  bool ecdysisNextDamageReduced = false;
  float sameOriginFusionValue = 0;
  bool isSlimeGod = false;
  bool hasSplitUsed = false;
  bool isHungerLocked = false;
  int hungerLockRemainingMinutes = 0;
  float gatherCostMultiplier = 1;
  float exploreCostMultiplier = 1;
  int gatherCostReduceDurationMinutes = 0;

  // The highest crit chance and crit damage (as factors) a record holds: a slime god made of a
  // hundred fusions with the strongest enemies a table may hold stays far below it.
  static constexpr float kMaxCritFactor = 1e9f;

  void ModifyHp(int amount);
  void SetHp(int value);
  // Lasting gains from battles, talents and items: the maximum and the current value grow by the
  // same amount (the current value may stay past the maximum, as 暴怒 leaves it), each saturating
  // at the int range.
  void GainMaxHp(int amount);
  void GainMaxVit(int amount);
  void GainMaxMny(int amount);
  // Lasting gains of attack, defence and speed (losses stop at 0), saturating at the int range.
  void GainAtk(int amount);
  void GainDef(int amount);
  void GainSpd(int amount);
  // Crit chance and crit damage grow by these factors, held within 0 and kMaxCritFactor.
  void GainCrit(float chance, float damage);
  // Sanity within 0 and its maximum, without the health cost of ModifySan at 0 (foods, potions).
  void ShiftSan(int amount);
  // A loss also counts into TotalVitConsumed.
  void ModifyVit(int amount);
  // A loss also counts into TotalMnyConsumed.
  void ModifyMny(int amount);
  // Losses are ignored while the hunger lock holds.
  void ModifyRes(int amount);
  // A loss at 0 sanity costs health instead (amount percent of the maximum health).
  void ModifySan(int amount);
  // Adds experience without a level check (the caller calls CheckAndLevelUp).
  void ModifyExp(int amount);
  void SetVit(int value);
  void SetMny(int value);
  void ConsumeVit(int amount);
  void ConsumeMny(int amount);
  // Takes the second amount from mental power, not from the hunger meter.
  void ConsumeVitAndRes(int vitAmount, int resAmount);
  void SetPlayerRace(const std::string& newRace);
  void AddRandomTalentByRace(const std::string& race);
  void RemoveTalent(const TalentRef& talent);
  bool HasTalentId(int id) const;
  bool HasTalentNamed(const std::string& name) const;
  // Raises as many levels as the experience pays for; true when at least one was reached.
  bool CheckAndLevelUp();
  // Evolves into newRace with the increases of branch 1 (branch == 1) or 2 of the row.
  void Evolve(const std::string& newRace, const EvolutionChainData& chainData, int branch);
  void EvolveToSlimeGod();

  // The race templates of "PlayerAttributes" (empty, with an error log, when it is missing).
  static std::vector<PlayerRaceTemplate> LoadRaceTemplates();
  const std::vector<PlayerRaceTemplate>& RaceTemplates() const { return raceTemplates; }

 private:
  void LevelUpOnce();
  std::vector<PlayerRaceTemplate> raceTemplates;
};

bool ReadGeneral(const engine::json::Json& json, playerattributes::PlayerRaceTemplate& out);
// The race table's columns and the rules its rows keep: its reader, the start-up checks and the
// tests all use this one description.
const TableShape<playerattributes::PlayerRaceTemplate>& RaceTableShape();

}  // namespace game
