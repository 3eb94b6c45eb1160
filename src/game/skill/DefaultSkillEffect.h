#pragma once

#include <string>
#include <string_view>

#include "game/skill/ISkillEffect.h"

namespace game {

// The table-driven effect of every skill without an effect of its own: heals, strikes, puts the
// skill's status on the target and gives the caster its buffs, all from the skill's per-level
// values. Serves the player and enemies alike. Holds no state; the factory makes a new one for
// each request.
class DefaultSkillEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;

  // The status a skill of that name may put on its target, or empty for none.
  static std::string GetStatusNameBySkill(std::string_view skillName);
  // The caster's maximum health: the player's or the enemy's, 100 for no one.
  static int GetMaxHp(Combatant caster);
};

}  // namespace game
