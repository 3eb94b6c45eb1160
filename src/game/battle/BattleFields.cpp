#include <algorithm>
#include <memory>

#include "engine/Math.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/passive/PassiveManager.h"
#include "game/talent/TalentSystem.h"

// The battlefield slot: placing a skill field, its per-round upkeep and effect, ending the field
// in force together with the unique talent fields, and the field label.

namespace game {

bool BattleManager::TrySetPlayerField(const SkillData& skill, float value, int mnyCostPerTurn,
                                      const std::string& fieldType) {
  if (!player) return false;
  return TrySetFieldInternal(skill, Combatant(player), value, mnyCostPerTurn, fieldType);
}

bool BattleManager::TrySetEnemyField(const SkillData& skill, float value, int mnyCostPerTurn,
                                     const std::string& fieldType) {
  if (!currentEnemy) return false;
  return TrySetFieldInternal(skill, Combatant(currentEnemy.get()), value, mnyCostPerTurn, fieldType);
}

bool BattleManager::TrySetFieldInternal(const SkillData& skill, Combatant caster, float value, int mnyCostPerTurn,
                                        const std::string& fieldType) {
  if (!caster) return false;
  if (HasAnyUniqueField()) {
    AddBattleInfo("当前已有独特领域存在，无法释放技能领域！");
    return false;
  }
  if (currentField) {
    if (skill.Level < currentField->Level) {
      AddBattleInfo("领域等级不足，无法覆盖当前领域 [" + currentField->FieldName + "] Lv." +
                    std::to_string(currentField->Level));
      return false;
    }
    if (skill.Level == currentField->Level)
      AddBattleInfo("覆盖了当前领域 [" + currentField->FieldName + "]，同等级覆盖。");
    else
      AddBattleInfo("覆写了领域 [" + currentField->FieldName + "]，新领域 [" + skill.SkillName + "] 生效！");
  } else {
    AddBattleInfo("释放领域 [" + skill.SkillName + "]！");
  }

  auto field = std::make_unique<FieldInfo>();
  field->FieldName = skill.SkillName;
  field->Level = skill.Level;
  field->MnyCostPerTurn = mnyCostPerTurn;
  field->Value = value;
  field->FieldType = fieldType;
  currentField = std::move(field);
  currentFieldCaster = caster;
  return true;
}

void BattleManager::ProcessCurrentField() {
  if (!currentField) return;
  const std::string name = currentField->FieldName;
  const int cost = currentField->MnyCostPerTurn;
  const Combatant caster = currentFieldCaster;

  // A caster that has left the battle (an enemy replaced in its slot) keeps nothing going.
  const bool casterIsPlayer = caster.IsPlayer() && caster.player == player;
  const bool casterIsEnemy = caster.IsEnemy() && currentEnemy && caster.enemy == currentEnemy.get();
  if (!casterIsPlayer && !casterIsEnemy) {
    CancelCurrentField();
    return;
  }

  // 1. Upkeep.
  if (casterIsPlayer) {
    if (player->playermny < cost) {
      AddBattleInfo("精神力不足，领域 [" + name + "] 终止！");
      CancelCurrentField();
      return;
    }
    player->ModifyMny(-cost);
    if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent("ConsumeMny", cost);
  } else {
    if (caster.enemy->EnemyMny < cost) {
      AddBattleInfo("敌人精神力不足，领域 [" + name + "] 终止！");
      CancelCurrentField();
      return;
    }
    caster.enemy->EnemyMny -= cost;
  }

  // 2. The other side.
  const Combatant defender = casterIsPlayer ? Combatant(currentEnemy.get()) : Combatant(player);
  if (!defender) return;
  const float value = currentField->Value;
  const std::string type = currentField->FieldType;

  if (type == "Damage") {
    const int baseAtk = casterIsPlayer ? player->playeratk : caster.enemy->EnemyAtk;
    const int attack = engine::RoundToInt(static_cast<float>(baseAtk) * (1.0f + GetAttackBonus(StatusesOf(caster))));
    int damage = std::max(1, engine::RoundToInt(static_cast<float>(attack) * value));
    if (defender.IsEnemy()) {
      damage = TalentSystem::TriggerBeforeTakeDamage(defender, caster, this, damage, /*tick=*/true);
      EnemyData& enemy = *defender.enemy;
      enemy.EnemyHp = std::max(0, enemy.EnemyHp - damage);
      if (damage > 0) AddBattleInfo("领域 [" + name + "] 造成 " + std::to_string(damage) + " 点伤害！");
      // The death check before anything of the enemy's answers the round.
      HandleEnemyDeath();
      if (IsDeclaredDead(defender)) return;
      TalentSystem::CheckSeveredRegeneration(&enemy, this);
      ApplyEnemyPassiveOnDamageTaken(damage);
      HandleEnemyDeath();
    } else {
      damage = TickPlayer(damage, TickKind::Field, caster);
      if (damage > 0) AddBattleInfo("敌人的领域 [" + name + "] 造成 " + std::to_string(damage) + " 点伤害！");
    }
  } else if (type == "Slow") {
    // Put on before the round's status pass, the slow lasts two rounds so that it still stands for
    // this round's turn order and turns; the next round start renews or ends it.
    StatusList& defenderStatuses = StatusesOf(defender);
    const std::shared_ptr<Status> held = FindStatus(defenderStatuses, "减速");
    const int heldTurns = held ? held->RemainingTurns : 0;
    const float heldReduction = held ? held->SpeedReduction : 0.0f;
    // A stronger 减速 the defender already has (a 寒冰箭, say) slows it more than the field this round
    // and keeps its own end: the field neither renews nor lengthens it. Once it is due to run out at
    // this round's status pass, the field's own 减速 takes its place.
    const bool strongerStands = held && heldReduction > value && (heldTurns == -1 || heldTurns > 1);
    bool slowed = false;  // the field's own slow took hold this round
    if (!strongerStands) {
      auto slow = std::make_shared<Status>(Status::Reduction("减速", StatusType::Debuff, 0, value, 0, 0, 0));
      slow->RemainingTurns = 2;
      const bool accepted = AddStatusToTarget(defender, slow);
      // An enemy with 不可撼动 keeps its speed whatever it holds.
      slowed = accepted && value > 0 && !(defender.IsEnemy() && TalentSystem::HasTalent(defender, "不可撼动"));
      // Merged into the held one, which is weaker or ends now: a longer 减速 keeps its end, and the
      // strength is the field's.
      if (accepted && held && FindStatus(defenderStatuses, "减速") == held) {
        if (heldTurns == -1 || heldTurns > held->RemainingTurns) held->RemainingTurns = heldTurns;
        held->SpeedReduction = value;
      }
    }
    if (slowed)
      AddBattleInfo(std::string(casterIsPlayer ? "你的" : "敌人的") + "领域 [" + name + "] 降低了" +
                    (defender.IsPlayer() ? "你" : "敌人") + "的速度！");
  }
}

void BattleManager::CancelCurrentField() {
  if (currentField) {
    AddBattleInfo("领域 [" + currentField->FieldName + "] 已消失。");
    currentField.reset();
    currentFieldCaster = {};
  }
  if (isRainFieldActive) CancelRainField();
  if (isFlowerBurialActive) ResetFlowerBurial();
  if (isWebFieldActive) CancelWebField();
  if (isLifeTreeActive) CancelLifeTreeField();
  if (player && TalentSystem::IsArmyOfShadowActive(player)) {
    TalentSystem::CancelArmyOfShadow(player);
    AddBattleInfo("影之军势领域消散。");
  }
  if (player && TalentSystem::IsShadowDomainActive(player)) {
    TalentSystem::CancelShadowDomain(player);
    RemoveAllStatuses(playerStatuses, "影之领域·增益");
    AddBattleInfo("影之领域消散。");
  }
  if (BattleTalentHooks::IsMoonlightFieldActive(this)) TalentSystem::ClearMoonlightField(this);
}

bool BattleManager::HasAnyUniqueField() const {
  return isRainFieldActive || isFlowerBurialActive || isWebFieldActive || isLifeTreeActive ||
         (player && TalentSystem::IsArmyOfShadowActive(player)) ||
         (player && TalentSystem::IsShadowDomainActive(player)) || BattleTalentHooks::IsMoonlightFieldActive(this);
}

void BattleManager::UpdateFieldUI() {
  engine::Text* label = fieldNameText.get();
  if (!label) return;
  label->SetText(currentField ? "领域：" + currentField->FieldName : std::string("领域：无"));
}

}  // namespace game
