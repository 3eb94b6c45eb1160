/*
 * Applies the effects of the enemy's passives for the trigger a driver names. Each driver walks
 * the enemy's list and hands every entry to ApplyEnemyPassive, which reads the values for the
 * passive's level and picks the effect by PassiveID; the case then returns at once if the trigger
 * is not its own. Effects change the enemy's values, add statuses to it, or set battle fields such
 * as enemyDodgeAccum and playerConsumeMultiplier that outlast the call. Most log lines depend on
 * something having really changed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/core/Changes.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"

// The enemy's passives in battle: one dispatcher for one passive and one trigger, and the drivers
// that run it over the enemy's list at battle start, at each turn start, when a field has hurt the
// enemy and when the player has dodged one of its skills.

namespace game {

namespace {

int Round(float value) { return engine::RoundToInt(value); }

// A raise capped at the maximum that never lowers a value already above it.
int CappedRaise(int value, int amount, int maximum) {
  // With a maximum of 100, 90 raised by 20 gives 100, while 120 stays 120. The outer max also
  // makes a negative amount change nothing.
  return std::max(value, std::min(maximum, engine::SatAdd(value, amount)));
}

// The order of the arguments differs from Status::Bonus, which takes the healing right after
// evasion and the critical values last; keep the two lists matched when adding one.
std::shared_ptr<Status> Buff(const std::string& name, int turns, float atk, float def, float spd, float evasion = 0,
                             float crit = 0, float critDmg = 0, float healPerTurn = 0) {
  return std::make_shared<Status>(
      Status::Bonus(name, StatusType::Buff, turns, atk, def, spd, evasion, healPerTurn, 0, crit, critDmg));
}

// Gives the number without its sign, 0.15 as "15"; the messages add the percent sign themselves.
std::string Pct0(float fraction) { return engine::FormatF0(fraction * 100); }

}  // namespace

// A sealed passive, one without a config row, or a battle without an enemy does nothing. The
// trigger is compared as text, so a driver's string must match the one tested here exactly. args
// is read for "OnDamageTaken" alone.
void BattleManager::ApplyEnemyPassive(EnemyPassiveRuntime& passive, const std::string& triggerType,
                                      const std::vector<int>& args) {
  if (passive.IsSealed || !passive.Config) return;
  EnemyData* enemy = currentEnemy.get();
  if (!enemy) return;
  const PassiveConfigData& row = *passive.Config;
  // One index picks the entries of all three columns, so e, r and n belong to the same level.
  const int i = row.LevelIndex(passive.CurrentLevel);
  const float e = PassiveConfigData::EntryAt(row.PassiveEffectIncrease, i, 0.0f);
  const float r = PassiveConfigData::EntryAt(row.PassiveAttributeRecovery, i, 0.0f);
  const int n = PassiveConfigData::EntryAt(row.NumberPassiveEffects, i, 0);
  const std::string& name = passive.PassiveName;
  const Combatant self(enemy);
  const bool battleStart = triggerType == "BattleStart";
  const bool turnStart = triggerType == "TurnStart";

  switch (passive.PassiveID) {
    case 50001:
      if (!turnStart) return;
      {
        const int amount = Round(r * static_cast<float>(enemy->EnemyMaxMny));
        // Measures what was really gained, not what was offered: at 95 of 100 with a share of 0.1
        // the offer is 10 and the log says 5. At full nothing is logged.
        const int gained = ChangeIn(
            enemy->EnemyMny, [&] { enemy->EnemyMny = CappedRaise(enemy->EnemyMny, amount, enemy->EnemyMaxMny); });
        if (gained > 0) AddBattleInfo("敌人【" + name + "】回复了" + std::to_string(gained) + "点精神力！");
      }
      return;
    case 50006:
      if (turnStart) {
        // Grows at every turn start until a dodge sets it back: steps of 0.05 reach 0.15 after
        // three turns.
        enemyDodgeAccum += e;
        AddBattleInfo("敌人【" + name + "】闪避率增加" + engine::FormatF1(e * 100) + "%，当前累积" +
                      engine::FormatF1(enemyDodgeAccum * 100) + "%");
      } else if (triggerType == "OnDodge") {
        AddBattleInfo("敌人【" + name + "】闪避后重置闪避累积！");
        enemyDodgeAccum = 0;
      }
      return;
    case 50011:
      if (!battleStart) return;
      {
        const float f = 1 + e;
        enemy->EnemyAtk = Round(f * static_cast<float>(enemy->EnemyAtk));
        enemy->EnemyDef = Round(f * static_cast<float>(enemy->EnemyDef));
        enemy->EnemySpd = Round(f * static_cast<float>(enemy->EnemySpd));
        enemy->EnemyMaxHp = Round(f * static_cast<float>(enemy->EnemyMaxHp));
        // Has to follow the raise of the maximum, so that the enemy starts full at the new value:
        // 200 with e at 0.1 becomes 220 of 220.
        enemy->EnemyHp = enemy->EnemyMaxHp;
        auto anger = StatusManager::GetStatusCopy("愤怒");
        // The message names the anger just when the status was found and accepted; the raise of
        // the values stands either way.
        const bool angry = anger && AddStatusToTarget(self, anger);
        AddBattleInfo("敌人被动【" + name + "】全属性提升" + Pct0(e) + (angry ? "%，获得愤怒状态！" : "%！"));
      }
      return;
    case 50012:
      if (!battleStart) return;
      // Set, not multiplied, so running it again does not stack: 0.2 always gives 1.2.
      playerConsumeMultiplier = 1 + e;
      AddBattleInfo("敌人被动【" + name + "】你的技能消耗增加" + Pct0(e) + "%！");
      return;
    case 50014:
      if (triggerType != "OnDamageTaken" || args.empty()) return;
      {
        // The same amount goes to both pools, each with its own cap. Damage of 40 with e at 0.25
        // offers 10 to each; a negative result is held at 0.
        const int g = std::max(0, Round(e * static_cast<float>(args[0])));
        const int vit =
            ChangeIn(enemy->EnemyVit, [&] { enemy->EnemyVit = CappedRaise(enemy->EnemyVit, g, enemy->EnemyMaxVit); });
        const int mny =
            ChangeIn(enemy->EnemyMny, [&] { enemy->EnemyMny = CappedRaise(enemy->EnemyMny, g, enemy->EnemyMaxMny); });
        std::string gains;
        if (vit > 0) gains = std::to_string(vit) + "点体力";
        // The separator is added just when the first pool gained something too.
        if (mny > 0) gains += (gains.empty() ? "" : "、") + std::to_string(mny) + "点精神力";
        if (!gains.empty()) AddBattleInfo("敌人【" + name + "】回复了" + gains + "！");
      }
      return;
    case 50016:
      if (!turnStart) return;
      {
        int removed = 0;
        for (int k = 0; k < n; ++k) {
          // Collected anew in each pass, since the pass before took one status away. The loop ends
          // early when nothing removable is left, so removed can be less than n.
          std::vector<std::shared_ptr<Status>> removable;
          for (const auto& s : enemyStatuses)
            if (s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName))
              removable.push_back(s);
          if (removable.empty()) break;
          // Both ends of the range can be drawn, hence the minus 1. The reference points into
          // removable and not into enemyStatuses, so it stays valid while the erase below shifts
          // that list.
          const auto& gone =
              removable[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(removable.size()) - 1))];
          std::erase(enemyStatuses, gone);
          ++removed;
        }
        if (removed > 0) AddBattleInfo("敌人【" + name + "】清除了 " + std::to_string(removed) + " 个负面状态！");
      }
      return;
    case 50017:
      if (!turnStart) return;
      // Draws 0 to 3, four equal outcomes; 3 falls to the default case, which gives critical
      // chance and critical damage together.
      switch (engine::Random::Range(0, 3)) {
        case 0:
          if (AddStatusToTarget(self, Buff("攻击增强", 1, e, 0, 0)))
            AddBattleInfo("敌人【" + name + "】随机提升攻击增强 " + Pct0(e) + "%（持续1回合）");
          break;
        case 1:
          if (AddStatusToTarget(self, Buff("防御增强", 1, 0, e, 0)))
            AddBattleInfo("敌人【" + name + "】随机提升防御增强 " + Pct0(e) + "%（持续1回合）");
          break;
        case 2:
          if (AddStatusToTarget(self, Buff("速度增强", 1, 0, 0, e)))
            AddBattleInfo("敌人【" + name + "】随机提升速度增强 " + Pct0(e) + "%（持续1回合）");
          break;
        default: {
          const bool crit = AddStatusToTarget(self, Buff("暴击增强", 1, 0, 0, 0, 0, e));
          const bool critDamage = AddStatusToTarget(self, Buff("暴伤增强", 1, 0, 0, 0, 0, 0, e));
          // Each of the two statuses can be refused on its own, so the text is put together from
          // those that were accepted, and nothing is told when neither was.
          std::string told = crit ? "暴击率" + Pct0(e) + "%" : "";
          if (critDamage) told += (crit ? "、暴伤" : "暴伤") + Pct0(e) + "%";
          if (!told.empty()) AddBattleInfo("敌人【" + name + "】随机提升" + told + "（持续1回合）");
          break;
        }
      }
      return;
    case 50020:
      // An enemy with no maximum health has no share of it to fall below.
      if (!turnStart || enemyMercyTriggered || enemy->EnemyMaxHp <= 0) return;
      // Strictly below a tenth: 9 of 100 sets it off, 10 of 100 does not.
      if (static_cast<float>(enemy->EnemyHp) / static_cast<float>(enemy->EnemyMaxHp) < 0.1f) {
        const bool mercy = AddStatusToTarget(self, Buff("救恤", -1, 0, 0, 0, 0, 0, 0, e));
        // Set even when the status was refused, so the next turn starts do not try again.
        enemyMercyTriggered = true;
        if (mercy) AddBattleInfo("敌人【" + name + "】触发，每回合回复生命直至满血！");
      }
      return;
    case 50023:
      if (!turnStart) return;
      {
        const int amount = Round(r * static_cast<float>(enemy->EnemyMaxVit));
        const int gained = ChangeIn(
            enemy->EnemyVit, [&] { enemy->EnemyVit = CappedRaise(enemy->EnemyVit, amount, enemy->EnemyMaxVit); });
        if (gained > 0) AddBattleInfo("敌人【" + name + "】回复了" + std::to_string(gained) + "点体力！");
      }
      return;
    case 50024:
      if (!battleStart) return;
      enemy->EnemySpd = Round((1 + e) * static_cast<float>(enemy->EnemySpd));
      AddBattleInfo("敌人被动【" + name + "】速度提升" + Pct0(e) + "%！");
      return;
    case 50025:
      if (!battleStart) return;
      // The same e serves as evasion and as critical chance.
      if (AddStatusToTarget(self, Buff("幸运", -1, 0, 0, 0, e, e)))
        AddBattleInfo("敌人被动【" + name + "】闪避和暴击率提升" + Pct0(e) + "%！");
      return;
    case 50029:
      if (!battleStart) return;
      // Without such a status nothing happens and nothing is logged.
      if (auto curse = StatusManager::GetStatusCopy("诅咒")) {
        if (AddStatusToTarget(self, curse)) AddBattleInfo("敌人被动【" + name + "】自身获得了诅咒状态！");
      }
      return;
    case 50030:
      if (!battleStart) return;
      // Here e fills the speed and evasion places of Buff.
      if (AddStatusToTarget(self, Buff("风引", -1, 0, 0, e, e)))
        AddBattleInfo("敌人被动【" + name + "】闪避和速度提升" + Pct0(e) + "%！");
      return;
    default:
      // A passive with any other id has no effect here, and nothing reports it.
      return;
  }
}

namespace {

// Runs the dispatcher over the list by index (the list belongs to the enemy and is not held).
template <class F>
void ForEachEnemyPassive(std::vector<EnemyPassiveRuntime>* list, F&& apply) {
  if (!list) return;
  // The size is read again at each step, so the walk stays within the list if its length changes
  // between two entries.
  for (size_t k = 0; k < list->size(); ++k) apply((*list)[k]);
}

}  // namespace

// Meant to run once per battle, because the raises multiply the current values: a second run with
// e at 0.1 would take 100 to 110 and then to 121.
void BattleManager::ApplyEnemyPassivesOnBattleStart() {
  ForEachEnemyPassive(enemyPassives, [this](EnemyPassiveRuntime& p) { ApplyEnemyPassive(p, "BattleStart"); });
}

void BattleManager::ApplyEnemyPassivesOnTurnStart() {
  ForEachEnemyPassive(enemyPassives, [this](EnemyPassiveRuntime& p) { ApplyEnemyPassive(p, "TurnStart"); });
}

// The damage travels as args[0], of which passive 50014 gives back a share.
void BattleManager::ApplyEnemyPassiveOnDamageTaken(int damage) {
  ForEachEnemyPassive(enemyPassives,
                      [this, damage](EnemyPassiveRuntime& p) { ApplyEnemyPassive(p, "OnDamageTaken", {damage}); });
}

// Reaches passive 50006, which starts its dodge build-up over.
void BattleManager::ApplyEnemyPassiveOnDodge() {
  ForEachEnemyPassive(enemyPassives, [this](EnemyPassiveRuntime& p) { ApplyEnemyPassive(p, "OnDodge"); });
}

}  // namespace game
