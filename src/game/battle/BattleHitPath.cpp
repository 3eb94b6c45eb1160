#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/core/Changes.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The one way a hit reaches either side in battle. Every hit on the player, whatever raised it
// (the normal attack, a skill, a special attack, a talent's extra hit, a reflection), passes the
// same guards in the same order; every hit on the enemy reaches its before-damage talents and its
// death check. The player's health is lowered only here: the writer below is local to this file,
// so nothing else in the game can call it.

namespace game {

namespace {

// Lowers the player's health by a hit or a tick that has passed its guards. Health above the
// maximum is lost first.
void LowerPlayerHealth(BattleManager& bm, int damage, Combatant attacker) {
  playerattributes* player = bm.player;
  if (damage <= 0 || !player) return;
  if (player->playerhp > player->playermaxhp) {
    const int excess = std::min(player->playerhp - player->playermaxhp, damage);
    player->playerhp -= excess;
    damage -= excess;
  }
  player->ModifyHp(-damage);
  // A player brought to 0 is down: none of the reactions below is the player's to make.
  if (player->playerhp <= 0) return;
  // The leaf whisper withers an enemy that strikes the player.
  if (attacker.IsEnemy() && TalentSystem::HasTalent(Combatant(player), "叶低语") && engine::Random::Value() < 0.8f) {
    if (auto withering = StatusManager::GetStatusCopy("凋零")) {
      if (bm.AddStatusToTarget(attacker, withering)) bm.AddBattleInfo("叶低语：敌人攻击时获得[凋零]！");
    }
  }
  bm.CheckAncientBlessingOnTakeDamage(damage, Combatant(bm.currentEnemy.get()));
  BattleTalentHooks::TryTriggerShadowWithin(player, &bm);
}

// Sets a flag for its lifetime when asked to (an extra hit or a reflection landing), and puts it
// back as it was.
class ExtraHitScope {
 public:
  ExtraHitScope(bool& flag, bool extra) : flag_(flag), previous_(flag) {
    if (extra) flag_ = true;
  }
  ~ExtraHitScope() { flag_ = previous_; }
  ExtraHitScope(const ExtraHitScope&) = delete;
  ExtraHitScope& operator=(const ExtraHitScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

bool IsExtra(BattleManager::HitKind kind) {
  return kind == BattleManager::HitKind::Extra || kind == BattleManager::HitKind::Reflect;
}

bool RaisesDamageDealt(BattleManager::HitKind kind) {
  return kind == BattleManager::HitKind::Attack || kind == BattleManager::HitKind::Skill;
}

int Reduced(float reduction, int damage) {
  return std::max(1, engine::RoundToInt((1.0f - reduction) * static_cast<float>(damage)));
}

// 石甲 ("每层抵挡一次攻击70%的伤害并反弹10%") on either side: the first one with a reduction takes
// its share of a hit it can lessen and spends a stack; a blow of 1 keeps the stack. The line starts
// with `whose` and tells what it stopped; what it sends back is told by the side it reaches, once
// that side's guards have had their say. Returns what it sends back (0 without one).
int WearStoneArmour(BattleManager& bm, BattleManager::StatusList& statuses, int& D, const std::string& whose) {
  if (D <= 0) return 0;
  auto it = std::find_if(statuses.begin(), statuses.end(), [](const std::shared_ptr<Status>& s) {
    return s && s->StatusName == "石甲" && s->DamageReduction > 0;
  });
  if (it == statuses.end()) return 0;
  const std::shared_ptr<Status> stone = *it;
  const int n = Reduced(stone->DamageReduction, D);
  if (n >= D) return 0;
  const int reflect = engine::RoundToInt(stone->DamageReflectRatio * static_cast<float>(D));
  if (stone->ReduceStack()) std::erase(statuses, stone);
  bm.AddBattleInfo(whose + "【石甲】抵挡了 " + std::to_string(D - n) + " 点伤害！");
  D = n;
  return reflect;
}

}  // namespace

bool BattleManager::SettlePlayerFall(bool revivalMayAct) {
  if (!player) return false;
  if (IsDeclaredDead(Combatant(player))) return true;
  if (player->playerhp > 0) return false;
  // The revivals the player's talents promise act before the fall is declared: "受到敌人的任何一次
  // 攻击或领域伤害后生命低于3%时有50%概率完全恢复生命" after a blow or a field's round, and the cocoon.
  if (revivalMayAct) TalentSystem::TriggerTalent(Combatant(player), {}, this, "不灭狼魂");
  // "首次被击倒时化茧求生": whatever knocked the player down, once a battle.
  if (player->playerhp <= 0) TalentSystem::TriggerTalent(Combatant(player), {}, this, "蜕变之茧");
  if (player->playerhp > 0) return false;
  DeclareDead(Combatant(player));
  isBattleEnd = true;
  return true;
}

void BattleManager::DeclareDead(Combatant side) {
  if (side.IsPlayer()) playerDeclaredDead_ = true;
  if (side.IsEnemy()) enemyDeclaredDead_ = true;
  if (side) TalentSystem::Battle().declaredDead.Add(side);
}

bool BattleManager::IsDeclaredDead(Combatant side) const {
  if (side.IsPlayer()) return playerDeclaredDead_;
  if (side.IsEnemy()) return enemyDeclaredDead_ && side.enemy == currentEnemy.get();
  return false;
}

BattleManager::HitResult BattleManager::StrikePlayer(Combatant attacker, int damage, HitKind kind,
                                                     const std::function<void(int)>& onLanded) {
  if (!player || IsDeclaredDead(Combatant(player))) return {};
  // An extra hit raises no further hits: only what the guards send back passes while one lands.
  if (inExtraHit_ && kind != HitKind::Reflect) return {};
  const ExtraHitScope scope(inExtraHit_, IsExtra(kind));
  const ExtraHitScope reflecting(inReflection_, kind == HitKind::Reflect);
  const Combatant me(player);
  int D = std::max(0, damage);

  // 1. The player's talents, the damage-taken statuses and the passives (忍耐 among them).
  // What the player's statuses add comes first, so that a cap among the talents (幽脉) holds
  // against it.
  D = engine::RoundToInt(static_cast<float>(D) * (1.0f + GetDamageTakenIncrease(playerStatuses)));
  D = TalentSystem::TriggerBeforeTakeDamage(me, attacker, this, D);
  D = ApplyDefensivePassives(D);

  // 2. 荒芜甲壳 absorbs a fifth of a normal attack; its restoration comes with every hit taken.
  const bool barrenShell = TalentSystem::HasTalent(me, "荒芜甲壳");
  int shellAbsorbed = 0;
  if (kind == HitKind::Attack && barrenShell && D > 0) {
    const int b = engine::RoundToInt(static_cast<float>(D) * 0.8f);
    shellAbsorbed = D - b;
    D = b;
  }

  // 3. The guarding statuses, each spent only on a blow it lessens: a hit already brought to
  // nothing (绝对防御) wears none of them, and a blow of 1 keeps every one that cannot take from it.
  auto firstWhere = [this, &D](std::string_view name, auto pred) -> std::shared_ptr<Status> {
    if (D <= 0) return nullptr;
    for (const auto& s : playerStatuses)
      if (s && s->StatusName == name && pred(*s)) return s;
    return nullptr;
  };

  if (auto block = firstWhere("格挡", [](const Status& s) { return s.DamageReduction > 0; })) {
    if (const int n = Reduced(block->DamageReduction, D); n < D) {
      AddBattleInfo("格挡生效，伤害从 " + std::to_string(D) + " 减免为 " + std::to_string(n) + "！");
      std::erase(playerStatuses, block);
      D = n;
    }
  }
  if (auto toughness = firstWhere("坚韧", [](const Status& s) { return s.Stacks >= 1; }); toughness && D > 1) {
    AddBattleInfo("坚韧生效，将 " + std::to_string(D) + " 点伤害降为 1 点！");
    D = 1;
    if (toughness->ReduceStack()) std::erase(playerStatuses, toughness);
  }
  if (auto scale = firstWhere("鳞甲", [](const Status&) { return true; })) {
    if (const int n = Reduced(scale->DamageReduction, D); n < D) {
      D = n;
      std::erase(playerStatuses, scale);
      BattleTalentHooks::OnScaleArmorConsumed(player);
      AddBattleInfo("鳞甲生效，抵消了部分伤害！");
    }
  }
  if (auto ice = firstWhere("冰甲", [](const Status& s) { return s.DamageReduction > 0; })) {
    if (const int n = Reduced(ice->DamageReduction, D); n < D) {
      if (ice->ReduceStack()) std::erase(playerStatuses, ice);
      AddBattleInfo("冰甲减免 " + std::to_string(D - n) + " 点伤害，剩余 " + std::to_string(std::max(0, ice->Stacks)) +
                    " 层");
      D = n;
    }
  }
  const int stoneSent = WearStoneArmour(*this, playerStatuses, D, "");
  const int stoneReflect = kind != HitKind::Reflect ? stoneSent : 0;
  if (auto flower = firstWhere("花盾", [](const Status& s) { return s.Stacks >= 1; })) {
    // Half a blow of 1 rounds to nothing: the shield waits for a blow it can take a share of.
    if (const int h = std::min(engine::RoundToInt(flower->DamageReduction * static_cast<float>(D)), D - 1); h > 0) {
      D -= h;
      if (flower->ReduceStack()) std::erase(playerStatuses, flower);
      HealTarget(me, h, false, [this, h](int healed) {
        if (healed > 0)
          AddBattleInfo("花盾抵挡了 " + std::to_string(h) + " 点伤害，并回复了 " + std::to_string(healed) + " 点生命！");
        else
          AddBattleInfo("花盾抵挡了 " + std::to_string(h) + " 点伤害！");
      });
    }
  }
  bool shieldConsumed = false;
  D = ApplyShieldDamage(D, playerStatuses, shieldConsumed);
  if (HasStatus(playerStatuses, "不灭")) {
    D = 0;
    AddBattleInfo("不灭状态：免疫所有伤害！");
  } else if (HasStatus(playerStatuses, "无形")) {
    AddBattleInfo("无形状态：免疫所有伤害！");
    D = 0;
  }

  // 4. The guarding talents.
  if (D > 0 && TalentSystem::HasTalent(me, "水灵护体") && engine::Random::Value() < 0.7f) {
    const int stored = engine::SatAdd(GetWaterSpiritStoredDamage(player), D);
    SetWaterSpiritStoredDamage(player, stored);
    AddBattleInfo("水灵护体：完全抵挡 " + std::to_string(D) + " 点伤害，储存反击伤害 " + std::to_string(stored));
    D = 0;
  }
  if (kind == HitKind::Attack && ReducePuppetTheaterDurability()) {
    AddBattleInfo("人偶剧场消耗1点耐久，完全抵挡了此次攻击。");
    return {};
  }
  if (D > 0) {
    ApplyPuppetTrickDamageReduction(player);
    D = ReduceDamageByPuppet(D);
  }
  CheckPuppetSuitBreak(player);
  if (D > 0 && attacker.IsEnemy() && TalentSystem::HasTalent(me, "朽木替身")) {
    int d2 = D;
    bool modified = false;
    BattleTalentHooks::TryRottenWoodSubstitute(player, attacker.enemy, this, d2, modified);
    if (modified) D = std::max(0, d2);
  }
  if (attacker.IsEnemy()) TryCounterOnPlayerBeforeDamage(D, attacker);

  // 5. The hit lands. A blow that brings the player to 0 is the last thing that happens to the
  // player: once its line is told and no promised revival answers, the fall is declared, and no
  // reaction of the player's nor the attacker's damage-dealt event follows it.
  LowerPlayerHealth(*this, D, attacker);
  battleTotalDmgTaken += static_cast<float>(D);
  if (onLanded) onLanded(D);
  if (SettlePlayerFall(kind != HitKind::Reflect)) return {D, true};
  if (stoneReflect >= 1 && attacker.IsEnemy()) {
    StrikeEnemy(me, stoneReflect, HitKind::Reflect, [this](int dealt) {
      if (dealt > 0) AddBattleInfo("石甲反伤造成 " + std::to_string(dealt) + " 点伤害！");
    });
  }
  // An enemy felled by what came back ends the fight there.
  if (IsDeclaredDead(attacker)) return {D, true};

  // 6. The reactions.
  if (barrenShell && (D >= 1 || shellAbsorbed >= 1)) {
    // The line names what the shell took and what it really gave back.
    const int vit = ChangeIn(player->playervit, [&] { player->ModifyVit(12); });
    const int mny = ChangeIn(player->playermny, [&] { player->ModifyMny(12); });
    const std::string gains = GainsText(0, vit, mny);
    std::string line = shellAbsorbed >= 1 ? "吸收" + std::to_string(shellAbsorbed) + "点伤害" : "";
    if (!gains.empty()) line += (line.empty() ? "回复" : "，回复") + gains;
    if (!line.empty()) AddBattleInfo("荒芜甲壳：" + line + "！");
  }
  if (isSpiderNestActive && attacker.IsEnemy() && RaisesDamageDealt(kind)) AddSpiderNestSilk(attacker.enemy);
  TalentSystem::TriggerOnTakeDamage(me, attacker, this, D);
  if (kind != HitKind::Reflect) ApplyThorns(me, attacker, D);
  EndShadowsOnHit();
  TalentSystem::TriggerOnLowHp(me, this, player->playerhp, player->playermaxhp);
  if (kind == HitKind::Attack) {
    if (auto weakPoint = FindStatus(playerStatuses, "弱点")) {
      std::erase(playerStatuses, weakPoint);
      AddBattleInfo("你的弱点效果触发，状态消失！");
    }
  }
  if (D >= 1 && HasStatus(playerStatuses, "伤口")) {
    if (auto bleed = StatusManager::GetStatusCopy("流血")) {
      if (AddStatusToTarget(me, bleed)) AddBattleInfo("伤口效果触发，你获得了流血！");
    }
  }
  if (D >= 1 && attacker.IsEnemy()) {
    if (auto curse = FindStatus(playerStatuses, "诅咒")) {
      std::erase(playerStatuses, curse);
      // The move is told once the enemy holds it; a refusal tells its own line.
      auto held = FindStatus(enemyStatuses, "诅咒");
      auto copy = held ? nullptr : StatusManager::GetStatusCopy("诅咒");
      if (held || (copy && AddStatusToTarget(attacker, copy))) AddBattleInfo("受到伤害，诅咒转移给敌人！");
      if (held) {
        held->RemainingTurns = -1;
        AddBattleInfo("敌人已拥有诅咒，效果刷新！");
      }
    }
  }

  // 7. The attacker's damage-dealt event, once per hit, for the hits that raise it and only when
  // the hit did damage ("每次造成伤害"): a blocked blow brings no extra hit after it.
  // A reaction of the player's own (a reflection it sent back) may have ended the fight.
  if (SettlePlayerFall(false) || IsDeclaredDead(attacker)) return {D, true};
  if (RaisesDamageDealt(kind) && attacker && D >= 1) TalentSystem::TriggerOnDamageDealt(attacker, me, this, D);
  SettlePlayerFall(false);
  return {D, true};
}

BattleManager::HitResult BattleManager::StrikeEnemy(Combatant attacker, int damage, HitKind kind,
                                                    const std::function<void(int)>& onLanded) {
  EnemyData* enemy = currentEnemy.get();
  if (!enemy || IsDeclaredDead(Combatant(enemy))) return {};
  if (inExtraHit_ && kind != HitKind::Reflect) return {};
  const ExtraHitScope scope(inExtraHit_, IsExtra(kind));
  const ExtraHitScope reflecting(inReflection_, kind == HitKind::Reflect);
  // Hold the enemy for the length of the hit, whatever happens to the controller's slot.
  const std::shared_ptr<EnemyData> hold = currentEnemy;
  const Combatant self(enemy);

  int D = std::max(0, damage);
  if (attacker.IsPlayer() && (kind == HitKind::Skill || kind == HitKind::Special) && D > 0 &&
      playerSkillDamageFactor_ < 1.0f)
    D = std::max(1, engine::RoundToInt(playerSkillDamageFactor_ * static_cast<float>(D)));
  D = TalentSystem::TriggerBeforeTakeDamage(self, attacker, this, D);
  // The enemy's own 石甲 meets every hit on it, a stack a hit, as the player's does.
  const int stoneSent = WearStoneArmour(*this, enemyStatuses, D, "敌人的");
  const int stoneReflect = kind != HitKind::Reflect ? stoneSent : 0;
  bool shieldConsumed = false;
  D = ApplyShieldDamage(D, enemyStatuses, shieldConsumed);

  enemy->EnemyHp = std::max(0, enemy->EnemyHp - D);
  if (onLanded) onLanded(D);
  // The death check comes first: a revival its talents promise (灵魂之火, 蜕变之茧) acts before the
  // death is declared, and an enemy that stays down makes no reaction, sends nothing back and
  // raises no damage-dealt talent or extra hit of the blow that felled it.
  if (enemy->EnemyHp <= 0) HandleEnemyDeath();
  if (IsDeclaredDead(self)) return {D, true};
  if (stoneReflect >= 1 && attacker.IsPlayer()) {
    StrikePlayer(self, stoneReflect, HitKind::Reflect, [this](int dealt) {
      if (dealt > 0) AddBattleInfo("石甲反伤：你受到 " + std::to_string(dealt) + " 点伤害！");
    });
    if (IsDeclaredDead(attacker)) return {D, true};
  }

  // Its reactions, as a side still standing.
  EndEnemyShadowsOnHit();
  TalentSystem::CheckSeveredRegeneration(enemy, this);
  if (attacker.IsPlayer() && isSpiderNestActive && RaisesDamageDealt(kind)) AddSpiderNestSilk(enemy);
  TalentSystem::TriggerOnTakeDamage(self, attacker, this, D);
  if (kind != HitKind::Reflect) ApplyThorns(self, attacker, D);
  TalentSystem::TriggerOnLowHp(self, this, enemy->EnemyHp, enemy->EnemyMaxHp);
  HandleEnemyDeath();
  if (IsDeclaredDead(self) || IsDeclaredDead(attacker)) return {D, true};

  if (RaisesDamageDealt(kind) && attacker && D >= 1) TalentSystem::TriggerOnDamageDealt(attacker, self, this, D);
  HandleEnemyDeath();
  return {D, true};
}

int BattleManager::TickPlayer(int damage, TickKind kind, Combatant source) {
  if (!player || damage <= 0 || IsDeclaredDead(Combatant(player))) return 0;
  const Combatant me(player);
  // "免疫所有伤害": a tick too.
  if (HasStatus(playerStatuses, "不灭")) {
    AddBattleInfo("不灭状态：免疫所有伤害！");
    return 0;
  }
  if (HasStatus(playerStatuses, "无形")) {
    AddBattleInfo("无形状态：免疫所有伤害！");
    return 0;
  }
  int D = damage;
  if (kind == TickKind::Field) D = TalentSystem::TriggerBeforeTakeDamage(me, source, this, D, /*tick=*/true);
  LowerPlayerHealth(*this, D, {});
  // A field's round is the only tick whose fall a revival answers ("或领域伤害后").
  if (SettlePlayerFall(kind == TickKind::Field)) return std::max(0, D);
  if (kind == TickKind::Field) TalentSystem::TriggerOnLowHp(me, this, player->playerhp, player->playermaxhp);
  SettlePlayerFall(false);
  return std::max(0, D);
}

}  // namespace game
