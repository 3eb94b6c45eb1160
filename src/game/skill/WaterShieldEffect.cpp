#include "game/skill/WaterShieldEffect.h"

#include <memory>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool WaterShieldEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return caster.IsPlayer() &&
         caster.player->playermny >= SkillData::GetArrayValue(skill.ConsumeMny, skill.LevelIndex(), 0);
}

std::string WaterShieldEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "获得" + std::to_string(SkillData::GetArrayValue(skill.SkillNumber, i, 1)) + "层[水盾]，每层抵挡" +
         Percent(SkillData::GetArrayValue(skill.SkillDamageReduction, i, 0.2f)) + "%伤害[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}

engine::Routine WaterShieldEffect::Execute(SkillData skill, Combatant caster, Combatant, BattleManager* battleManager) {
  if (!battleManager || !caster) co_return;
  const int i = skill.LevelIndex();
  const int n = SkillData::GetArrayValue(skill.SkillNumber, i, 1);
  const float r = SkillData::GetArrayValue(skill.SkillDamageReduction, i, 0.2f);
  // n layers, as the text promises: each absorbs a share of one hit. They last n rounds.
  auto shield = std::make_shared<Status>(Status::Bonus("水盾", StatusType::Buff, n, 0, 0, 0, 0, 0, r));
  shield->Stacks = n;
  battleManager->AddStatusToTarget(caster, shield);
  battleManager->AddBattleInfo("获得了" + std::to_string(n) + "层水盾，每层减免" + Percent(r) + "%伤害！");
  co_await engine::NextFrame{};
}

}  // namespace game
