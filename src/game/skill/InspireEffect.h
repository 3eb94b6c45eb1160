#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 振奋: the caster hits harder and moves faster for three rounds.
class InspireEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
