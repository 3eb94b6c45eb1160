#pragma once

#include <any>
#include <string>

namespace game {

enum class StatusType { Buff = 0, Debuff = 1 };

// One named, timed modifier on one side of a battle (a buff or a debuff), held in one of the
// battle's two status lists. Most are copies of a catalogue template (StatusManager); some are
// built directly with Bonus or Reduction. All fractions are plain ratios (0.2 = 20%).
// A C++ copy copies every field; the catalogue's copy form is Copy().
class Status {
 public:
  std::string StatusName;
  StatusType Type = StatusType::Debuff;
  int RemainingTurns = 3;  // -1: permanent
  int Stacks = 1;
  float ProbabilityUnableAct = 0;
  float SpeedReduction = 0;
  float DefenseReduction = 0;
  float LifeReductionPerTurn = 0;
  float HitRateReduction = 0;  // added to the dodge chance of whoever the holder attacks
  float AttackReduction = 0;
  float AttackBonus = 0;
  float DefenseBonus = 0;
  float SpeedBonus = 0;
  float EvasionBonus = 0;
  float HealPerTurnRatio = 0;
  float DamageReduction = 0;
  float CriticalBonus = 0;
  float CriticalDamageBonus = 0;
  float DamageTakenIncrease = 0;
  float StateReductionValue = 0;    // flat amount per stack (诅咒, 污染, 枯竭)
  std::string OnAttackApplyStatus;  // empty: none
  float HealTransferRatio = 0;
  float HitRateBonus = 0;  // subtracted from the dodge chance of whoever the holder attacks
  float DamageReflectRatio = 0;
  bool ConsumeOnNextAttack = false;
  int FearStacks = 0;
  bool HasAssistedAttack = false;
  std::any CustomData;  // whatever the code that made the status attached

  Status() = default;
  Status(std::string name, StatusType type) : StatusName(std::move(name)), Type(type) {}

  // The bonus form: the given duration and bonuses; the reduction fields stay 0.
  static Status Bonus(std::string name, StatusType type, int duration, float attackBonus = 0, float defenseBonus = 0,
                      float speedBonus = 0, float evasionBonus = 0, float healPerTurn = 0, float dmgReduction = 0,
                      float critBonus = 0, float critDmgBonus = 0, float dmgTakenInc = 0, float reductionValue = 0,
                      float healTransferRatio = 0, float hitRateBonus = 0, float damageReflect = 0);
  // The reduction form: three rounds and the given reductions; the bonus fields stay 0. Set
  // RemainingTurns afterwards for another duration.
  static Status Reduction(std::string name, StatusType type, float probUnableAct, float speedRed, float defRed,
                          float lifeRed, float hitRed, float atkRed = 0, float dmgTakenInc = 0,
                          float reductionValue = 0, float healTransferRatio = 0, float hitRateBonus = 0,
                          float damageReflect = 0);
  // The copy form: every field of other except ConsumeOnNextAttack and CustomData, which start
  // false and empty.
  static Status Copy(const Status& other);

  // Counts one round down; true when that made it reach 0. Permanent or spent: false, unchanged.
  bool ReduceTurn();
  // Takes one stack away; true when none is left.
  bool ReduceStack();
};

}  // namespace game
