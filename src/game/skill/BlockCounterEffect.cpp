/*
 * Puts the player into a counter stance that carries the two ratios of the skill's level. Execute
 * drops the old stance, builds a new one and announces it only if the battle took it. No damage is
 * dealt or reduced here; the ratios wait on the status until a hit reads them.
 */
#include "game/skill/BlockCounterEffect.h"

#include <memory>
#include <utility>

#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;

bool BlockCounterEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return skilleffects::PlayerCanPayVit(skill, caster);
}

std::string BlockCounterEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "进入格挡反击姿态，下一次受到攻击时减免" +
         Percent(SkillData::GetArrayValue(skill.SkillDamageReduction, i, 0.0f)) + "%伤害，并造成" +
         Percent(SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f)) + "%的反击伤害[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeVit, i, 0)) + "体力]";
}

engine::Routine BlockCounterEffect::Execute(SkillData skill, Combatant caster, Combatant,
                                            BattleManager* battleManager) {
  if (!battleManager || !caster.IsPlayer()) co_return;
  const int i = skill.LevelIndex();
  const float reduction = SkillData::GetArrayValue(skill.SkillDamageReduction, i, 0.0f);
  const float counter = SkillData::GetArrayValue(skill.SkillDamage, i, 0.0f);
  // An earlier stance goes first, so using the skill again replaces its ratios and does not leave
  // the old ones beside the new.
  BattleManager::RemoveAllStatuses(battleManager->playerStatuses, "格挡反击姿态");
  // The stance carries (damage reduction, counter ratio); the next enemy hit reads and spends it.
  auto stance = std::make_shared<Status>(Status::Bonus("格挡反击姿态", StatusType::Buff, -1));
  // Reduction comes first and counter second. Both are floats, so swapping them would still
  // compile.
  stance->CustomData = std::pair<float, float>(reduction, counter);
  if (battleManager->AddStatusToTarget(caster, stance))
    battleManager->AddBattleInfo("你进入了格挡反击姿态，下次受到攻击时减免" + Percent(reduction) + "%伤害，并反击" +
                                 Percent(counter) + "%伤害！");
  co_await engine::NextFrame{};
}

}  // namespace game
