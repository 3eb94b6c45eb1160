#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/Combatant.h"
#include "game/skill/Status.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// Small pieces the core talent handlers share.
namespace game::coretalents {

inline int Round(float value) { return engine::RoundToInt(value); }
inline std::string Str(int value) { return std::to_string(value); }

// A chance p succeeds when a fresh unit draw is below p.
inline bool Chance(float p) { return engine::Random::Value() < p; }

// "你" for the player, "敌人" for an enemy.
inline std::string Word(Combatant side) { return side.IsPlayer() ? "你" : "敌人"; }

// The other side: the event's target when it has one, else the controller's enemy (for the
// player) or its player (for an enemy).
inline Combatant Opponent(Combatant owner, Combatant target, BattleManager* bm) {
  if (target) return target;
  if (!bm) return {};
  if (owner.IsPlayer()) return bm->GetCurrentEnemy() ? Combatant(bm->GetCurrentEnemy()) : Combatant();
  if (owner.IsEnemy()) return bm->GetPlayer() ? Combatant(bm->GetPlayer()) : Combatant();
  return {};
}

// A copy of the catalogue status applied to the side; false when the catalogue lacks it.
// stacks/turns below 0 keep the catalogue's values (turns -2: keep; -1 is a valid "whole battle").
inline bool ApplyCatalogue(BattleManager* bm, Combatant to, const std::string& name, int stacks = -1,
                           int turns = -2) {
  if (!bm || !to) return false;
  auto status = StatusManager::GetStatusCopy(name);
  if (!status) return false;
  if (stacks >= 0) status->Stacks = stacks;
  if (turns != -2) status->RemainingTurns = turns;
  bm->AddStatusToTarget(to, status);
  return true;
}

inline void Apply(BattleManager* bm, Combatant to, Status status) {
  if (!bm || !to) return;
  bm->AddStatusToTarget(to, std::make_shared<Status>(std::move(status)));
}

// Health taken from an enemy, never below 0.
inline void TakeEnemyHp(EnemyData& enemy, int amount) { enemy.EnemyHp = std::max(0, enemy.EnemyHp - amount); }

// The standard damage to an enemy from an amount: max(1, round(x) - defence).
inline int StandardEnemyDamage(const EnemyData& enemy, float x) { return std::max(1, Round(x) - enemy.EnemyDef); }

inline float HpRatio(Combatant side) {
  if (side.player)
    return side.player->playermaxhp > 0 ? static_cast<float>(side.player->playerhp) / side.player->playermaxhp : 0.f;
  if (side.enemy)
    return side.enemy->EnemyMaxHp > 0 ? static_cast<float>(side.enemy->EnemyHp) / side.enemy->EnemyMaxHp : 0.f;
  return 0.f;
}

// The player's defence after statuses.
inline int PlayerDefence(BattleManager* bm, const playerattributes& player) {
  return bm ? bm->GetDefenseAfterStatus(player.playerdef, bm->GetPlayerStatuses()) : player.playerdef;
}

}  // namespace game::coretalents
