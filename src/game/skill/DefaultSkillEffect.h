#pragma once

#include "game/skill/ISkillEffect.h"

namespace game {

// The table-driven effect of every skill without an effect of its own: heals, strikes, puts the
// skill's status on the target and gives the caster its buffs, all from the skill's per-level
// values. Holds no state; the factory makes a new one for each request.
class DefaultSkillEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
