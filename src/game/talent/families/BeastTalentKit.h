#pragma once

// Small building blocks shared by the beast, shadow-flower-scale and deep-sea talent handlers.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillData.h"
#include "game/skill/Status.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game::beastkit {

inline bool Chance(float p) { return engine::Random::Value() < p; }
inline int Round(float x) { return engine::RoundToInt(x); }
inline int Round(double x) { return engine::RoundToInt(static_cast<float>(x)); }

inline std::string Word(Combatant side) { return side.IsPlayer() ? "你" : "敌人"; }

// The other side: the current enemy for the player, the player for an enemy.
inline Combatant Opponent(Combatant owner, BattleManager* bm) {
  if (!bm) return {};
  if (owner.IsPlayer()) return bm->currentEnemy ? Combatant(bm->currentEnemy.get()) : Combatant();
  if (owner.IsEnemy()) return bm->player ? Combatant(bm->player) : Combatant();
  return {};
}

inline float HealthRatio(Combatant side) {
  if (side.IsPlayer())
    return engine::SafeRatio(static_cast<float>(side.player->playerhp), static_cast<float>(side.player->playermaxhp));
  if (side.IsEnemy())
    return engine::SafeRatio(static_cast<float>(side.enemy->EnemyHp), static_cast<float>(side.enemy->EnemyMaxHp));
  return 0;
}

// The amount of a damage-dealt / damage-taken event.
inline int Amount(const TalentEvent& e) { return e.Amount(); }

// A catalogue copy of the status with its stacks set when stacks > 0, applied to the target.
// False (nothing applied) when the catalogue lacks it.
inline bool ApplyCopy(BattleManager* bm, Combatant target, const std::string& name, int stacks = 0) {
  if (!bm || target.IsEmpty()) return false;
  auto copy = StatusManager::GetStatusCopy(name);
  if (!copy) return false;
  if (stacks > 0) copy->Stacks = stacks;
  bm->AddStatusToTarget(target, copy);
  return true;
}

inline void Apply(BattleManager* bm, Combatant target, Status status) {
  if (!bm || target.IsEmpty()) return;
  bm->AddStatusToTarget(target, std::make_shared<Status>(std::move(status)));
}

// A whole-battle (or d-turn) buff built with the bonus form.
inline Status Buff(std::string name, int turns, float atk = 0, float def = 0, float spd = 0, float eva = 0,
                   float heal = 0, float dmgRed = 0, float crit = 0, float critDmg = 0) {
  return Status::Bonus(std::move(name), StatusType::Buff, turns, atk, def, spd, eva, heal, dmgRed, crit, critDmg);
}

// A debuff built with the reduction form (3 turns unless turns is given).
inline Status Debuff(std::string name, float unable, float spdRed, float defRed, float hitRed = 0, float atkRed = 0,
                     int turns = 3) {
  Status s = Status::Reduction(std::move(name), StatusType::Debuff, unable, spdRed, defRed, 0, hitRed, atkRed);
  s.RemainingTurns = turns;
  return s;
}

// X off the enemy: no defence, nothing else.
inline void OffEnemy(EnemyData* enemy, int x) {
  if (enemy) enemy->EnemyHp = std::max(0, enemy->EnemyHp - x);
}

// X through the enemy's defence.
inline int ThroughDefence(float x, const EnemyData* enemy) { return std::max(1, Round(x) - (enemy ? enemy->EnemyDef : 0)); }

// One strike of a throw-away skill with a single multiplier; 0 and dodged set when dodged.
inline int Strike(Combatant owner, Combatant target, BattleManager* bm, float multiplier, bool& dodged) {
  SkillData skill;
  skill.SkillDamage = {multiplier};
  skill.Level = 1;
  skill.LevelMax = 1;
  bool crit = false;
  dodged = false;
  return BattleManager::CalculateDamage(owner, target, &skill, bm, crit, dodged);
}

inline bool Holds(BattleManager* bm, Combatant side, std::string_view name) {
  return bm && !side.IsEmpty() && BattleManager::HasStatus(bm->StatusesOf(side), name);
}

}  // namespace game::beastkit
