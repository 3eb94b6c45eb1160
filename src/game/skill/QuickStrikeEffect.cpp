/*
 * Works out one strike without a dodge roll and hands the damage to the battle manager to apply.
 * Execute gets the number from CalculateDamageWithoutDodge, reports the hit and any critical, then
 * calls StrikePlayer or StrikeEnemy according to the target's side, passing a callback that writes
 * the battle line. The description reads the same multiplier with the same default as the
 * calculation, so the two must change together.
 */
#include "game/skill/QuickStrikeEffect.h"

#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/skill/SkillEffectSupport.h"

namespace game {

using skilleffects::Percent;
using skilleffects::Report;

bool QuickStrikeEffect::IsAvailable(const SkillData& skill, Combatant caster) {
  return skilleffects::PlayerCanPayVit(skill, caster);
}

std::string QuickStrikeEffect::GetDescription(const SkillData& skill) {
  const int i = skill.LevelIndex();
  return "爆发速度先攻击敌人，造成" + Percent(SkillData::GetArrayValue(skill.SkillDamage, i, 1.0f)) +
         "%伤害（必中）[消耗" + std::to_string(SkillData::GetArrayValue(skill.ConsumeVit, i, 0)) + "体力]";
}

int QuickStrikeEffect::CalculateDamageWithoutDodge(Combatant attacker, Combatant defender, const SkillData& skill,
                                                   BattleManager* battleManager, bool& isCritical) {
  const float m = SkillData::GetArrayValue(skill.SkillDamage, skill.LevelIndex(), 1.0f);
  // Without a battle manager, attack and defence both stay 0 and the result is the minimum of 1.
  int atk = 0;
  float critChance = 0;
  float critFactor = 1;
  if (battleManager && attacker.IsPlayer()) {
    const auto& statuses = battleManager->playerStatuses;
    const playerattributes& p = *attacker.player;
    // The status bonus is a fraction added to 1: attack 50 with a bonus of 0.2 becomes 60.
    atk = engine::RoundToInt(static_cast<float>(p.playeratk) * (1.0f + battleManager->GetAttackBonus(statuses)));
    critChance = p.playercri + battleManager->GetCriticalBonus(statuses);
    critFactor = p.playerdmg + battleManager->GetCriticalDmgBonus(statuses);
  } else if (battleManager && attacker.IsEnemy()) {
    const auto& statuses = battleManager->enemyStatuses;
    const EnemyData& e = *attacker.enemy;
    atk = engine::RoundToInt(static_cast<float>(e.EnemyAtk) * (1.0f + battleManager->GetAttackBonus(statuses)));
    // Enemy critical figures are divided by 100 while the player's are used as stored: an Enemycri
    // of 25 counts as 0.25.
    critChance = static_cast<float>(e.Enemycri) / 100.0f + battleManager->GetCriticalBonus(statuses);
    critFactor = static_cast<float>(e.Enemydmg) / 100.0f + battleManager->GetCriticalDmgBonus(statuses);
  }
  int defence = 0;
  if (battleManager && defender.IsPlayer())
    defence = battleManager->GetDefenseAfterStatus(defender.player->playerdef, battleManager->playerStatuses);
  else if (battleManager && defender.IsEnemy())
    defence = battleManager->GetDefenseAfterStatus(defender.enemy->EnemyDef, battleManager->enemyStatuses);

  // Defence comes off after the critical: multiplier 1.5 on attack 30 gives 45, a factor of 2
  // makes it 90, and defence 20 leaves 70.
  const int base = engine::RoundToInt(m * static_cast<float>(atk));
  int dmg = base;
  if (engine::Random::Value() < critChance) {
    dmg = engine::RoundToInt(critFactor * static_cast<float>(base));
    // Set only on a critical and never cleared, so the caller must pass in false.
    isCritical = true;
  }
  return std::max(1, dmg - defence);
}

engine::Routine QuickStrikeEffect::Execute(SkillData skill, Combatant caster, Combatant target,
                                           BattleManager* battleManager) {
  if (!battleManager || !target) co_return;
  BattleManager& bm = *battleManager;
  // Shares ownership of the current enemy until the routine ends, even if the manager lets go of
  // it during the strike.
  std::shared_ptr<EnemyData> enemyHold = bm.currentEnemy;

  bool crit = false;
  int damage = CalculateDamageWithoutDodge(caster, target, skill, battleManager, crit);
  Report("Hit");
  if (crit) Report("Crit");
  damage = std::max(1, damage);

  auto line = [&](int dealt) {
    // A hit blocked whole was told by its guard.
    if (dealt > 0)
      bm.AddBattleInfo("造成了 " + std::to_string(dealt) + " 点伤害！" + (crit ? "暴击" : "") + "（必中）");
  };
  if (target.IsPlayer())
    bm.StrikePlayer(caster, damage, BattleManager::HitKind::Special, line);
  else
    bm.StrikeEnemy(caster, damage, BattleManager::HitKind::Special, line);
  co_await engine::NextFrame{};
}

}  // namespace game
