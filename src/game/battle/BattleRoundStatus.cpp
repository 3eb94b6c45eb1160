#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/core/Changes.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The two per-round passes over the status lists: at round start damage and healing over time,
// countdowns and drains; at round end the removal of spent statuses, armour-break decay, the fear
// and pollution conversions and the restore of the moment potion.

namespace game {

namespace {

bool Contains(const BattleManager::StatusList& list, const std::shared_ptr<Status>& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Takes one stack off; the status leaves the list when none is left.
void LoseStack(BattleManager::StatusList& list, const std::shared_ptr<Status>& s) {
  if (s->ReduceStack()) std::erase(list, s);
}

void Report(std::string_view name, const PassiveManager::EventValue& value) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(name, value);
}

}  // namespace

void BattleManager::ProcessStatusesAtStart() {
  // A side that falls to its round's ticks ends them: the other side's are not dealt.
  if (player) ProcessStatusEffect(playerStatuses, true);
  if (currentEnemy && !isBattleEnd) ProcessStatusEffect(enemyStatuses, false);
  if (!HasStatus(playerStatuses, "冰冻")) currentFreezeTurns = 0;
  if (!isBattleEnd) ApplyMiscItemStartEffects();
}

void BattleManager::ProcessStatusEffect(StatusList& statuses, bool isPlayer) {
  EnemyData* enemy = currentEnemy.get();
  if (isPlayer ? !player : !enemy) return;
  const Combatant holder = isPlayer ? Combatant(player) : Combatant(enemy);

  // Walk a snapshot from the last entry down: the steps below heal, hurt and add statuses, and the
  // handlers they reach may take entries off this very list. A status that has left the list is
  // not visited again, and one added during the walk waits for the next round.
  const StatusList snapshot = statuses;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const std::shared_ptr<Status>& s = *it;
    // A fall ends the walk: nothing more is dealt or told on either side.
    if (IsDeclaredDead(Combatant(player)) || IsDeclaredDead(Combatant(enemy))) return;
    if (!s || !Contains(statuses, s)) continue;
    const int maxHp = isPlayer ? player->playermaxhp : enemy->EnemyMaxHp;

    // 1. Damage over time.
    if (s->LifeReductionPerTurn > 0) {
      if (!isPlayer) {
        const std::string assimilated = BattleTalentHooks::GetAssimilationImmunity(enemy);
        if (!assimilated.empty() && assimilated == s->StatusName) {
          const int heal = engine::RoundToInt(0.05f * static_cast<float>(enemy->EnemyMaxHp));
          HealTarget(holder, heal, false, [&](int gained) {
            AddBattleInfo("【同化吸收】敌人免疫[" + s->StatusName + "]" +
                          (gained > 0 ? "，回复了" + std::to_string(gained) + "点生命！" : "！"));
          });
          LoseStack(statuses, s);
          continue;
        }
      }
      if (s->StatusName == "流血" && StatusFilter::IsImmuneToBleed(holder)) {
        AddBattleInfo("腐血免疫了流血的伤害！");
        LoseStack(statuses, s);
        continue;
      }
      int amount = engine::RoundToInt(s->LifeReductionPerTurn * static_cast<float>(maxHp));
      if (s->StatusName == "流血") amount *= s->Stacks;
      // Hunger only hurts, and only counts down, on the rounds its roll comes up.
      if (s->StatusName == "饥饿" && engine::Random::Value() > s->ProbabilityUnableAct) continue;

      if (isPlayer) {
        if (s->StatusName == "中毒" && TalentSystem::HasTalent(holder, "死木之躯")) {
          AddBattleInfo("死木之躯免疫了中毒伤害！");
          LoseStack(statuses, s);
          continue;
        }
        if (s->StatusName == "中毒")
          amount = engine::RoundToInt((1.0f - GetPassiveDamageReduction(50002)) * static_cast<float>(amount));
        else if (s->StatusName == "灼烧")
          amount = engine::RoundToInt((1.0f - GetPassiveDamageReduction(50003)) * static_cast<float>(amount));
        amount = TickPlayer(amount, TickKind::Status);
        if (amount > 0) AddBattleInfo("【" + s->StatusName + "】造成了 " + std::to_string(amount) + " 伤害！");
        const float share = engine::SafeRatio(static_cast<float>(amount), static_cast<float>(player->playermaxhp));
        if (s->StatusName == "中毒") Report("PoisonDmg", share);
        if (s->StatusName == "灼烧") Report("BurnDmg", share);
        if (s->StatusName == "冰冻") {
          ++currentFreezeTurns;
          Report("FreezeTurn", currentFreezeTurns);
        }
        // A tick that kills the player ends the battle here (TickPlayer declared the fall); the
        // battle end settles mercy, the split or the defeat.
        if (IsDeclaredDead(holder)) return;
        if (s->StatusName == "寄生" && currentEnemy) {
          HealTarget(Combatant(currentEnemy.get()), amount, false, [this](int gained) {
            if (gained > 0) AddBattleInfo("寄生效果：敌人恢复了 " + std::to_string(gained) + " 生命！");
          });
        }
      } else {
        if (s->StatusName == "中毒")
          amount = GetEnemyDamageReductionForType("毒", amount);
        else if (s->StatusName == "灼烧")
          amount = GetEnemyDamageReductionForType("火", amount);
        enemy->EnemyHp = std::max(0, enemy->EnemyHp - amount);
        if (amount > 0) AddBattleInfo("【" + s->StatusName + "】对敌人造成了 " + std::to_string(amount) + " 伤害！");
        // The death check before its low-health talents: a fallen enemy heals out of nothing.
        HandleEnemyDeath();
        if (IsDeclaredDead(holder)) return;
        TalentSystem::CheckSeveredRegeneration(enemy, this);
        TalentSystem::TriggerOnLowHp(holder, this, enemy->EnemyHp, enemy->EnemyMaxHp);
        HandleEnemyDeath();
        if (IsDeclaredDead(holder)) return;
        if (s->StatusName == "寄生" && player) {
          HealTarget(Combatant(player), amount, false, [this](int gained) {
            if (gained > 0) AddBattleInfo("寄生效果：你恢复了 " + std::to_string(gained) + " 生命！");
          });
        }
      }

      // Permanent damage statuses wear off one stack a round.
      static constexpr std::string_view kDecaying[] = {"中毒", "灼烧", "冰冻", "流血", "侵蚀"};
      if (s->RemainingTurns == -1 && s->Stacks > 0 &&
          std::find(std::begin(kDecaying), std::end(kDecaying), s->StatusName) != std::end(kDecaying))
        LoseStack(statuses, s);
    }

    // A handler reached by the damage may have taken this very status off: it is done then.
    if (!Contains(statuses, s)) continue;

    // 2. Healing over time.
    if (s->HealPerTurnRatio > 0) {
      // The line names the status that heals, on either side.
      const std::string name = s->StatusName;
      HealTarget(holder, engine::RoundToInt(s->HealPerTurnRatio * static_cast<float>(maxHp)), false,
                 [&](int gained) {
                   if (gained > 0)
                     AddBattleInfo("【" + name + "】" + (isPlayer ? "" : "敌人") + "恢复了 " + std::to_string(gained) +
                                   " 点生命！");
                 });
      if (!Contains(statuses, s)) continue;
      // 救恤 heals its holder until full health, on either side.
      if (isPlayer && s->StatusName == "救恤" && player->playerhp >= player->playermaxhp) {
        std::erase(statuses, s);
        AddBattleInfo("救恤：生命已回满，状态解除。");
        continue;
      }
      if (!isPlayer && s->StatusName == "救恤" && enemy->EnemyHp >= enemy->EnemyMaxHp) {
        std::erase(statuses, s);
        AddBattleInfo("救恤：敌人【" + enemy->EnemyName + "】生命已回满，状态解除。");
        continue;
      }
      if (!isPlayer && s->StatusName == "睡眠" && enemy->EnemyHp >= enemy->EnemyMaxHp) {
        std::erase(statuses, s);
        AddBattleInfo("敌人【" + enemy->EnemyName + "】生命回满，从睡眠中醒来！");
        continue;
      }
    }

    // 3. Countdown; a bind on the enemy hands back what it took while it is still on the list.
    if (s->RemainingTurns > 0) {
      if (s->RemainingTurns == 1 && !isPlayer && s->StatusName == "朽木之缚")
        BattleTalentHooks::OnRottenBindRemoved(enemy, this);
      if (s->ReduceTurn()) std::erase(statuses, s);
    }

    // 4. The curse drains mental power, also on the round it runs out.
    if (s->StatusName == "诅咒" && s->StateReductionValue > 0) {
      const int drain = engine::RoundToInt(s->StateReductionValue * static_cast<float>(s->Stacks));
      if (isPlayer) {
        const int lost = -ChangeIn(player->playermny, [&] { player->ModifyMny(-drain); });
        if (lost > 0) AddBattleInfo("【" + s->StatusName + "】减少了 " + std::to_string(lost) + " 点精神力！");
      } else {
        const int lost = -ChangeIn(enemy->EnemyMny, [&] { enemy->EnemyMny = std::max(0, enemy->EnemyMny - drain); });
        if (lost > 0) AddBattleInfo("【" + s->StatusName + "】减少了敌人 " + std::to_string(lost) + " 点精神力！");
      }
    }

    // 5. The rotten-wood bind's own tick.
    if (!isPlayer && s->StatusName == "朽木之缚") BattleTalentHooks::ProcessRottenBindDamage(enemy, this);
  }
}

