/*
 * Gives four family registration functions empty bodies, which install no handlers.
 */
#include "game/talent/TalentFamilies.h"

namespace game {

void RegisterDamageChainFamily() {}
void RegisterRegenerationFamily() {}
void RegisterDefensiveFamily() {}
void RegisterMoonlightScaleFamily() {}

}  // namespace game
