#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 格挡反击: puts the player into a stance that softens the next enemy hit and strikes back.
// Only the player may choose it; an enemy that uses it changes nothing.
class BlockCounterEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
