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
    enemyAttackedThisTurn_ = true;
    const int d = std::max(1, engine::SatSub(engine::RoundToInt(static_cast<float>(enemy.EnemyAtk) * ratio),
                                             GetDefenseAfterStatus(player->playerdef, playerStatuses)));
    StrikePlayer(self, d, HitKind::Special,
                 [&](int dealt) {
                   if (dealt > 0) AddBattleInfo(line + "：造成 " + std::to_string(dealt) + " 点伤害！");
                 });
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
    // A stun takes one turn, the one it has just taken.
    RemoveAllStatuses(enemyStatuses, "眩晕");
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
      AddBattleInfo(enemy.EnemyName + " 陷入混乱，攻击了自己，造成 " + std::to_string(s) + " 点伤害！");
      HandleEnemyDeath();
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
        if (SkillEffectFactory::IsStrike(*skill)) enemyAttackedThisTurn_ = true;
        co_await SkillEffectFactory::Instance().ExecuteEffect(*skill, self, me, this);
      } else {
        AddBattleInfo("敌人资源不足，无法使用技能【" + skill->SkillName + "】，转而普通攻击！");
      }
    }
  }

  if (!attackNormally) {
    // After a skill.
    if (TalentSystem::HasTalent(me, "叶低语")) leafWhisperAttackedThisTurn.insert(&enemy);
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
  enemyAttackedThisTurn_ = true;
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
  // The blow meets every guard of the player on the one hit path.
  const int blow = std::max(1, engine::SatSub(attack, GetDefenseAfterStatus(player->playerdef, playerStatuses)));
  const HitResult hit = StrikePlayer(self, blow, HitKind::Attack, [&](int D) {
    if (enduranceTriggered && D == 0)
      AddBattleInfo(enemy.EnemyName + " 造成了 " + std::to_string(lastEnduranceOriginalDamage) +
                    " 点伤害！被体力/精神力抵挡了！");
    else if (D > 0)  // a hit blocked whole was told by its guard
      AddBattleInfo(enemy.EnemyName + " 造成了 " + std::to_string(D) + " 点伤害！");
  });
  enduranceTriggered = false;
  lastEnduranceOriginalDamage = 0;
  // The puppet theater stops the whole attack: no damage line, no talent events, no pause.
  if (!hit.landed) co_return;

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
