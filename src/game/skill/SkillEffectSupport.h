#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Format.h"
#include "game/battle/BattleManager.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/Combatant.h"
#include "game/skill/SkillData.h"

// Small pieces the skill effects share.

namespace game::skilleffects {

// A stored fraction as the whole percent shown to the player (0.25 -> "25").
inline std::string Percent(float fraction) { return engine::FormatF0(static_cast<double>(fraction) * 100.0); }

// One event for the passive manager, when there is one.
inline void Report(std::string_view eventType, const PassiveManager::EventValue& value = {}) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(eventType, value);
}

// Places the caster's skill field of that type and value with the skill's upkeep; the field logs
// its own lines, a refusal logs "领域释放失败！".
inline void PlaceSkillField(const SkillData& skill, Combatant caster, BattleManager* battleManager, float value,
                            const std::string& type) {
  const int upkeep = SkillData::GetArrayValue(skill.ConsumeMny, skill.LevelIndex(), 0);
  bool placed = false;
  if (caster.IsPlayer())
    placed = battleManager->TrySetPlayerField(skill, value, upkeep, type);
  else if (caster.IsEnemy())
    placed = battleManager->TrySetEnemyField(skill, value, upkeep, type);
  if (!placed) battleManager->AddBattleInfo("领域释放失败！");
}

// A player caster who can pay the skill's stamina, or its mental strength, at its level; the skills
// that ask for it are the player's own.
inline bool PlayerCanPayVit(const SkillData& skill, Combatant caster) {
  return caster.IsPlayer() &&
         caster.player->playervit >= SkillData::GetArrayValue(skill.ConsumeVit, skill.LevelIndex(), 0);
}
inline bool PlayerCanPayMny(const SkillData& skill, Combatant caster) {
  return caster.IsPlayer() &&
         caster.player->playermny >= SkillData::GetArrayValue(skill.ConsumeMny, skill.LevelIndex(), 0);
}

// The layered shields (冰盾, 水盾): the skill's number of layers of the named shield, each taking a
// share off one hit, lasting as many rounds; the share is defaultReduction where the row gives none.
inline std::string ShieldDescription(const SkillData& skill, const std::string& name, float defaultReduction) {
  const int i = skill.LevelIndex();
  return "获得" + std::to_string(SkillData::GetArrayValue(skill.SkillNumber, i, 1)) + "层[" + name + "]，每层抵挡" +
         Percent(SkillData::GetArrayValue(skill.SkillDamageReduction, i, defaultReduction)) + "%伤害[消耗" +
         std::to_string(SkillData::GetArrayValue(skill.ConsumeMny, i, 0)) + "精神力]";
}
inline void RaiseShield(const SkillData& skill, Combatant caster, BattleManager* battleManager, const std::string& name,
                        float defaultReduction) {
  const int i = skill.LevelIndex();
  const int n = SkillData::GetArrayValue(skill.SkillNumber, i, 1);
  const float r = SkillData::GetArrayValue(skill.SkillDamageReduction, i, defaultReduction);
  // n layers, as the text promises: each absorbs a share of one hit. They last n rounds.
  auto shield = std::make_shared<Status>(Status::Bonus(name, StatusType::Buff, n, 0, 0, 0, 0, 0, r));
  shield->Stacks = n;
  if (battleManager->AddStatusToTarget(caster, shield))
    battleManager->AddBattleInfo("获得了" + std::to_string(n) + "层" + name + "，每层减免" + Percent(r) + "%伤害！");
}

}  // namespace game::skilleffects
