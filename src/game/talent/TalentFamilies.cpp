/*
 * Supplies the ordered list of registration functions that fills the talent registry.
 */
#include "game/talent/TalentFamilies.h"

#include <vector>

namespace game {

std::span<const TalentFamily> TalentFamilies::All() {
  // Built on the first call and kept for the whole program, so the returned span stays valid.
  static const std::vector<TalentFamily> families = {
      RegisterDamageChainFamily,   RegisterRegenerationFamily,      RegisterDefensiveFamily,
      RegisterMoonlightScaleFamily, RegisterBeastFamily,            RegisterShadowFlowerScaleFamily,
      RegisterDeepSeaFamily,       RegisterRotFlourishFamily,       RegisterRottenWoodFamily,
      RegisterShadowArmyFamily,    RegisterWitheringFamily,         RegisterBruteFamily,
      RegisterDevourerFamily,      RegisterOddityFamily,
  };
  return families;
}

}  // namespace game
