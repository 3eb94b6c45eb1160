#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 快速打击: one strike that cannot be dodged. Only the player may choose it.
class QuickStrikeEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;

  // The strike's damage: the skill's multiplier (1 without one) times the attacker's attack after
  // statuses, a critical roll, less the defender's defence after statuses; at least 1. No dodge
  // roll and no talent modifier enter it.
  static int CalculateDamageWithoutDodge(Combatant attacker, Combatant defender, const SkillData& skill,
                                         BattleManager* battleManager, bool& isCritical);
};

}  // namespace game
