#include "game/skill/DefaultSkillEffect.h"

// Placeholder until the battle side brings the table-driven effect: the skill does nothing in
// battle, describes itself with the table's note and is always available. The battle code
// replaces this whole file.

namespace game {

engine::Routine DefaultSkillEffect::Execute(SkillData, Combatant, Combatant, BattleManager*) { co_return; }

std::string DefaultSkillEffect::GetDescription(const SkillData& skill) { return skill.SkillEffect; }

bool DefaultSkillEffect::IsAvailable(const SkillData&, Combatant) { return true; }

}  // namespace game
