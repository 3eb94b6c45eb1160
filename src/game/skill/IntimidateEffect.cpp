/*
 * Draws once against the skill's hit chance and, on success, tries to put 惊吓 on the target. A
 * missing battle, caster or target ends the routine before the draw.
 */
#include "game/skill/IntimidateEffect.h"

#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"
#include "game/skill/StatusManager.h"

namespace game {

using skilleffects::Percent;

bool IntimidateEffect::IsAvailable(const SkillData&, Combatant) { return true; }

std::string IntimidateEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "恐吓敌人，有" + Percent(SkillData::GetArrayValue(skill.SkillHit, i, 0.0f)) + "%概率附加[惊吓][消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeVit, i, 0)) + "体力]";
}

engine::Routine IntimidateEffect::Execute(SkillData skill, Combatant caster, Combatant target,
                                          BattleManager* battleManager) {
  if (!battleManager || !caster || !target) co_return;
  const int i = skill.LevelIndex();
  // The draw must lie below the chance: with 0.6, a draw of 0.59 succeeds and 0.6 fails.
  if (engine::Random::Value() < SkillData::GetArrayValue(skill.SkillHit, i, 0.0f)) {
    if (auto fright = StatusManager::GetStatusCopy("惊吓")) {
      // A status the target refuses leaves no message; the failure line belongs to a lost draw.
      if (battleManager->AddStatusToTarget(target, fright)) battleManager->AddBattleInfo("敌人受到了惊吓！");
    }
  } else {
    battleManager->AddBattleInfo("恐吓失败了！");
  }
  co_await engine::NextFrame{};
}

}  // namespace game
