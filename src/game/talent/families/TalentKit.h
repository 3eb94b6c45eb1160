#pragma once

// The building blocks every talent handler family shares: chance draws, side words, catalogue
// statuses, buffs and debuffs, damage off the enemy, one-off strikes, re-entry guards.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyData.h"
#include "game/core/Changes.h"
#include "game/player/playerattributes.h"
#include "game/skill/Combatant.h"
#include "game/skill/SkillData.h"
#include "game/skill/Status.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

namespace game::talentkit {

constexpr int kWholeBattle = -1;

// A chance p succeeds when a fresh unit draw is below p.
inline bool Chance(float p) { return engine::Random::Value() < p; }
// Rounds in single precision, ties to even.
inline int Round(double x) { return engine::RoundToInt(static_cast<float>(x)); }

// "你" for the player, "敌人" for an enemy.
inline std::string Word(Combatant side) { return side.IsPlayer() ? "你" : "敌人"; }
// "你" for the player, the enemy's own name otherwise.
inline std::string NameOf(Combatant side) { return side.IsPlayer() ? "你" : (side.enemy ? side.enemy->EnemyName : ""); }

inline EnemyData* CurrentEnemy(BattleManager* bm) { return bm ? bm->currentEnemy.get() : nullptr; }

// A damage-dealt event aimed at an enemy.
inline bool HitOnEnemy(const TalentEvent& e, Combatant target) { return e.IsDamageDealt() && target.IsEnemy(); }

// The other side: the event's target when it has one, else the controller's enemy (for the
// player) or its player (for an enemy).
inline Combatant Opponent(Combatant owner, Combatant target, BattleManager* bm) {
  if (target) return target;
  if (!bm) return {};
  if (owner.IsPlayer()) return bm->currentEnemy ? Combatant(bm->currentEnemy.get()) : Combatant();
  if (owner.IsEnemy()) return bm->player ? Combatant(bm->player) : Combatant();
  return {};
}

// Health over maximum health; 0 for a maximum of 0 or less, or for nobody.
inline float HealthRatio(Combatant side) {
  if (side.IsPlayer())
    return side.player->playermaxhp > 0
               ? static_cast<float>(side.player->playerhp) / static_cast<float>(side.player->playermaxhp)
               : 0.0f;
  if (side.IsEnemy())
    return side.enemy->EnemyMaxHp > 0
               ? static_cast<float>(side.enemy->EnemyHp) / static_cast<float>(side.enemy->EnemyMaxHp)
               : 0.0f;
  return 0.0f;
}

// The health-threshold talents the low-health chain does not call ("断体重生", "绝境", "深岩之眠",
// "枯木逢春") look at the owner's health on a direct call and after every hit the owner takes,
// so the hit that brings it low sets them off; their guards keep them from firing again.
inline bool IsLowHealthCheck(const TalentEvent& e) { return e.IsNull() || e.IsDamageTaken(); }

// The amount of a damage-dealt / damage-taken event.
inline int Amount(const TalentEvent& e) { return e.Amount(); }

// The player's defence after statuses.
inline int PlayerDefence(BattleManager* bm, const playerattributes& player) {
  return bm ? bm->GetDefenseAfterStatus(player.playerdef, bm->GetPlayerStatuses()) : player.playerdef;
}

// A catalogue copy of the status applied to the target, with its stacks set when stacks > 0
// and its turns set when setTurns; false when the catalogue lacks it (nothing applied).
inline bool ApplyCopy(BattleManager* bm, Combatant target, const std::string& name, int stacks = 0, int turns = 0,
                      bool setTurns = false) {
  if (!bm || target.IsEmpty()) return false;
  auto copy = StatusManager::GetStatusCopy(name);
  if (!copy) return false;
  if (stacks > 0) copy->Stacks = stacks;
  if (setTurns) copy->RemainingTurns = turns;
  // False when the target refused it (an immunity, or an enemy already dead): no line claims it.
  return bm->AddStatusToTarget(target, copy);
}

// A [眩晕] ("下一回合无法行动") on the target: it takes the target's next turn, whoever moves first.
// It lasts 2 rounds, so it outlasts the next round's countdown when the target has already acted
// in this round, and the turn it takes spends it (both sides' turns take it off).
inline bool ApplyStun(BattleManager* bm, Combatant target) { return ApplyCopy(bm, target, "眩晕", 0, 2, true); }

// A status record of the handler's own applied to the target; false when there is nobody or the
// target refused it (an immunity, or an enemy already dead), so no line claims it.
inline bool Apply(BattleManager* bm, Combatant target, Status status) {
  if (!bm || target.IsEmpty()) return false;
  return bm->AddStatusToTarget(target, std::make_shared<Status>(std::move(status)));
}

// The line of a drain from the enemy: prefix + "从敌人" + verb + "N生命！" when the player gained all
// the enemy lost, else the loss and the gain each as they were ("敌人损失N生命，你回复M生命！"), a
// part of nothing left out; empty when nothing moved. `unit` goes after a number (" 点" in some lines).
inline std::string DrainLine(const std::string& prefix, const std::string& verb, int lost, int gained,
                             const std::string& unit = "") {
  auto amount = [&unit](int n) {
    std::string text = unit.empty() ? "" : " ";
    text += std::to_string(n);
    text += unit;
    text += "生命";
    return text;
  };
  if (lost <= 0 && gained <= 0) return "";
  if (lost == gained) return prefix + "从敌人" + verb + amount(lost) + "！";
  std::string parts;
  if (lost > 0) parts = "敌人损失" + amount(lost);
  if (gained > 0) parts += (parts.empty() ? "你回复" : "，你回复") + amount(gained);
  return prefix + parts + "！";
}

// The parts of a line whose statuses landed, joined by sep; empty when none did.
inline std::string Landed(std::initializer_list<std::pair<bool, std::string_view>> parts, std::string_view sep = "，") {
  std::string out;
  for (const auto& [landed, text] : parts) {
    if (!landed) continue;
    if (!out.empty()) out += sep;
    out += text;
  }
  return out;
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

// A new debuff with the reduction form's defaults (3 turns, 1 stack) and one defence reduction.
inline Status DefenseDebuff(const std::string& name, float defenseReduction) {
  return Status::Reduction(name, StatusType::Debuff, 0, 0, defenseReduction, 0, 0);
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

// X off the enemy with no defence (health floored at 0).
inline void OffEnemy(EnemyData* enemy, int x) {
  if (enemy) enemy->EnemyHp = std::max(0, enemy->EnemyHp - x);
}

// The damage of X to the enemy, defence applied: max(1, round(X) - defence).
inline int ThroughDefence(double x, const EnemyData* enemy) {
  return std::max(1, Round(x) - (enemy ? enemy->EnemyDef : 0));
}

// X off the enemy after its defence (max(1, round(X) - EnemyDef)), or ignoring it
// (max(1, round(X))). Health never below 0. The damage done.
inline int HitEnemy(EnemyData& enemy, float x, bool ignoreDefense = false) {
  const int damage = ignoreDefense ? std::max(1, Round(x)) : ThroughDefence(x, &enemy);
  OffEnemy(&enemy, damage);
  return damage;
}

// The defence the target opposes to an extra hit: the player's after statuses, the enemy's raw.
inline int DefenceOf(BattleManager* bm, Combatant target) {
  if (target.IsPlayer()) return PlayerDefence(bm, *target.player);
  if (target.IsEnemy()) return target.enemy->EnemyDef;
  return 0;
}

// An extra hit of a talent or an assist on the target, on the target's one hit path: the player's
// guards, or the enemy's before-damage talents and death check, meet it. `line` is logged with the
// damage done once it lands. Not landed when refused (an extra hit raises no further extra hits),
// stopped, or when there is nobody to hit.
inline BattleManager::HitResult ExtraHit(BattleManager* bm, Combatant owner, Combatant target, int damage,
                                         const std::function<void(int)>& line = {}) {
  if (!bm || target.IsEmpty()) return {};
  if (target.IsPlayer()) return bm->StrikePlayer(owner, damage, BattleManager::HitKind::Extra, line);
  return bm->StrikeEnemy(owner, damage, BattleManager::HitKind::Extra, line);
}

// The same with a line of the form prefix + damage + suffix, logged when the hit did damage (a hit
// a guard took whole was told by the guard).
inline BattleManager::HitResult ExtraHit(BattleManager* bm, Combatant owner, Combatant target, int damage,
                                         const std::string& prefix, const std::string& suffix) {
  return ExtraHit(bm, owner, target, damage, [bm, prefix, suffix](int dealt) {
    if (dealt > 0) bm->AddBattleInfo(prefix + std::to_string(dealt) + suffix);
  });
}

// Damage a talent sends back to the side that hurt its owner, on that side's hit path: it passes
// while an extra hit lands, and a reflection (or a counter) is never sent back itself. The line,
// prefix + damage + suffix, tells what that side's guards let through, when they let anything.
inline BattleManager::HitResult Reflect(BattleManager* bm, Combatant owner, Combatant target, int damage,
                                        const std::string& prefix, const std::string& suffix) {
  if (!bm || target.IsEmpty() || bm->IsReflecting()) return {};
  auto line = [bm, prefix, suffix](int dealt) {
    if (dealt > 0) bm->AddBattleInfo(prefix + std::to_string(dealt) + suffix);
  };
  if (target.IsPlayer()) return bm->StrikePlayer(owner, damage, BattleManager::HitKind::Reflect, line);
  return bm->StrikeEnemy(owner, damage, BattleManager::HitKind::Reflect, line);
}

inline void AfterEnemyDamage(BattleManager* bm) { bm->HandleEnemyDeath(); }

// A throw-away skill of one plain strike at the given multiplier.
inline SkillData StrikeSkill(float multiplier = 1.0f) {
  SkillData skill;
  skill.SkillDamage = {multiplier};
  skill.Level = 1;
  skill.LevelMax = 1;
  return skill;
}

// One strike of that skill; dodged set when dodged.
inline int Strike(Combatant owner, Combatant target, BattleManager* bm, float multiplier, bool& dodged) {
  SkillData skill = StrikeSkill(multiplier);
  bool crit = false;
  dodged = false;
  return BattleManager::CalculateDamage(owner, target, &skill, bm, crit, dodged);
}

// Replaces {0}, {1}, ... in order.
inline std::string Fmt(std::string text, std::initializer_list<std::string> args) {
  int i = 0;
  for (const auto& a : args) {
    std::string key = "{";
    key += std::to_string(i++);
    key += '}';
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
// Sets a re-entry flag for the life of the guard, also when an error passes through.
struct FlagGuard {
  bool& flag;
  explicit FlagGuard(bool& f) : flag(f) { flag = true; }
  ~FlagGuard() { flag = false; }
};

}  // namespace game::talentkit
