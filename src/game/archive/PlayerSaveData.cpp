/*
 * Moves the player's state between the live playerattributes and the save record. Both methods
 * assign field by field, so their lists must stay in step: a field present in only one of them is
 * lost between saving and loading. Talents are the exception to the plain copy, since the record
 * holds just their ids and restoring looks each one up again through TalentDataManager. Numbers
 * pass through as they are, without a range check.
 */
#include "game/archive/PlayerSaveData.h"

#include "game/archive/SkippedIds.h"

namespace game {

void PlayerSaveData::FillFromPlayer(const playerattributes& p) {
  playername = p.playername;
  playerrace = p.playerrace;
  playerlevel = p.playerlevel;
  playerexp = p.playerexp;
  playermaxexp = p.playermaxexp;
  playerhp = p.playerhp;
  playermaxhp = p.playermaxhp;
  playeratk = p.playeratk;
  playerdef = p.playerdef;
  playerspd = p.playerspd;
  playervit = p.playervit;
  playermaxvit = p.playermaxvit;
  playermny = p.playermny;
  playermaxmny = p.playermaxmny;
  playercri = p.playercri;
  playerdmg = p.playerdmg;
  playerres = p.playerres;
  playermaxres = p.playermaxres;
  playersan = p.playersan;
  playermaxsan = p.playermaxsan;
  // Emptied first, so filling the same record twice does not double the ids.
  talentIDs.clear();
  for (const TalentRef& talent : p.playerTalents)
    if (talent) talentIDs.push_back(talent->id);
  evolveCount = p.evolveCount;
  sameOriginFusionValue = p.sameOriginFusionValue;
  isSlimeGod = p.isSlimeGod;
  hasSplitUsed = p.hasSplitUsed;
  isHungerLocked = p.isHungerLocked;
  hungerLockRemainingMinutes = p.hungerLockRemainingMinutes;
  gatherCostMultiplier = p.gatherCostMultiplier;
  exploreCostMultiplier = p.exploreCostMultiplier;
  gatherCostReduceDurationMinutes = p.gatherCostReduceDurationMinutes;
  TotalVitConsumed = p.TotalVitConsumed;
  TotalMnyConsumed = p.TotalMnyConsumed;
}

void PlayerSaveData::RestoreToPlayer(playerattributes& p) const {
  p.playername = playername;
  p.playerrace = playerrace;
  p.playerlevel = playerlevel;
  p.playerexp = playerexp;
  p.playermaxexp = playermaxexp;
  p.playerhp = playerhp;
  p.playermaxhp = playermaxhp;
  p.playeratk = playeratk;
  p.playerdef = playerdef;
  p.playerspd = playerspd;
  p.playervit = playervit;
  p.playermaxvit = playermaxvit;
  p.playermny = playermny;
  p.playermaxmny = playermaxmny;
  p.playercri = playercri;
  p.playerdmg = playerdmg;
  p.playerres = playerres;
  p.playermaxres = playermaxres;
  p.playersan = playersan;
  p.playermaxsan = playermaxsan;
  // Talents the player already holds are dropped, so the result comes from the saved ids alone.
  p.playerTalents.clear();
  SkippedIds unknown("天赋ID", "天赋表");
  for (int id : talentIDs) {
    TalentRef talent = TalentDataManager::GetTalentById(id);
    // An unknown id is noted and passed over instead of ending the restore: of saved ids 3, 99 and
    // 5 with no talent 99, the player gets 3 and 5, in that order.
    if (!talent) {
      unknown.Add(id);
      continue;
    }
    p.playerTalents.push_back(std::move(talent));
  }
  // Called after the loop, once the unknown ids have all been added.
  unknown.Finish();
  p.evolveCount = evolveCount;
  p.sameOriginFusionValue = sameOriginFusionValue;
  p.isSlimeGod = isSlimeGod;
  p.hasSplitUsed = hasSplitUsed;
  p.isHungerLocked = isHungerLocked;
  p.hungerLockRemainingMinutes = hungerLockRemainingMinutes;
  p.gatherCostMultiplier = gatherCostMultiplier;
  p.exploreCostMultiplier = exploreCostMultiplier;
  p.gatherCostReduceDurationMinutes = gatherCostReduceDurationMinutes;
  p.TotalVitConsumed = TotalVitConsumed;
  p.TotalMnyConsumed = TotalMnyConsumed;
}

}  // namespace game
