#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/battle/StatusCustomData.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The shared steps for hurting and healing the two sides: shields, the counter stance, the one
// way damage reaches the player's health, healing with its talent reactions, thorns, what rides
// on the player's hit, the enemy's death with its revivals, and the split.

namespace game {

int BattleManager::ApplyShieldDamage(int incomingDamage, StatusList& statuses, bool& shieldConsumed) {
  shieldConsumed = false;
  // Nothing to soften: a blocked hit stays at 0 and keeps the shield.
  if (incomingDamage <= 0) return incomingDamage;
  auto firstShield = [&](std::string_view name) {
    return std::find_if(statuses.begin(), statuses.end(),
                        [&](const auto& s) { return s && s->StatusName == name && s->DamageReduction > 0; });
  };
  auto shield = firstShield("冰盾");
  if (shield == statuses.end()) shield = firstShield("水盾");
  if (shield == statuses.end()) return incomingDamage;

  std::shared_ptr<Status> held = *shield;
  const int result =
      std::max(1, engine::RoundToInt((1.0f - held->DamageReduction) * static_cast<float>(incomingDamage)));
  // A blow the shield cannot lessen (a blow of 1) leaves it whole.
  if (result >= incomingDamage) return incomingDamage;
  if (held->ReduceStack()) statuses.erase(shield);
  AddBattleInfo("【" + held->StatusName + "】抵消了部分伤害！");
  shieldConsumed = true;
  return result;
}

// Returns true once the stance has been spent on a counter. On false, damage is untouched and the
// stance stays, also when its CustomData does not hold two numbers. StrikePlayer calls this after
// the other guards, so the reduction works on what they left.
bool BattleManager::TryCounterOnPlayerBeforeDamage(int& damage, Combatant attacker) {
  if (!attacker.IsEnemy() || !player) return false;
  std::shared_ptr<Status> stance = FindStatus(playerStatuses, "格挡反击姿态");
  if (!stance) return false;
  const auto values = StatusCustomData::FloatPair(stance->CustomData);
  if (!values) return false;
  const auto [reduction, counterRatio] = *values;

  // A hit already brought to nothing stays at nothing; the counter still strikes.
  const int before = damage;
  if (before > 0) damage = std::max(1, engine::RoundToInt((1.0f - reduction) * static_cast<float>(before)));
  if (before - damage > 0)
    AddBattleInfo("格挡反击姿态生效！减免" + std::to_string(before - damage) + "点伤害，剩余伤害" +
                  std::to_string(damage) + "点。");
  else  // a blow of 1, or one already brought to nothing: nothing to lessen, the counter still strikes
    AddBattleInfo("格挡反击姿态生效！");

  EnemyData& enemy = *attacker.enemy;
  const int shownAttack =
      engine::RoundToInt(static_cast<float>(player->playeratk) * (1.0f + GetAttackBonus(playerStatuses)));
  const int counterBase = engine::RoundToInt(counterRatio * static_cast<float>(shownAttack));
  // Defence is taken off before the critical multiplier. With a shown attack of 100, a ratio of
  // 0.8 and a defence of 30, the plain counter is 50, and a critical multiplier of 1.5 makes it
  // 75. The floor of 1 holds even when defence exceeds the base.
  const int plain = std::max(1, engine::SatSub(counterBase, GetDefenseAfterStatus(enemy.EnemyDef, enemyStatuses)));
  int counter = plain;
  if (engine::Random::Value() < player->playercri + GetCriticalBonus(playerStatuses)) {
    counter = engine::RoundToInt((player->playerdmg + GetCriticalDmgBonus(playerStatuses)) * static_cast<float>(plain));
    AddBattleInfo("反击造成暴击！");
  }
  // The counter is sent back like a reflection: it starts no extra hit of its own.
  StrikeEnemy(Combatant(player), counter, HitKind::Reflect, [&](int dealt) {
    if (dealt > 0) AddBattleInfo("格挡反击对" + enemy.EnemyName + "造成了" + std::to_string(dealt) + "点伤害！");
  });

  // Erased by pointer, not by position, because the strike above runs talents and statuses that
  // may have changed the list.
  std::erase(playerStatuses, stance);
  return true;
}

// StrikePlayer calls this for a landed hit whatever its damage, so a hit reduced to 0 ends the
// state too.
void BattleManager::EndShadowsOnHit() {
  if (RemoveAllStatuses(playerStatuses, "飘影") == 0) return;
  AddBattleInfo("飘影状态因受到攻击而消失。");
}

void BattleManager::EndEnemyShadowsOnHit() {
  if (RemoveAllStatuses(enemyStatuses, "飘影") == 0) return;
  AddBattleInfo("敌人的飘影状态因受到攻击而消失。");
}

void BattleManager::CheckAncientBlessingOnTakeDamage(int, Combatant attacker) {
  if (!player) return;
  std::shared_ptr<Status> blessing;
  for (const auto& s : playerStatuses) {
    if (s && s->StatusName.starts_with("古老赐福-")) {
      blessing = s;
      break;
    }
  }
  if (!blessing) return;
  if (StatusCustomData::TextIs(blessing->CustomData, "Flowing")) {
    const int h =
        engine::RoundToInt(static_cast<float>(GetDefenseAfterStatus(player->playerdef, playerStatuses)) * 1.5f);
    HealTarget(Combatant(player), h, false, [this](int gained) {
      if (gained > 0) AddBattleInfo("古老赐福-流转：回复" + std::to_string(gained) + "生命");
    });
  } else if (StatusCustomData::TextIs(blessing->CustomData, "Rooting") && attacker.IsEnemy()) {
    if (auto bind = StatusManager::GetStatusCopy("束缚")) {
      if (AddStatusToTarget(attacker, bind)) AddBattleInfo("古老赐福-扎根：敌人被束缚");
    }
  }
}

int BattleManager::HealTarget(Combatant target, int healAmount, bool isCorruptionTransfer, HealLine line) {
  return Heal(target, healAmount, isCorruptionTransfer, line, {});
}

int BattleManager::HealTarget(Combatant target, int healAmount, bool isCorruptionTransfer, const HealTeller& tell) {
  return Heal(target, healAmount, isCorruptionTransfer, HealLine::Told, tell);
}

int BattleManager::Heal(Combatant target, int healAmount, bool isCorruptionTransfer, HealLine line,
                        const HealTeller& tell) {
  auto told = [&tell](int gained) {
    if (tell) tell(gained);
  };
  if (!target || IsDeclaredDead(target) || healAmount <= 0) {
    // A heal of nothing changes nothing, and is turned into nothing either.
    told(0);
    return 0;
  }
  // Talents that turn an enemy's heal into damage. The heal that was tried is told first, then
  // what it was turned into.
  if (target.IsEnemy() && !isCorruptionTransfer && player) {
    EnemyData& enemy = *target.enemy;
    if (TalentSystem::HasTalent(Combatant(player), "枯竭")) {
      told(0);
      enemy.EnemyHp = std::max(0, enemy.EnemyHp - healAmount);
      HealTarget(Combatant(player), healAmount, true, [&](int gained) {
        AddBattleInfo("枯竭：敌人试图回复" + std::to_string(healAmount) + "生命，反而受到等量伤害" +
                      (gained > 0 ? "，你回复了" + std::to_string(gained) + "生命！" : "！"));
      });
      HandleEnemyDeath();
      return 0;
    }
    if (TalentSystem::HasTalent(Combatant(player), "益反摄命") && player->playerhp < enemy.EnemyHp) {
      told(0);
      enemy.EnemyHp = std::max(0, enemy.EnemyHp - healAmount);
      AddBattleInfo("益反摄命：敌人试图回复" + std::to_string(healAmount) + "生命，反而受到等量伤害！");
      HandleEnemyDeath();
      return 0;
    }
  }

  // A heal never lowers health: a side above its maximum keeps what it has.
  int healed = 0;
  if (target.IsPlayer()) {
    playerattributes& p = *target.player;
    const int old = p.playerhp;
    if (old < p.playermaxhp) p.ModifyHp(healAmount);
    healed = std::max(0, p.playerhp - old);
    // The passive tracker adds up the healed fractions of maximum health.
    if (healed > 0 && p.playermaxhp > 0) {
      if (PassiveManager* passives = PassiveManager::Instance())
        passives->ReportEvent("Heal", static_cast<float>(healed) / static_cast<float>(p.playermaxhp));
    }
    TalentSystem::TriggerOnHeal(target, healed, this);
    if (healed > 0 && line == HealLine::Said) AddBattleInfo("恢复了 " + std::to_string(healed) + " 点生命！");
    told(healed);
  } else {
    EnemyData& enemy = *target.enemy;
    const int old = enemy.EnemyHp;
    const int now = std::max(old, std::min(enemy.EnemyMaxHp, engine::SatAdd(old, healAmount)));
    healed = now - old;
    enemy.EnemyHp = now;
    if (healed > 0 && line == HealLine::Said) AddBattleInfo("敌人恢复了 " + std::to_string(healed) + " 点生命！");
    told(healed);
  }

  // Rot spores hand part of a heal over to the other side.
  if (healed > 0 && !isCorruptionTransfer) {
    StatusList& own = StatusesOf(target);
    std::shared_ptr<Status> spores;
    for (const auto& s : own) {
      if (s && s->StatusName == "腐孢" && s->HealTransferRatio > 0) {
        spores = s;
        break;
      }
    }
    if (spores) {
      const int t = engine::RoundToInt(spores->HealTransferRatio * static_cast<float>(healed));
      Combatant other = target.IsPlayer() ? Combatant(currentEnemy.get()) : Combatant(player);
      if (t > 0 && other) {
        AddBattleInfo("【腐孢】转移了 " + std::to_string(t) + " 点治疗给" + (other.IsPlayer() ? "你" : "敌人") + "！");
        HealTarget(other, t, true, BattleManager::HealLine::Told);
      }
    }
  }

  // The life tree hurts the enemy by whatever the player was healed.
  if (isLifeTreeActive && target.IsPlayer() && currentEnemy && currentEnemy->EnemyHp > 0 && healed > 0) {
    currentEnemy->EnemyHp = std::max(0, currentEnemy->EnemyHp - healed);
    AddBattleInfo("生命树：你回复了" + std::to_string(healed) + "生命，敌人受到等量" + std::to_string(healed) +
                  "点伤害！");
    HandleEnemyDeath();
    CheckLifeTreePercentChange(currentEnemy.get());
  }
  return healed;
}

// Lists the positive amounts: 0, 12 and 5 give "12体力、5精神力". StrikePlayer relies on the empty text
// for no gains to leave that part out of its line.
std::string BattleManager::GainsText(int hp, int vit, int mny) {
  std::string text;
  auto add = [&text](int amount, const char* what) {
    if (amount <= 0) return;
    if (!text.empty()) text += "、";
    text += std::to_string(amount) + what;
  };
  add(hp, "生命");
  add(vit, "体力");
  add(mny, "精神力");
  return text;
}

void BattleManager::ApplyThorns(Combatant defender, Combatant attacker, int damageTaken) {
  if (!defender || !attacker || !TalentSystem::HasTalent(defender, "荆棘")) return;
  // A fifth, rounded: 3 damage sends back 1, while 2 rounds to 0 and sends nothing.
  const int r = engine::RoundToInt(static_cast<float>(damageTaken) * 0.2f);
  if (r <= 0) return;
  if (attacker.IsEnemy()) {
    // Reflect is needed here: it gets through while an extra hit is landing, and it keeps the
    // struck side's own thorns from answering.
    StrikeEnemy(defender, r, HitKind::Reflect, [&](int dealt) {
      if (dealt > 0) AddBattleInfo("荆棘反伤：敌人受到" + std::to_string(dealt) + "点伤害！");
    });
  } else {
    StrikePlayer(defender, r, HitKind::Reflect, [&](int dealt) {
      if (dealt > 0) AddBattleInfo("荆棘反伤：你受到" + std::to_string(dealt) + "点伤害！");
    });
  }
}

void BattleManager::ApplyOnHitEffects(Combatant attacker, Combatant defender, int) {
  if (!attacker || !defender) return;
  if (std::shared_ptr<Status> frostBlade = FindStatus(StatusesOf(attacker), "永冻霜刃")) {
    if (auto n = StatusCustomData::Int(frostBlade->CustomData)) {
      if (auto freeze = StatusManager::GetStatusCopy("冰冻")) {
        // The copy's own stack count is replaced by the number stored in the blade's CustomData.
        // The blade itself is not used up here.
        freeze->Stacks = *n;
        if (AddStatusToTarget(defender, freeze)) AddBattleInfo("永冻霜刃：附加 " + std::to_string(*n) + " 层冰冻！");
      }
    }
  }
  // The stored stacks wait for a hit on the enemy; hits on the player leave them alone.
  if (extraArmorBreakOnNextHit > 0 && defender.IsEnemy()) {
    const int stacks = extraArmorBreakOnNextHit;
    if (auto armorBreak = StatusManager::GetStatusCopy("碎甲")) {
      armorBreak->Stacks = stacks;
      if (AddStatusToTarget(defender, armorBreak))
        AddBattleInfo("龙星药剂附加 " + std::to_string(stacks) + " 层碎甲！");
    }
    // Cleared even if the enemy refused the status, so the bonus covers one hit and is not carried
    // over. The freeze bonus below follows the same rule.
    extraArmorBreakOnNextHit = 0;
  }
  if (extraFreezeOnNextHit > 0 && defender.IsEnemy()) {
    const int stacks = extraFreezeOnNextHit;
    if (auto freeze = StatusManager::GetStatusCopy("冰冻")) {
      freeze->Stacks = stacks;
      if (AddStatusToTarget(defender, freeze)) AddBattleInfo("永霜狂怒：附加 " + std::to_string(stacks) + " 层冰冻！");
    }
    extraFreezeOnNextHit = 0;
  }
}

// May be called repeatedly for one blow: it does nothing while the enemy has health, and a
// declared death just stays at 0. A devoured enemy skips the revivals.
void BattleManager::HandleEnemyDeath() {
  if (!currentEnemy) return;
  EnemyData* enemy = currentEnemy.get();
  // A death the log has declared (a "直接死亡") is final: no revival is asked.
  if (IsDeclaredDead(Combatant(enemy))) {
    enemy->EnemyHp = 0;
    isBattleEnd = true;
    return;
  }
  if (enemy->EnemyHp > 0) return;
  if (!enemy->isDevoured) {
    const Combatant self(enemy);
    if (TalentSystem::HasTalent(self, "灵魂之火") && !_soulFireUsed) {
      // Marked before the trigger, so a nested death check cannot light it twice. If health is
      // still 0 afterwards, the cocoon gets its turn.
      _soulFireUsed = true;
      TalentSystem::TriggerTalent(self, Combatant(player), this, "灵魂之火");
      if (enemy->EnemyHp > 0) {
        AddBattleInfo("敌人" + enemy->EnemyName + "的灵魂之火燃起，重新站了起来！");
        return;
      }
    }
    if (TalentSystem::HasTalent(self, "蜕变之茧") && !_cocoonTriggered) {
      _cocoonTriggered = true;
      TalentSystem::TriggerTalent(self, Combatant(player), this, "蜕变之茧");
      // Returns without looking at health, unlike the soul fire above, so this call declares no
      // death.
      return;
    }
    TalentSystem::ClearSturdyBodyCount(self);
  }
  // From here on, HealTarget and StrikeEnemy turn this enemy away at once.
  DeclareDead(Combatant(enemy));
  isBattleEnd = true;
}

// Returns false with nothing changed when the talent is missing or already used. Otherwise the
// flag is set first, so the split happens once.
bool BattleManager::TrySplit() {
  if (!player || !TalentSystem::HasTalent(Combatant(player), "分裂") || player->hasSplitUsed) return false;
  player->hasSplitUsed = true;
  ResetMimicryBonus();
  // The pre-battle bonus goes first, so that the split takes its fifth of the lasting maximum.
  RevertTempMaxHpBonus();
  // A maximum of 250 becomes 200, and health is then filled to that new maximum before the escape
  // routine starts.
  const int m = std::max(1, engine::RoundToInt(static_cast<float>(player->playermaxhp) * 0.8f));
  player->playermaxhp = m;
  player->playerhp = m;
  AddBattleInfo("分裂天赋发动：最大生命减少20%至" + std::to_string(m) + "，并逃离战斗！");
  StartRoutine(EscapeAfterSplit());
  return true;
}

}  // namespace game
