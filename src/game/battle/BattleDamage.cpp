/*
 * Turns two combatants and an optional skill into one damage number, with player and enemy values
 * brought to a common form first. The steps run in a fixed order, and each works on the rounded
 * result of the one before, so moving a step changes the numbers. CalculateDamage rolls chances,
 * writes battle log lines and spends the Ecdysis flag, so it is to be called once per hit and not
 * as a preview. CalculateDodge shares the chance formula but rolls on its own.
 */
#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentSystem.h"

// The damage of one hit between the two sides, whoever attacks, and the plain dodge roll. Only
// computes: applying the damage, the talent events and the shields belong to the caller.

namespace game {

namespace {

// Reduced hit and evasion raise the chance, a hit bonus lowers it, and speed counts just when the
// defender is faster. The sum has an upper cap but no lower one. With a factor of 0.02, speeds 10
// against 15, evasion 0.2, reduction 0.1 and bonus 0.05, it is 0.05 + 0.2 + 0.1 = 0.35.
float DodgeChance(const BattleManager& bm, int attackerSpd, int defenderSpd, float evasionBonus, float hitReduction,
                  float hitBonus) {
  const int difference = defenderSpd - attackerSpd;
  const float speedTerm = difference >= 1 ? bm.speedDodgeFactor * static_cast<float>(difference) : 0.0f;
  return std::min(hitReduction - hitBonus + evasionBonus + speedTerm, bm.maxDodgeRate);
}

}  // namespace

bool BattleManager::CalculateDodge(int attackerSpd, int defenderSpd, float evasionBonus, float attackerHitReduction,
                                   float attackerHitBonus) const {
  const float chance =
      DodgeChance(*this, attackerSpd, defenderSpd, evasionBonus, attackerHitReduction, attackerHitBonus);
  return engine::Random::Value() < chance;
}

// Returns 0 both for a missing side and for a dodge; isDodged tells them apart. The two flags are
// reset first, so old values in the caller's variables do no harm.
int BattleManager::CalculateDamage(Combatant attacker, Combatant defender, const SkillData* skill,
                                   BattleManager* battleManager, bool& isCritical, bool& isDodged) {
  isCritical = false;
  isDodged = false;
  if (!battleManager || attacker.IsEmpty() || defender.IsEmpty()) return 0;
  BattleManager& bm = *battleManager;

  // 1. Strike: an attack that cannot be dodged.
  bool strike = false;
  // The roll is made just for an attacker that has the talent, as the check stops at the first
  // false part.
  if (TalentSystem::HasTalent(attacker, "强袭") && engine::Random::Value() < 0.7f) {
    strike = true;
    bm.AddBattleInfo(std::string(attacker.IsPlayer() ? "你" : "敌人") + "的强袭触发，无法闪避！");
  }

  // 2. Attacker values.
  int attack = 0;
  int attackerSpd = 0;
  float critChance = 0;
  float critFactor = 0;
  const StatusList* hitList = nullptr;
  if (attacker.IsPlayer()) {
    playerattributes& p = *attacker.player;
    // The status bonus is a fraction of the attack: 40 with a bonus of 0.25 gives 50.
    attack = engine::RoundToInt(static_cast<float>(p.playeratk) * (1.0f + bm.GetAttackBonus(bm.playerStatuses)));
    attackerSpd = p.playerspd;
    critChance = p.playercri + bm.GetCriticalBonus(bm.playerStatuses) +
                 BattleTalentHooks::ApplyMistCritBonus(attacker.player, battleManager);
    critFactor = p.playerdmg + bm.GetCriticalDmgBonus(bm.playerStatuses);
    hitList = &bm.playerStatuses;
  } else {
    EnemyData& e = *attacker.enemy;
    attack = e.EnemyAtk;
    attackerSpd = e.EnemySpd;
    // The enemy's critical values are stored in percent and the player's as fractions, hence the
    // division: 25 becomes 0.25, and 150 becomes a factor of 1.5.
    critChance = static_cast<float>(e.Enemycri) / 100.0f + bm.GetCriticalBonus(bm.enemyStatuses);
    critFactor = static_cast<float>(e.Enemydmg) / 100.0f + bm.GetCriticalDmgBonus(bm.enemyStatuses);
    hitList = &bm.enemyStatuses;
  }

  // 3. Defender values.
  int defence = 0;
  int defenderSpd = 0;
  const StatusList* evasionList = nullptr;
  if (defender.IsPlayer()) {
    defence = bm.GetDefenseAfterStatus(defender.player->playerdef, bm.playerStatuses);
    defenderSpd = defender.player->playerspd;
    evasionList = &bm.playerStatuses;
  } else {
    defence = defender.enemy->EnemyDef;
    defenderSpd = defender.enemy->EnemySpd;
    evasionList = &bm.enemyStatuses;
  }

  // 4. Dodge.
  if (!strike) {
    // Hit modifiers come from the attacker's statuses and evasion from the defender's.
    const auto [hitReduction, hitBonus] = bm.GetHitModifiers(*hitList);
    const float chance =
        DodgeChance(bm, attackerSpd, defenderSpd, bm.GetEvasionBonus(*evasionList), hitReduction, hitBonus);
    if (engine::Random::Value() < chance) {
      isDodged = true;
      return 0;
    }
  }

  // 5. Skill ratio.
  float ratio = 1;
  if (skill) {
    // Levels count from 1 and the array from 0. Level 7 with a LevelMax of 5 gives index 4, and
    // level 0 gives index 0. LevelMax is taken as at least 1 because clamp needs an upper bound
    // that is not below the lower one.
    const int index = std::clamp(skill->Level - 1, 0, std::max(skill->LevelMax, 1) - 1);
    ratio = SkillData::GetArrayValue(skill->SkillDamage, index, 1.0f);
  }
  int base = engine::RoundToInt(ratio * static_cast<float>(attack));

  // 6. Strike bonus.
  if (strike) {
    // Raised before the defence is taken off, so the bonus counts in full: 100 against a defence
    // of 50 leaves 80, where raising the remainder would give 65.
    base = engine::RoundToInt(static_cast<float>(base) * 1.3f);
    bm.AddBattleInfo("强袭使伤害提升30%！");
  }

  // 7. Critical hit (the chance is not clamped).
  if (engine::Random::Value() < critChance) {
    base = engine::RoundToInt(critFactor * static_cast<float>(base));
    isCritical = true;
  }

  // 8. Armour break ignores the defence in the hit itself.
  int defenceUsed = defence;
  if (attacker.IsPlayer() && HasStatus(bm.playerStatuses, "逆鳞之怒·破甲")) {
    bm.AddBattleInfo("逆鳞之怒·破甲：攻击无视防御！");
    // Kept apart from defence, which the precise slash below still needs at its full value.
    defenceUsed = 0;
  }

  // 9. First-round talents.
  float factor = 1;
  if (TalentSystem::IsFirstRound(battleManager)) {
    if (TalentSystem::HasTalent(attacker, "伏击")) {
      // By day the ambush gives nothing, and an attacker who has it does not reach the assault
      // branch either.
      if (IsNight()) {
        bm.AddBattleInfo("伏击：夜晚第一回合伤害+20%！");
        factor = 1.2f;
      }
    } else if (TalentSystem::HasTalent(attacker, "突击")) {
      isCritical = true;
      bm.AddBattleInfo("突击：第一回合伤害+30%且暴击！");
      factor = 1.3f;
    }
  }

  // 10. The hit.
  int damage = engine::RoundToInt(factor * static_cast<float>(std::max(1, engine::SatSub(base, defenceUsed))));

  // 11. Bloodlust against a nearly beaten defender (health before this hit).
  if (attacker.IsPlayer() && defender.IsEnemy() &&
      engine::SafeRatio(static_cast<float>(defender.enemy->EnemyHp), static_cast<float>(defender.enemy->EnemyMaxHp)) <
          0.2f &&
      TalentSystem::HasTalent(attacker, "嗜血狂化")) {
    // The limit is strict: 19 of 100 health qualifies, 20 of 100 does not. A hit of 50 becomes 60.
    damage = engine::RoundToInt(static_cast<float>(damage) * 1.2f);
    bm.AddBattleInfo("嗜血狂化触发，伤害增加20%！");
  } else if (attacker.IsEnemy() && defender.IsPlayer() &&
             engine::SafeRatio(static_cast<float>(defender.player->playerhp),
                               static_cast<float>(defender.player->playermaxhp)) < 0.2f &&
             TalentSystem::HasTalent(attacker, "嗜血狂化")) {
    damage = engine::RoundToInt(static_cast<float>(damage) * 1.2f);
    bm.AddBattleInfo("敌人嗜血狂化触发，伤害增加20%！");
  }

  // 12. Ecdysis takes the next hit down to 1.
  if (defender.IsPlayer() && defender.player->ecdysisNextDamageReduced) {
    // Spent by the hit that lands; a dodged one has returned before this step and leaves the flag
    // set. The 1 replaces all the factors above.
    defender.player->ecdysisNextDamageReduced = false;
    bm.AddBattleInfo("蜕皮效果：伤害降为1点！");
    damage = 1;
  } else if (defender.IsEnemy() && defender.enemy->ecdysisNextDamageReduced) {
    defender.enemy->ecdysisNextDamageReduced = false;
    bm.AddBattleInfo("敌人蜕皮效果：伤害降为1点！");
    damage = 1;
  }

  // 13. Precise slash adds a quarter of the defender's defence.
  if (attacker.IsPlayer() && TalentSystem::HasTalent(attacker, "精准斩击") && engine::Random::Value() < 0.75f) {
    isCritical = true;
    // Added after the Ecdysis step, so it comes on top of the 1: a defence of 40 gives 10 extra,
    // and such a hit deals 11.
    const int extra = engine::RoundToInt(0.25f * static_cast<float>(defence));
    bm.AddBattleInfo(extra > 0 ? "精准斩击：暴击率提升至100%，附加" + std::to_string(extra) + "点额外伤害！"
                               : std::string("精准斩击：暴击率提升至100%！"));
    return engine::SatAdd(damage, extra);
  }
  return damage;
}

}  // namespace game
