#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentSystem.h"

// The battle steps that come with the passives in battle, the battlefields, the talent fields,
// and the talent families. Until they arrive each step does
// nothing and gives the neutral answer, so that a battle runs through them unchanged.

namespace game {

// --- Talent steps of the handler families ---

}  // namespace game