void BattleManager::ProcessStatusesAtEnd() {
  EnemyData* enemy = currentEnemy.get();
  auto spent = [](const std::shared_ptr<Status>& s) { return s && s->RemainingTurns == 0; };

  // 1-2. Spent statuses leave; a spent bind first hands back what it took.
  std::erase_if(playerStatuses, spent);
  if (enemy) {
    const StatusList snapshot = enemyStatuses;
    for (const auto& s : snapshot)
      if (spent(s) && s->StatusName == "朽木之缚") BattleTalentHooks::OnRottenBindRemoved(enemy, this);
  }
  std::erase_if(enemyStatuses, spent);

  // 3. Armour break wears off one stack at the end of every second round.
  if (currentRound % 2 == 0) {
    auto decay = [this](StatusList& list, const std::string& prefix) {
      const StatusList snapshot = list;
      for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const auto& s = *it;
        if (!s || s->StatusName != "碎甲" || !Contains(list, s)) continue;
        if (s->ReduceStack())
          std::erase(list, s);
        else
          AddBattleInfo(prefix + "碎甲层数减1，剩余 " + std::to_string(s->Stacks) + " 层");
      }
    };
    decay(playerStatuses, "");
    decay(enemyStatuses, "敌人");
  }

  // 4-5. Fear held for a third round end deepens; six stacks of pollution turn to confusion. One
  // conversion per side and round; a missing catalogue entry leaves the status as it is.
  auto convert = [this](StatusList& list, Combatant side, const std::string& from, const std::string& to,
                        const std::string& line, bool countFear) {
    if (!side) return;
    const StatusList snapshot = list;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      const auto& s = *it;
      if (!s || s->StatusName != from || !Contains(list, s)) continue;
      if (countFear) ++s->FearStacks;
      const bool due = countFear ? s->FearStacks > 2 : s->Stacks > 5;
      if (!due) continue;
      std::shared_ptr<Status> replacement = StatusManager::GetStatusCopy(to);
      if (!replacement) continue;
      std::erase(list, s);
      if (AddStatusToTarget(side, replacement)) AddBattleInfo(line);
      return;
    }
  };
  convert(playerStatuses, Combatant(player), "恐惧", "深度恐惧", "恐惧累积，转化为深度恐惧！", true);
  convert(enemyStatuses, Combatant(enemy), "恐惧", "深度恐惧", "敌人恐惧累积，转化为深度恐惧！", true);
  convert(playerStatuses, Combatant(player), "污染", "混乱", "污染达到6层，转化为混乱！", false);
  convert(enemyStatuses, Combatant(enemy), "污染", "混乱", "敌人的污染达到6层，转化为混乱！", false);

  // 6. The moment potion puts health, stamina and mental power back as they were three rounds ago.
  if (momentRemainingTurns > 0) {
    --momentRemainingTurns;
    if (momentRemainingTurns == 0 && cachedHpForMoment != -1 && player) {
      player->SetHp(cachedHpForMoment);
      player->SetVit(cachedVitForMoment);
      player->SetMny(cachedMnyForMoment);
      AddBattleInfo("刹那风华效果触发：生命、体力、精神力恢复至3回合前的状态！");
      cachedHpForMoment = -1;
    }
  }
}

