#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 飘影: the caster is harder to hit until it next attacks or is hit.
class ShadowStepEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
