#pragma once

// Small building blocks shared by the talent handler families: chance draws, side words,
// catalogue statuses, buffs and debuffs, damage off the enemy, one-off strikes, guards.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/SkillData.h"
#include "game/skill/Status.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game::talentkit {

constexpr int kWholeBattle = -1;

inline bool Chance(float p) { return engine::Random::Value() < p; }
inline int Round(double x) { return engine::RoundToInt(static_cast<float>(x)); }

// "你" for the player, "敌人" for an enemy.
inline std::string Word(Combatant side) { return side.IsPlayer() ? "你" : "敌人"; }
// "你" for the player, the enemy's own name otherwise.
inline std::string NameOf(Combatant side) { return side.IsPlayer() ? "你" : (side.enemy ? side.enemy->EnemyName : ""); }

inline EnemyData* CurrentEnemy(BattleManager* bm) { return bm ? bm->currentEnemy.get() : nullptr; }

// A damage-dealt event aimed at an enemy.
inline bool HitOnEnemy(const TalentEvent& e, Combatant target) { return e.IsDamageDealt() && target.IsEnemy(); }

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

// The health-threshold talents the low-health chain does not call ("断体重生", "绝境", "深岩之眠",
// "枯木逢春") look at the owner's health on a direct call and after every hit the owner takes,
// so the hit that brings it low sets them off; their guards keep them from firing again.
inline bool IsLowHealthCheck(const TalentEvent& e) { return e.IsNull() || e.IsDamageTaken(); }

// The amount of a damage-dealt / damage-taken event.
inline int Amount(const TalentEvent& e) { return e.Amount(); }

// A catalogue copy of the status (stacks set when stacks > 0) applied to the target; false when
// the catalogue lacks it.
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

inline bool Holds(BattleManager* bm, Combatant side, std::string_view name) {
  return bm && !side.IsEmpty() && BattleManager::HasStatus(bm->StatusesOf(side), name);
}

inline std::shared_ptr<Status> Find(BattleManager* bm, Combatant side, std::string_view name) {
  if (!bm || side.IsEmpty()) return nullptr;
  return BattleManager::FindStatus(bm->StatusesOf(side), name);
}

// Takes every status of that name off the side's list.
inline void RemoveAll(BattleManager* bm, Combatant side, std::string_view name) {
  if (!bm || side.IsEmpty()) return;
  auto& list = bm->StatusesOf(side);
  std::erase_if(list, [&](const std::shared_ptr<Status>& s) { return s && s->StatusName == name; });
}

// X off the enemy with no defence (health floored at 0).
inline void OffEnemy(EnemyData* enemy, int x) {
  if (enemy) enemy->EnemyHp = std::max(0, enemy->EnemyHp - x);
}

// The damage of X to the enemy, defence applied.
inline int ThroughDefence(double x, const EnemyData* enemy) {
  return std::max(1, Round(x) - (enemy ? enemy->EnemyDef : 0));
}

inline void AfterEnemyDamage(BattleManager* bm) {
  bm->HandleEnemyDeath();
  bm->UpdateEnemyUI();
}

// One strike of a throw-away skill with a single multiplier; dodged set when dodged.
inline int Strike(Combatant owner, Combatant target, BattleManager* bm, float multiplier, bool& dodged) {
  SkillData skill;
  skill.SkillDamage = {multiplier};
  skill.Level = 1;
  skill.LevelMax = 1;
  bool crit = false;
  dodged = false;
  return BattleManager::CalculateDamage(owner, target, &skill, bm, crit, dodged);
}

// Replaces {0}, {1}, ... in order.
inline std::string Fmt(std::string text, std::initializer_list<std::string> args) {
  int i = 0;
  for (const auto& a : args) {
    const std::string key = "{" + std::to_string(i++) + "}";
    auto pos = text.find(key);
    if (pos != std::string::npos) text.replace(pos, key.size(), a);
  }
  return text;
}
inline std::string S(int v) { return std::to_string(v); }
inline std::string Pct(double fraction) { return engine::FormatF0(fraction * 100.0); }

// Guard that removes an owner from a processing set on the way out.
template <class Set>
struct SetGuard {
  Set& set;
  Combatant owner;
  SetGuard(Set& s, Combatant o) : set(s), owner(o) { set.Add(owner); }
  ~SetGuard() { set.Remove(owner); }
};
struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};

}  // namespace game::talentkit