float BattleManager::GetPassiveDamageReduction(int passiveID) const {
  if (!playerPassives) return 0;
  const PlayerPassiveData* owned = nullptr;
  for (const auto& p : *playerPassives)
    if (p.PassiveID == passiveID) owned = &p;
  PassiveManager* passives = PassiveManager::Instance();
  const PassiveConfigData* config = owned && passives ? passives->GetPassiveConfig(passiveID) : nullptr;
  if (!config) return 0;
  return PassiveConfigData::EntryAt(config->PassivelyReduceDamage, config->LevelIndex(owned->CurrentLevel), 0.0f);
}

int BattleManager::GetEnemyDamageReductionForType(const std::string& damageType, int originalDamage) const {
  const int counted = damageType == "毒" ? 50002 : damageType == "火" ? 50003 : 0;
  float reduction = 0;
  if (counted && enemyPassives) {
    for (size_t i = 0; i < enemyPassives->size(); ++i) {
      const EnemyPassiveRuntime& passive = (*enemyPassives)[i];
      const bool sealed =
          passive.IsSealed || std::find(sealedEnemyPassiveIndices.begin(), sealedEnemyPassiveIndices.end(),
                                        static_cast<int>(i)) != sealedEnemyPassiveIndices.end();
      if (passive.PassiveID != counted || sealed || !passive.Config) continue;
      reduction += PassiveConfigData::EntryAt(passive.Config->PassivelyReduceDamage,
                                              passive.Config->LevelIndex(passive.CurrentLevel), 0.0f);
    }
  }
  return engine::RoundToInt((1.0f - reduction) * static_cast<float>(originalDamage));
}

}  // namespace game
