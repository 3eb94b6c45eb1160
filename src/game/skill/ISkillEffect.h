#pragma once

#include <string>

#include "engine/Routine.h"
#include "game/skill/Combatant.h"
#include "game/skill/SkillData.h"

namespace game {

class BattleManager;

// What a skill does in battle. One stateless object per effect kind; the factory picks it by the
// skill's name. The caster and the target are the player record or an enemy.
class ISkillEffect {
 public:
  virtual ~ISkillEffect() = default;
  // Carries the skill out in the running battle; the battle controller runs the routine. Costs
  // are charged by the caller, never here.
  virtual engine::Routine Execute(SkillData skill, Combatant caster, Combatant target,
                                  BattleManager* battleManager) = 0;
  // The player-facing text of the skill at its current level.
  virtual std::string GetDescription(const SkillData& skill) = 0;
  // Whether the caster may use the skill now.
  virtual bool IsAvailable(const SkillData& skill, Combatant caster) = 0;
};

}  // namespace game
