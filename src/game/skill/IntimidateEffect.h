/*
 * Declares the skill effect that draws against a hit chance and, on success, tries to put a fright
 * status on the target.
 */
#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 恐吓: may frighten the target.
class IntimidateEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
