/*
 * Gives three talent-family registration functions empty bodies, so calling them registers
 * nothing.
 */
#include "game/talent/TalentFamilies.h"

namespace game {

void RegisterBruteFamily() {}
void RegisterDevourerFamily() {}
void RegisterOddityFamily() {}

}  // namespace game
