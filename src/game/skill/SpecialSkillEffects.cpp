#include "game/skill/BlockCounterEffect.h"
#include "game/skill/ClearMindEffect.h"
#include "game/skill/FireFieldEffect.h"
#include "game/skill/HealingAuraEffect.h"
#include "game/skill/IceFieldEffect.h"
#include "game/skill/IceShieldEffect.h"
#include "game/skill/InspireEffect.h"
#include "game/skill/IntimidateEffect.h"
#include "game/skill/PsychicFieldEffect.h"
#include "game/skill/QuenchPoisonEffect.h"
#include "game/skill/QuickStrikeEffect.h"
#include "game/skill/ShadowStepEffect.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/TripleHitEffect.h"
#include "game/skill/WaterShieldEffect.h"
#include "game/skill/WindWalkEffect.h"

// The special effect classes, by skill name: one line per effect. A name without a line gets the
// default effect.

namespace game {

std::shared_ptr<ISkillEffect> SkillEffectFactory::CreateSpecialEffect(std::string_view skillName) {
  if (skillName == "风行") return std::make_shared<WindWalkEffect>();
  if (skillName == "火域") return std::make_shared<FireFieldEffect>();
  if (skillName == "振奋") return std::make_shared<InspireEffect>();
  if (skillName == "恐吓") return std::make_shared<IntimidateEffect>();
  if (skillName == "淬毒") return std::make_shared<QuenchPoisonEffect>();
  if (skillName == "冰盾") return std::make_shared<IceShieldEffect>();
  if (skillName == "治愈光环") return std::make_shared<HealingAuraEffect>();
  if (skillName == "飘影") return std::make_shared<ShadowStepEffect>();
  if (skillName == "冰场") return std::make_shared<IceFieldEffect>();
  if (skillName == "念力场") return std::make_shared<PsychicFieldEffect>();
  if (skillName == "水盾") return std::make_shared<WaterShieldEffect>();
  if (skillName == "清神") return std::make_shared<ClearMindEffect>();
  if (skillName == "三连击") return std::make_shared<TripleHitEffect>();
  if (skillName == "快速打击") return std::make_shared<QuickStrikeEffect>();
  if (skillName == "格挡反击") return std::make_shared<BlockCounterEffect>();
  return nullptr;
}

}  // namespace game
