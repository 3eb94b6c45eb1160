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

// The skills with effects of their own: one line each, in registration order. The factory, the
// strike test, the load-time check of the skill table and the tests all read this list; a skill
// name without a line gets the table-driven default effect. The suite fails while an effect class
// of src/game/skill has no line here.

namespace game {

namespace {

template <class Effect>
std::shared_ptr<ISkillEffect> Make() {
  return std::make_shared<Effect>();
}

using enum SkillEffectFactory::Kind;

constexpr SkillEffectFactory::SpecialEffect kSpecialEffects[] = {
    {"风行", Make<WindWalkEffect>, Support},         {"火域", Make<FireFieldEffect>, Support},
    {"振奋", Make<InspireEffect>, Support},          {"恐吓", Make<IntimidateEffect>, Support},
    {"淬毒", Make<QuenchPoisonEffect>, Support},     {"冰盾", Make<IceShieldEffect>, Support},
    {"治愈光环", Make<HealingAuraEffect>, Support},  {"飘影", Make<ShadowStepEffect>, Support},
    {"冰场", Make<IceFieldEffect>, Support},         {"念力场", Make<PsychicFieldEffect>, Support},
    {"水盾", Make<WaterShieldEffect>, Support},      {"清神", Make<ClearMindEffect>, Support},
    {"三连击", Make<TripleHitEffect>, Strike},       {"快速打击", Make<QuickStrikeEffect>, Strike},
    {"格挡反击", Make<BlockCounterEffect>, Support},
};

}  // namespace

std::span<const SkillEffectFactory::SpecialEffect> SkillEffectFactory::SpecialEffects() { return kSpecialEffects; }

}  // namespace game
