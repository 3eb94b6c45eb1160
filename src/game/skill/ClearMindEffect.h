#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 清神: takes random removable debuffs off the player. Only the player may choose it; an
// enemy that uses it changes nothing.
class ClearMindEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
