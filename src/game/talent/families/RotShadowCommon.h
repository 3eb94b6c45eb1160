#pragma once

// Small helpers shared by the rot-flourish, rotten-wood, shadow-army and withering talents.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/skill/SkillData.h"
#include "game/skill/Status.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game::rotshadow {

// A chance p succeeds when a fresh draw in [0, 1) is below it.
inline bool Chance(float p) { return engine::Random::Value() < p; }

inline int Round(float x) { return engine::RoundToInt(x); }

// "你" for the player, "敌人" for anything else.
inline std::string Word(Combatant side) { return side.IsPlayer() ? "你" : "敌人"; }

// The other side of the battle: the event's target when it has one, else the controller's.
inline Combatant Opponent(Combatant owner, Combatant target, BattleManager* bm) {
  if (target) return target;
  if (!bm) return {};
  if (owner.IsPlayer()) return bm->currentEnemy ? Combatant(bm->currentEnemy.get()) : Combatant();
  if (owner.IsEnemy()) return bm->player ? Combatant(bm->player) : Combatant();
  return {};
}

// A catalogue copy of the status, with stacks (and turns) set when given, applied to the target.
// False when the catalogue lacks it (nothing applied).
inline bool ApplyCopy(BattleManager* bm, Combatant target, const std::string& name, int stacks = 0,
                      int turns = 0, bool setTurns = false) {
  if (!bm || !target) return false;
  auto copy = StatusManager::GetStatusCopy(name);
  if (!copy) return false;
  if (stacks > 0) copy->Stacks = stacks;
  if (setTurns) copy->RemainingTurns = turns;
  bm->AddStatusToTarget(target, copy);
  return true;
}

inline void ApplyNew(BattleManager* bm, Combatant target, Status status) {
  if (!bm || !target) return;
  bm->AddStatusToTarget(target, std::make_shared<Status>(std::move(status)));
}

// A new debuff with the reduction form's defaults (3 turns, 1 stack) and one defence reduction.
inline Status DefenseDebuff(const std::string& name, float defenseReduction) {
  return Status::Reduction(name, StatusType::Debuff, 0, 0, defenseReduction, 0, 0);
}

// X off the enemy after its defence (max(1, round(X) - EnemyDef)), or ignoring it
// (max(1, round(X))). Health never below 0. The damage done.
inline int HitEnemy(EnemyData& enemy, float x, bool ignoreDefense = false) {
  const int raw = Round(x);
  const int damage = ignoreDefense ? std::max(1, raw) : std::max(1, raw - enemy.EnemyDef);
  enemy.EnemyHp = std::max(0, enemy.EnemyHp - damage);
  return damage;
}

inline void TakeOff(EnemyData& enemy, int amount) { enemy.EnemyHp = std::max(0, enemy.EnemyHp - amount); }

// Removable statuses of a type: not listed as unremovable.
inline std::vector<std::shared_ptr<Status>> Removable(const BattleManager::StatusList& list, StatusType type) {
  std::vector<std::shared_ptr<Status>> out;
  for (const auto& s : list)
    if (s && s->Type == type && !StatusFilter::IsUnremovable(s->StatusName)) out.push_back(s);
  return out;
}

// One stack of 魔气 to the player: the held one grows, else a catalogue copy of one stack.
inline void AddDemonQi(BattleManager* bm, playerattributes* player) {
  if (!bm || !player) return;
  if (auto held = BattleManager::FindStatus(bm->playerStatuses, "魔气")) {
    held->Stacks += 1;
    return;
  }
  ApplyCopy(bm, player, "魔气", 1);
}

// A throw-away skill of one plain strike at the given multiplier.
inline SkillData StrikeSkill(float multiplier = 1.0f) {
  SkillData skill;
  skill.SkillDamage = {multiplier};
  skill.Level = 1;
  skill.LevelMax = 1;
  return skill;
}

inline float HpRatio(const playerattributes& p) {
  return p.playermaxhp > 0 ? static_cast<float>(p.playerhp) / static_cast<float>(p.playermaxhp) : 0.0f;
}
inline float HpRatio(const EnemyData& e) {
  return e.EnemyMaxHp > 0 ? static_cast<float>(e.EnemyHp) / static_cast<float>(e.EnemyMaxHp) : 0.0f;
}

}  // namespace game::rotshadow
