#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 三连击: three strikes in a row, each with its own dodge and critical rolls. Only the player
// may choose it.
class TripleHitEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
