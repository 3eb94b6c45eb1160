#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 水盾: layers of water that each take a share off one incoming hit. Only the player may
// choose it; an enemy that uses it in its own turn is shielded all the same.
class WaterShieldEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
