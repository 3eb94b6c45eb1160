/*
 * Gives the registration functions of four talent families empty bodies, so a call to one of these
 * adds no talents.
 */
#include "game/talent/TalentFamilies.h"

namespace game {

void RegisterRotFlourishFamily() {}
void RegisterRottenWoodFamily() {}
void RegisterShadowArmyFamily() {}
void RegisterWitheringFamily() {}

}  // namespace game
