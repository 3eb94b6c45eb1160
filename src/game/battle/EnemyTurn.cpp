#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The enemy's half of a round: its turn-start events and special attacks, then a skill it can
// pay for or a normal attack. The normal attack is worked out here and passes through the
// player's defensive steps in a fixed order before it lands.

namespace game {

namespace {

void Report(std::string_view name, const PassiveManager::EventValue& value = {}) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(name, value);
}

// The after-effect a special attack leaves on its user: a chance to lose its next turn. Put on
// during the user's own turn, it has to outlast the next round start to reach that turn, and
// goes at the round start after it.
std::shared_ptr<Status> Aftermath(const std::string& name, float unableChance) {
  auto status = std::make_shared<Status>(Status::Reduction(name, StatusType::Debuff, unableChance, 0, 0, 0, 0));
  status->RemainingTurns = 2;
  return status;
}

}  // namespace

engine::Routine BattleManager::EnemyTurn() {
  if (!currentEnemy || !player) co_return;
  // The controller keeps the enemy for the whole battle; hold it for this turn as well.
  std::shared_ptr<EnemyData> enemyHold = currentEnemy;
  EnemyData& enemy = *enemyHold;
  const Combatant self(&enemy);
  const Combatant me(player);

  AddBattleInfo("【" + enemy.EnemyName + "的回合】");
  if (TalentSystem::HasTalent(me, "陷阱大师") && !isBattleEnd && engine::Random::Value() < 0.5f)
    TalentSystem::TriggerTalent(me, self, this, "陷阱大师");
  TalentSystem::TriggerTurnStartTalents(self, this);
  // A talent of the turn start may already have ended the fight.
  if (isBattleEnd) co_return;

  // Special attacks: the first that fires is the whole turn. Each is a hit like any other: the
  // player's talents are asked before and after it lands. A player they kill ends the battle;
  // the battle end settles mercy, the split or the defeat.
  auto specialHit = [&](float ratio, const std::string& line) {
    int d = std::max(1, engine::RoundToInt(static_cast<float>(enemy.EnemyAtk) * ratio) -
                            GetDefenseAfterStatus(player->playerdef, playerStatuses));
    d = HitOnPlayerBeforeDamage(d, self);
    AddBattleInfo(line + "：造成 " + std::to_string(d) + " 点伤害！");
    LandEnemyHitOnPlayer(d, self);
  };
  if (TalentSystem::HasTalent(self, "神力冲撞") && !_divineRamUsedThisTurn && engine::Random::Value() < 0.3f) {
    _divineRamUsedThisTurn = true;
    TalentSystem::TriggerTalent(self, nullptr, this, "神力冲撞");
    specialHit(2.5f, "神力冲撞");
    AddStatusToTarget(self, Aftermath("神力冲撞后遗症", 1.0f));
    if (player->playerhp <= 0) isBattleEnd = true;
    co_return;
  }
  _divineRamUsedThisTurn = false;
  if (TalentSystem::HasTalent(self, "战争冲锋") && !warChargeTriggeredThisTurn.contains(&enemy) &&
      engine::Random::Value() < 0.3f) {
    warChargeTriggeredThisTurn.insert(&enemy);
    specialHit(2.0f, "战争冲锋");
    AddStatusToTarget(self, Aftermath("战争冲锋后遗症", 0.5f));
    if (player->playerhp <= 0) isBattleEnd = true;
    co_return;
  }
  if (TalentSystem::HasTalent(self, "舍身蜂针") && !_hasUsedSacrificeSting &&
      engine::SafeRatio(static_cast<float>(enemy.EnemyHp), static_cast<float>(enemy.EnemyMaxHp)) < 0.1f) {
    _hasUsedSacrificeSting = true;
    TalentSystem::TriggerTalent(self, me, this, "舍身蜂针");
    if (player->playerhp <= 0) isBattleEnd = true;
    co_return;
  }

  co_await engine::WaitForSeconds{0.5};
  if (isBattleEnd) co_return;

  if (CheckUnableAct(enemyStatuses)) {
    AddBattleInfo(enemy.EnemyName + "无法行动！");
    ++currentEnemyUnableTurns;
    Report("EnemyUnable", currentEnemyUnableTurns);
    co_return;
  }
  currentEnemyUnableTurns = 0;
  Report("EnemyUnable", 0);

  if (std::shared_ptr<Status> confusion = FindStatus(enemyStatuses, "混乱")) {
    if (engine::Random::Value() < confusion->ProbabilityUnableAct) {
      const int s = std::max(1, enemy.EnemyAtk - enemy.EnemyDef);
      enemy.EnemyHp = std::max(0, enemy.EnemyHp - s);
      HandleEnemyDeath();
      AddBattleInfo(enemy.EnemyName + " 陷入混乱，攻击了自己，造成 " + std::to_string(s) + " 点伤害！");
      UpdateEnemyUI();
      if (enemy.EnemyHp < 1) isBattleEnd = true;
      co_return;
    }
  }

  bool attackNormally = true;
  if (!enemy.EnemySkills.empty()) {
    std::shared_ptr<SkillData> skill =
        enemy.EnemySkills[engine::Random::Range(0, static_cast<int>(enemy.EnemySkills.size()) - 1)];
    if (skill) {
      const int index = skill->LevelIndex();
      const int vitCost = SkillData::GetArrayValue(skill->ConsumeVit, index, 0);
      const int mnyCost = SkillData::GetArrayValue(skill->ConsumeMny, index, 0);
      if (enemy.EnemyVit >= vitCost && enemy.EnemyMny >= mnyCost) {
        attackNormally = false;
        enemy.EnemyVit -= vitCost;
        enemy.EnemyMny -= mnyCost;
        AddBattleInfo(enemy.EnemyName + " 使用了【" + skill->SkillName + "】！");
        co_await SkillEffectFactory::Instance().ExecuteEffect(*skill, self, me, this);
      } else {
        AddBattleInfo("敌人资源不足，无法使用技能【" + skill->SkillName + "】，转而普通攻击！");
      }
    }
  }

  if (!attackNormally) {
    // After a skill.
    if (TalentSystem::HasTalent(me, "叶低语")) leafWhisperAttackedThisTurn.insert(&enemy);
    UpdatePlayerUI();
    UpdateEnemyUI();
    if (player->playerhp > 0) co_return;
    if (CheckAndApplyMercy()) {
      AddBattleInfo("慈悲被动生效，保留1点生命脱离战斗");
      co_await engine::WaitForSeconds{1.0};
      // The battle is left: nothing of the round goes on while the scene changes.
      isWaitingForAction = false;
      if (engine::SceneManager::LoadScene("SampleScene")) co_await engine::NextFrame{};
      co_return;
    }
    if (TrySplit()) co_return;
    isBattleEnd = true;
    co_return;
  }

  // ----- The normal attack and the player's defensive pipeline -----
  const auto [hitReduction, hitBonus] = GetHitModifiers(enemyStatuses);
  const bool dodged = CalculateDodge(enemy.EnemySpd, GetSpeedAfterStatus(player->playerspd, playerStatuses),
                                     GetEvasionBonus(playerStatuses), hitReduction, hitBonus);
  if (TalentSystem::HasTalent(me, "叶低语")) leafWhisperAttackedThisTurn.insert(&enemy);
  if (dodged) {
    AddBattleInfo(enemy.EnemyName + "的攻击被闪避了！");
    Report("Dodge");
    RemoveDodgeBuff();
    co_return;
  }

  const float critChance =
      std::clamp(static_cast<float>(enemy.Enemycri) / 100.0f + GetCriticalBonus(enemyStatuses), 0.0f, 1.0f);
  int attack = enemy.EnemyAtk;
  if (engine::Random::Value() < critChance) {
    attack = engine::RoundToInt((static_cast<float>(enemy.Enemydmg) / 100.0f + GetCriticalDmgBonus(enemyStatuses)) *
                                static_cast<float>(enemy.EnemyAtk));
    AddBattleInfo("敌人造成暴击！");
  }
  int D = std::max(1, engine::SatSub(attack, GetDefenseAfterStatus(player->playerdef, playerStatuses)));
  D = HitOnPlayerBeforeDamage(D, self);
  D = engine::RoundToInt(static_cast<float>(D) * (1.0f + GetDamageTakenIncrease(playerStatuses)));
  D = ApplyDefensivePassives(D);

  if (TalentSystem::HasTalent(me, "荒芜甲壳")) {
    const int b = engine::RoundToInt(static_cast<float>(D) * 0.8f);
    if (D - b >= 1) {
      player->ModifyVit(12);
      player->ModifyMny(12);
      AddBattleInfo("荒芜甲壳：吸收" + std::to_string(D - b) + "点伤害，回复12体力、12精神力！");
    }
    D = b;
  }

  // A hit already blocked to nothing (绝对防御) wears no protective status and is not raised to 1.
  auto firstWhere = [this, &D](std::string_view name, auto pred) -> std::shared_ptr<Status> {
    if (D <= 0) return nullptr;
    for (const auto& s : playerStatuses)
      if (s && s->StatusName == name && pred(*s)) return s;
    return nullptr;
  };
  auto reduced = [](float reduction, int damage) {
    return std::max(1, engine::RoundToInt((1.0f - reduction) * static_cast<float>(damage)));
  };
  auto refreshPlayerStatuses = [this] { UpdateStatusUI(playerStatuses, playerBuffText.get()); };

  if (auto block = firstWhere("格挡", [](const Status& s) { return s.DamageReduction > 0; })) {
    const int n = reduced(block->DamageReduction, D);
    AddBattleInfo("格挡生效，伤害从 " + std::to_string(D) + " 减免为 " + std::to_string(n) + "！");
    std::erase(playerStatuses, block);
    refreshPlayerStatuses();
    D = n;
  }
  if (auto toughness = firstWhere("坚韧", [](const Status& s) { return s.Stacks >= 1; })) {
    AddBattleInfo("坚韧生效，将 " + std::to_string(D) + " 点伤害降为 1 点！");
    D = 1;
    if (toughness->ReduceStack()) std::erase(playerStatuses, toughness);
  }
  if (auto scale = firstWhere("鳞甲", [](const Status&) { return true; })) {
    D = reduced(scale->DamageReduction, D);
    std::erase(playerStatuses, scale);
    BattleTalentHooks::OnScaleArmorConsumed(player);
    AddBattleInfo("鳞甲生效，抵消了部分伤害！");
  }
  if (auto ice = firstWhere("冰甲", [](const Status& s) { return s.DamageReduction > 0; })) {
    const int n = reduced(ice->DamageReduction, D);
    if (ice->ReduceStack()) std::erase(playerStatuses, ice);
    AddBattleInfo("冰甲减免 " + std::to_string(D - n) + " 点伤害，剩余 " + std::to_string(std::max(0, ice->Stacks)) +
                  " 层");
    D = n;
  }
  if (auto stone = firstWhere("石甲", [](const Status& s) { return s.DamageReduction > 0; })) {
    const int n = reduced(stone->DamageReduction, D);
    const int reflect = engine::RoundToInt(stone->DamageReflectRatio * static_cast<float>(D));
    if (stone->ReduceStack()) std::erase(playerStatuses, stone);
    AddBattleInfo("【石甲】抵挡了 " + std::to_string(D - n) + " 点伤害，反伤 " + std::to_string(reflect) + " 点！");
    D = n;
    if (reflect >= 1) {
      enemy.EnemyHp = std::max(0, enemy.EnemyHp - reflect);
      AddBattleInfo("石甲反伤造成 " + std::to_string(reflect) + " 点伤害！");
      UpdateEnemyUI();
      if (enemy.EnemyHp < 1) isBattleEnd = true;
    }
  }
  if (auto flower = firstWhere("花盾", [](const Status& s) { return s.Stacks >= 1; })) {
    const int h = engine::RoundToInt(flower->DamageReduction * static_cast<float>(D));
    D = std::max(1, D - h);
    HealTarget(me, h, false);
    if (flower->ReduceStack()) std::erase(playerStatuses, flower);
    AddBattleInfo("花盾抵挡了 " + std::to_string(h) + " 点伤害，并回复了 " + std::to_string(h) + " 点生命！");
  }
  bool shieldConsumed = false;
  D = ApplyShieldDamage(D, playerStatuses, shieldConsumed);
  if (HasStatus(playerStatuses, "不灭")) {
    D = 0;
    AddBattleInfo("不灭状态：免疫所有伤害！");
  }
  if (HasStatus(playerStatuses, "无形")) {
    AddBattleInfo("无形状态：免疫所有伤害！");
    D = 0;
  }
  if (TalentSystem::HasTalent(me, "水灵护体")) {
    const int stored = GetWaterSpiritStoredDamage(player);
    if (engine::Random::Value() < 0.7f) {
      SetWaterSpiritStoredDamage(player, stored + D);
      AddBattleInfo("水灵护体：完全抵挡 " + std::to_string(D) + " 点伤害，储存反击伤害 " + std::to_string(stored + D));
      D = 0;
    }
  }
  if (ReducePuppetTheaterDurability()) {
    AddBattleInfo("人偶剧场消耗1点耐久，完全抵挡了此次攻击。");
    co_return;
  }
  ApplyPuppetTrickDamageReduction(player);
  D = ReduceDamageByPuppet(D);
  CheckPuppetSuitBreak(player);
  if (TalentSystem::HasTalent(me, "朽木替身")) {
    int d2 = D;
    bool modified = false;
    BattleTalentHooks::TryRottenWoodSubstitute(player, &enemy, this, d2, modified);
    if (modified) {
      D = d2;
      if (D < 1) AddBattleInfo("朽木替身：免疫了本次伤害！");
    }
  }
  TryCounterOnPlayerBeforeDamage(D, self);

  // The hit lands.
  DealDamageToPlayer(D);
  TalentSystem::TriggerOnDamageDealt(self, me, this, D);
  if (isSpiderNestActive) AddSpiderNestSilk(&enemy);
  TalentSystem::TriggerOnTakeDamage(me, self, this, D);
  if (TalentSystem::HasTalent(me, "唤骨仆从"))
    TalentSystem::TriggerTalent(me, self, this, "唤骨仆从", TalentEvent::Boxed(D));
  ApplyThorns(me, self, D);
  UpdatePlayerUI();
  EndShadowsOnHit();
  TalentSystem::TriggerOnDamageDealt(self, me, this, D);
  TalentSystem::TriggerOnLowHp(me, this, player->playerhp, player->playermaxhp);
  if (auto weakPoint = FindStatus(playerStatuses, "弱点")) {
    std::erase(playerStatuses, weakPoint);
    AddBattleInfo("你的弱点效果触发，状态消失！");
  }
  if (HasStatus(playerStatuses, "伤口") && D >= 1) {
    if (auto bleed = StatusManager::GetStatusCopy("流血")) {
      AddStatusToTarget(me, bleed);
      AddBattleInfo("伤口效果触发，你获得了流血！");
    }
  }
  battleTotalDmgTaken += static_cast<float>(D);
  UpdatePlayerUI();
  if (enduranceTriggered && D == 0)
    AddBattleInfo(enemy.EnemyName + " 造成了 " + std::to_string(lastEnduranceOriginalDamage) +
                  " 点伤害！被体力/精神力抵挡了！");
  else
    AddBattleInfo(enemy.EnemyName + " 造成了 " + std::to_string(D) + " 点伤害！");
  enduranceTriggered = false;
  lastEnduranceOriginalDamage = 0;

  if (auto curse = FindStatus(playerStatuses, "诅咒")) {
    std::erase(playerStatuses, curse);
    AddBattleInfo("受到伤害，诅咒转移给敌人！");
    if (auto held = FindStatus(enemyStatuses, "诅咒")) {
      held->RemainingTurns = -1;
      AddBattleInfo("敌人已拥有诅咒，效果刷新！");
    } else if (auto copy = StatusManager::GetStatusCopy("诅咒")) {
      AddStatusToTarget(self, copy);
    }
    refreshPlayerStatuses();
    UpdateStatusUI(enemyStatuses, enemyBuffText.get());
    UpdatePlayerUI();
    UpdateEnemyUI();
  }

  if (player->playerhp > 0) {
    co_await engine::WaitForSeconds{0.5};
    co_return;
  }
  if (CheckAndApplyMercy()) {
    AddBattleInfo("慈悲被动生效，保留1点生命脱离战斗");
    co_await engine::WaitForSeconds{1.0};
    isWaitingForAction = false;
    if (engine::SceneManager::LoadScene("SampleScene")) co_await engine::NextFrame{};
    co_return;
  }
  isBattleEnd = true;
  co_await engine::WaitForSeconds{0.5};
}

}  // namespace game
