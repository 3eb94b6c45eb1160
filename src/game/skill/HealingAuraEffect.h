#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 治愈光环: the caster heals a share of its maximum health at each round start for three rounds.
class HealingAuraEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
