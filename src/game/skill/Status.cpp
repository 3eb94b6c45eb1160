/*
 * Fills in statuses from long argument lists and counts their rounds and stacks down. Bonus and
 * Reduction both start from the name and type constructor, so a field they do not assign keeps its
 * default from the class. The arguments are mostly plain floats, so a swapped pair still compiles.
 */
#include "game/skill/Status.h"

namespace game {

Status Status::Bonus(std::string name, StatusType type, int duration, float attackBonus, float defenseBonus,
                     float speedBonus, float evasionBonus, float healPerTurn, float dmgReduction, float critBonus,
                     float critDmgBonus, float dmgTakenInc, float reductionValue, float healTransferRatio,
                     float hitRateBonus, float damageReflect) {
  Status s(std::move(name), type);
  s.RemainingTurns = duration;
  s.AttackBonus = attackBonus;
  s.DefenseBonus = defenseBonus;
  s.SpeedBonus = speedBonus;
  s.EvasionBonus = evasionBonus;
  s.HealPerTurnRatio = healPerTurn;
  s.DamageReduction = dmgReduction;
  s.CriticalBonus = critBonus;
  s.CriticalDamageBonus = critDmgBonus;
  s.DamageTakenIncrease = dmgTakenInc;
  s.StateReductionValue = reductionValue;
  s.HealTransferRatio = healTransferRatio;
  s.HitRateBonus = hitRateBonus;
  s.DamageReflectRatio = damageReflect;
  return s;
}

Status Status::Reduction(std::string name, StatusType type, float probUnableAct, float speedRed, float defRed,
                         float lifeRed, float hitRed, float atkRed, float dmgTakenInc, float reductionValue,
                         float healTransferRatio, float hitRateBonus, float damageReflect) {
  // RemainingTurns is not assigned, which is where the three rounds come from.
  Status s(std::move(name), type);
  s.ProbabilityUnableAct = probUnableAct;
  s.SpeedReduction = speedRed;
  s.DefenseReduction = defRed;
  s.LifeReductionPerTurn = lifeRed;
  s.HitRateReduction = hitRed;
  s.AttackReduction = atkRed;
  s.DamageTakenIncrease = dmgTakenInc;
  s.StateReductionValue = reductionValue;
  s.HealTransferRatio = healTransferRatio;
  s.HitRateBonus = hitRateBonus;
  s.DamageReflectRatio = damageReflect;
  return s;
}

Status Status::Copy(const Status& other) {
  // Copying everything first means a newly added field is carried over unless it is reset below.
  Status s = other;
  s.ConsumeOnNextAttack = false;
  s.CustomData.reset();
  return s;
}

// From 2 the calls give false, then true on reaching 0, then false; the end is reported once.
bool Status::ReduceTurn() {
  if (RemainingTurns <= 0) return false;
  --RemainingTurns;
  return RemainingTurns == 0;
}

bool Status::ReduceStack() {
  // From 2 stacks the first call gives false and the second true.
  --Stacks;
  return Stacks <= 0;
}

}  // namespace game
