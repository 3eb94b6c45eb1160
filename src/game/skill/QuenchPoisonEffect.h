#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 淬毒: coats the caster's attacks with poison, one layer per poisoned hit.
class QuenchPoisonEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
