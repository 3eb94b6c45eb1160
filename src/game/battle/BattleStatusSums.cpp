#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/talent/TalentSystem.h"

// The fighting values that statuses change. Every sum is taken afresh from a side's status list at
// each use; nothing is cached. Stack-based names count their bonuses (or reductions) once per
// stack, every other status once whatever its stack count.

namespace game {

namespace {

bool IsStackPositive(const Status& s) { return BattleManager::StackBasedPositiveStatus.contains(s.StatusName); }
bool IsStackNegative(const Status& s) { return BattleManager::StackBasedNegativeStatus.contains(s.StatusName); }

// A bonus field of one status as it counts in a sum.
float BonusOf(const Status& s, float value) {
  return IsStackPositive(s) ? value * static_cast<float>(s.Stacks) : value;
}
// A reduction field of one status as it counts in a sum.
float ReductionOf(const Status& s, float value) {
  return IsStackNegative(s) ? value * static_cast<float>(s.Stacks) : value;
}

template <class F>
float Sum(const BattleManager::StatusList& list, F field) {
  float total = 0;
  for (const auto& s : list)
    if (s) total += field(*s);
  return total;
}

float DefenseReductionSum(const BattleManager::StatusList& list) {
  return Sum(list, [](const Status& s) { return ReductionOf(s, s.DefenseReduction); });
}

}  // namespace

float BattleManager::GetAttackBonus(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return BonusOf(s, s.AttackBonus); }) -
         Sum(list, [](const Status& s) { return ReductionOf(s, s.AttackReduction); });
}

float BattleManager::GetDefenseBonus(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return BonusOf(s, s.DefenseBonus); }) - DefenseReductionSum(list);
}

float BattleManager::GetSpeedBonus(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return BonusOf(s, s.SpeedBonus); });
}

float BattleManager::GetSpeedReduction(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return ReductionOf(s, s.SpeedReduction); });
}

float BattleManager::GetEvasionBonus(const StatusList& list) const {
  // The trickery evasion counts up to 0.6 however many copies there are.
  float plain = 0;
  float trickery = 0;
  for (const auto& s : list) {
    if (!s) continue;
    if (s->StatusName == "诡术")
      trickery += s->EvasionBonus;
    else
      plain += s->EvasionBonus;
  }
  return plain + std::min(trickery, 0.6f);
}

float BattleManager::GetCriticalBonus(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return s.CriticalBonus; });
}

float BattleManager::GetCriticalDmgBonus(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return s.CriticalDamageBonus; });
}

float BattleManager::GetDamageTakenIncrease(const StatusList& list) const {
  return Sum(list, [](const Status& s) { return s.DamageTakenIncrease; });
}

std::pair<float, float> BattleManager::GetHitModifiers(const StatusList& list) const {
  return {Sum(list, [](const Status& s) { return s.HitRateReduction; }),
          Sum(list, [](const Status& s) { return s.HitRateBonus; })};
}

int BattleManager::GetDefenseAfterStatus(int baseDef, const StatusList& list) const {
  // The reduction counts twice: as the factor here and inside the defence bonus. Reductions of
  // 100% or more leave no defence; without the floor on the factor the two negative factors
  // would multiply back into a positive defence.
  const float factor = std::max(0.0f, 1.0f - DefenseReductionSum(list));
  const float value = factor * static_cast<float>(baseDef) * (1.0f + GetDefenseBonus(list));
  return std::max(0, engine::RoundToInt(value));
}

int BattleManager::GetSpeedAfterStatus(int baseSpd, const StatusList& list) const {
  const float bonus = 1.0f + GetSpeedBonus(list);
  const bool unshakable =
      &list == &enemyStatuses && currentEnemy && TalentSystem::HasTalent(Combatant(currentEnemy.get()), "不可撼动");
  if (unshakable) return std::max(1, engine::RoundToInt(static_cast<float>(baseSpd) * bonus));
  const float value = (1.0f - GetSpeedReduction(list)) * static_cast<float>(baseSpd) * bonus;
  return std::max(1, engine::RoundToInt(value));
}

int BattleManager::GetPlayerAttack() const {
  if (!player) return 0;
  return std::max(1,
                  engine::RoundToInt(static_cast<float>(player->playeratk) * (1.0f + GetAttackBonus(playerStatuses))));
}

bool BattleManager::CheckUnableAct(const StatusList& list) const {
  // Each status that can stop the side gets its own draw; confusion is the enemy turn's business.
  // Walk a copy: the list belongs to the battle and is not changed here, but stay safe anyway.
  const StatusList snapshot = list;
  for (const auto& s : snapshot) {
    if (!s || s->StatusName == "混乱" || !(s->ProbabilityUnableAct > 0)) continue;
    if (engine::Random::Value() < s->ProbabilityUnableAct) return true;
  }
  return false;
}

}  // namespace game
