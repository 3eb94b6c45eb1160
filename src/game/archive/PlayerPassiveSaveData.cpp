/*
 * Copies an owned passive into its save record and back, value for value, with no check or clamp.
 */
#include "game/archive/PlayerPassiveSaveData.h"

namespace game {

PlayerPassiveSaveData::PlayerPassiveSaveData(const PlayerPassiveData& data)
    : passiveID(data.PassiveID),
      passiveName(data.PassiveName),
      currentLevel(data.CurrentLevel),
      currentProficiency(data.CurrentProficiency),
      maxProficiency(data.MaxProficiency),
      currentEffect(data.CurrentEffect),
      mercyRemaining(data.MercyRemaining) {}

// Must cover the same values as the constructor: one left out here would keep PlayerPassiveData's
// own default after a load.
PlayerPassiveData PlayerPassiveSaveData::ToPassive() const {
  PlayerPassiveData data;
  data.PassiveID = passiveID;
  data.PassiveName = passiveName;
  data.CurrentLevel = currentLevel;
  data.CurrentProficiency = currentProficiency;
  data.MaxProficiency = maxProficiency;
  data.CurrentEffect = currentEffect;
  data.MercyRemaining = mercyRemaining;
  return data;
}

}  // namespace game
