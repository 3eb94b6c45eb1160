#pragma once

#include <string>
#include <string_view>

#include "engine/Format.h"
#include "game/battle/BattleManager.h"
#include "game/skill/Combatant.h"
#include "game/skill/SkillData.h"
#include "game/passive/PassiveManager.h"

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

}  // namespace game::skilleffects
