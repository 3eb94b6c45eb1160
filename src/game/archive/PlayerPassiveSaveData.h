/*
 * Defines the save record of one owned passive, built from the live record, walked member by
 * member through Visit and turned back by ToPassive.
 */
#pragma once

#include <string>

#include "game/passive/PlayerPassiveData.h"

namespace game {

// One owned passive in the save file, all seven values of the owned record.
class PlayerPassiveSaveData {
 public:
  PlayerPassiveSaveData() = default;
  explicit PlayerPassiveSaveData(const PlayerPassiveData& data);

  int passiveID = 0;
  std::string passiveName;
  int currentLevel = 1;
  int currentProficiency = 0;
  int maxProficiency = 0;
  std::string currentEffect;
  int mercyRemaining = -1;

  PlayerPassiveData ToPassive() const;

  // Self may be const or not, so this one list can serve visitors that read the members and
  // visitors that fill them.
  template <class Self, class V>
  static void Visit(Self& s, V& v) {
    v("passiveID", s.passiveID);
    v("passiveName", s.passiveName);
    v("currentLevel", s.currentLevel);
    v("currentProficiency", s.currentProficiency);
    v("maxProficiency", s.maxProficiency);
    v("currentEffect", s.currentEffect);
    v("mercyRemaining", s.mercyRemaining);
  }
};

}  // namespace game
