#include "game/talent/TalentFamilies.h"

namespace game {

void RegisterBeastFamily() {}
void RegisterShadowFlowerScaleFamily() {}
void RegisterDeepSeaFamily() {}

}  // namespace game
