#include "game/skill/SkillEffectFactory.h"

// The special effect classes, by skill name. Each effect class adds its line here when it is
// built, for example: if (skillName == "冰盾") return std::make_shared<IceShieldEffect>();
// A name without a line gets the default effect.

namespace game {

std::shared_ptr<ISkillEffect> SkillEffectFactory::CreateSpecialEffect(std::string_view skillName) {
  (void)skillName;
  return nullptr;
}

}  // namespace game
