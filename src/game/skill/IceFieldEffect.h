#pragma once

#include <string>

#include "game/skill/ISkillEffect.h"

namespace game {

// 冰场: places a field that slows the other side every round; its caster pays the upkeep.
class IceFieldEffect : public ISkillEffect {
 public:
  engine::Routine Execute(SkillData skill, Combatant caster, Combatant target, BattleManager* battleManager) override;
  std::string GetDescription(const SkillData& skill) override;
  bool IsAvailable(const SkillData& skill, Combatant caster) override;
};

}  // namespace game
