#pragma once

#include <string>
#include <vector>

#include "game/player/playerattributes.h"

namespace game {

// The player record as the save file keeps it: every saved field of `playerattributes` under
// the same name and in the same order, the talents as their ids. The two ecdysis flags are not
// saved.
class PlayerSaveData {
 public:
  std::string playername;
  std::string playerrace;
  int playerlevel = 0, playerexp = 0, playermaxexp = 0, playerhp = 0, playermaxhp = 0, playeratk = 0, playerdef = 0,
      playerspd = 0, playervit = 0, playermaxvit = 0, playermny = 0, playermaxmny = 0;
  float playercri = 0, playerdmg = 0;
  int playerres = 0, playermaxres = 0, playersan = 0, playermaxsan = 0;
  std::vector<int> talentIDs;
  int evolveCount = 0;
  float sameOriginFusionValue = 0;
  bool isSlimeGod = false, hasSplitUsed = false, isHungerLocked = false;
  int hungerLockRemainingMinutes = 0;
  float gatherCostMultiplier = 1, exploreCostMultiplier = 1;
  int gatherCostReduceDurationMinutes = 0, TotalVitConsumed = 0, TotalMnyConsumed = 0;

  void FillFromPlayer(const playerattributes& player);
  // Copies every field back; the talent list is rebuilt from the catalogue, and ids it lacks are
  // skipped with a warning.
  void RestoreToPlayer(playerattributes& player) const;

  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("playername", s.playername);
    v("playerrace", s.playerrace);
    v("playerlevel", s.playerlevel);
    v("playerexp", s.playerexp);
    v("playermaxexp", s.playermaxexp);
    v("playerhp", s.playerhp);
    v("playermaxhp", s.playermaxhp);
    v("playeratk", s.playeratk);
    v("playerdef", s.playerdef);
    v("playerspd", s.playerspd);
    v("playervit", s.playervit);
    v("playermaxvit", s.playermaxvit);
    v("playermny", s.playermny);
    v("playermaxmny", s.playermaxmny);
    v("playercri", s.playercri);
    v("playerdmg", s.playerdmg);
    v("playerres", s.playerres);
    v("playermaxres", s.playermaxres);
    v("playersan", s.playersan);
    v("playermaxsan", s.playermaxsan);
    v("talentIDs", s.talentIDs);
    v("evolveCount", s.evolveCount);
    v("sameOriginFusionValue", s.sameOriginFusionValue);
    v("isSlimeGod", s.isSlimeGod);
    v("hasSplitUsed", s.hasSplitUsed);
    v("isHungerLocked", s.isHungerLocked);
    v("hungerLockRemainingMinutes", s.hungerLockRemainingMinutes);
    v("gatherCostMultiplier", s.gatherCostMultiplier);
    v("exploreCostMultiplier", s.exploreCostMultiplier);
    v("gatherCostReduceDurationMinutes", s.gatherCostReduceDurationMinutes);
    v("TotalVitConsumed", s.TotalVitConsumed);
    v("TotalMnyConsumed", s.TotalMnyConsumed);
  }
};

}  // namespace game
