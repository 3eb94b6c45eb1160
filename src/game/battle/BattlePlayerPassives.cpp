/*
 * Walks the player's owned passives at fixed moments of a battle and turns each known id into
 * statuses, resource changes or a changed damage figure. The walks go over a snapshot of ids and
 * levels, take their numbers from LevelValues and pass over an id without a config row. The mercy
 * save works on the owned entry itself, because its count of remaining uses is kept there.
 * Statuses are added through AddStatusToTarget, and where a battle line tells of one, its result
 * decides what is told. The turn-start step also keeps the low-resource streaks, and its numbered
 * stages run in order, so later ones see what earlier ones changed.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/core/Changes.h"
#include "game/core/sceneont.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillManager.h"
#include "game/skill/StatusFilter.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"

// The player's passives in battle (battle start, the turn-start step, before damage, after a hit,
// victory, the mercy save and the dodge) and the rest of the per-round bookkeeping that runs at the
// turn start.

namespace game {

namespace {

// Turns a fraction into whole per cent for the battle lines, without the sign: 0.15 gives 15.
std::string Pct0(float fraction) { return engine::FormatF0(fraction * 100); }

// The values of one owned passive at its level; `valid` is false when the table has no row for it.
struct PassiveLevel {
  bool valid = false;
  float e = 0;  // PassiveEffectIncrease
  float r = 0;  // PassiveAttributeRecovery
  float p = 0;  // ProbabilityPassiveEffect
  int n = 0;    // NumberPassiveEffects
  float reduceDamage = 0;
};

// A missing manager or row gives a result with `valid` false and zeros, so callers test `valid`
// before acting. One level index reads every column, which keeps the values of one result on the
// same level.
PassiveLevel LevelValues(int passiveID, int level) {
  PassiveLevel out;
  PassiveManager* manager = PassiveManager::Instance();
  const PassiveConfigData* row = manager ? manager->GetPassiveConfig(passiveID) : nullptr;
  if (!row) return out;
  // A level above the highest reads the last entry; a level below 1 reads the first.
  const int i = row->LevelIndex(level);
  out.valid = true;
  out.e = PassiveConfigData::EntryAt(row->PassiveEffectIncrease, i, 0.0f);
  out.r = PassiveConfigData::EntryAt(row->PassiveAttributeRecovery, i, 0.0f);
  out.p = PassiveConfigData::EntryAt(row->ProbabilityPassiveEffect, i, 0.0f);
  out.n = PassiveConfigData::EntryAt(row->NumberPassiveEffects, i, 0);
  out.reduceDamage = PassiveConfigData::EntryAt(row->PassivelyReduceDamage, i, 0.0f);
  return out;
}

int Round(float value) { return engine::RoundToInt(value); }

// The bonuses are positional and the order differs from Status::Bonus: here healPerTurn comes
// last, there it stands right after evasion, before crit and critDmg. A new parameter has to be
// placed in both orders.
std::shared_ptr<Status> Buff(const std::string& name, int turns, float atk, float def, float spd, float evasion = 0,
                             float crit = 0, float critDmg = 0, float healPerTurn = 0) {
  return std::make_shared<Status>(
      Status::Bonus(name, StatusType::Buff, turns, atk, def, spd, evasion, healPerTurn, 0, crit, critDmg));
}

// Without a PassiveManager the event is dropped silently, so callers need no check of their own.
void Report(std::string_view name, const PassiveManager::EventValue& value) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(name, value);
}

// The ids and levels of the owned passives, taken before any of them acts: a report during the
// battle can grow the passive list.
std::vector<std::pair<int, int>> Snapshot(const std::vector<PlayerPassiveData>* list) {
  std::vector<std::pair<int, int>> out;
  // A null list counts as no passives, so the walks below need no null check.
  if (!list) return out;
  out.reserve(list->size());
  for (const PlayerPassiveData& p : *list) out.emplace_back(p.PassiveID, p.CurrentLevel);
  return out;
}

}  // namespace

// --- Battle start ---

void BattleManager::ApplyBattleStartPassives() {
  if (!player) return;
  EnemyData* enemy = currentEnemy.get();
  // Passives act in list order, and later ones see the effects of earlier ones: modesty placed
  // after wrath compares the health that wrath has already raised.
  for (auto [id, level] : Snapshot(playerPassives)) {
    const PassiveLevel v = LevelValues(id, level);
    if (!v.valid) continue;
    switch (id) {
      case 50010: {  // seal enemy passives
        if (!enemyPassives) break;
        // Positions of the passives that are still unsealed. Each pick is taken out of this list,
        // so none is sealed twice, and the loop ends early when v.n is larger than the list. With
        // positions 0, 1 and 3 open, pick 2 seals passive 3 and leaves 0 and 1.
        std::vector<int> open;
        for (size_t k = 0; k < enemyPassives->size(); ++k)
          if (!(*enemyPassives)[k].IsSealed) open.push_back(static_cast<int>(k));
        for (int sealed = 0; sealed < v.n && !open.empty(); ++sealed) {
          const int pick = engine::Random::Range(0, static_cast<int>(open.size()) - 1);
          const int index = open[static_cast<size_t>(pick)];
          open.erase(open.begin() + pick);
          EnemyPassiveRuntime& target = (*enemyPassives)[static_cast<size_t>(index)];
          target.IsSealed = true;
          // Positions are recorded, not names, so they hold only while enemyPassives keeps its
          // order.
          sealedEnemyPassiveIndices.push_back(index);
          AddBattleInfo("嫉妒被动：封印了敌人的被动【" + target.PassiveName + "】");
        }
        break;
      }
      case 50011: {  // wrath
        const bool raised = AddStatusToTarget(Combatant(player), Buff("暴怒加成", -1, v.e, v.e, v.e));
        // Straight into the record and past the maximum, but never more than one battle's gain past
        // it: what is left over from the last battle is topped up, not piled on.
        const int gain = Round(v.e * static_cast<float>(player->playermaxhp));
        const int ceiling = engine::SatAdd(player->playermaxhp, std::max(gain, 0));
        const int before = player->playerhp;
        if (before < ceiling) player->playerhp = std::min(engine::SatAdd(before, gain), ceiling);
        const int added = player->playerhp - before;
        auto anger = StatusManager::GetStatusCopy("愤怒");
        // Without a status of this name there is nothing to add, and the line below leaves that
        // part out.
        const bool angry = anger && AddStatusToTarget(Combatant(player), anger);
        // Only the parts that landed are told; the health is the player's own.
        AddBattleInfo("暴怒：" + (raised ? "全属性+" + engine::FormatF0(v.e * 100) + "%，" : std::string()) +
                      "生命临时增加" + std::to_string(added) + "点" + (angry ? "，获得愤怒状态" : ""));
        break;
      }
      case 50019: {  // modesty
        // Compares points of health, not shares of the maximum, and acts only when the player has
        // more: 900 against 600 drops the player to 600 and grants the buff, while equal health
        // does nothing.
        if (!enemy || enemy->EnemyHp >= player->playerhp) break;
        player->SetHp(enemy->EnemyHp);
        const bool raised = AddStatusToTarget(Combatant(player), Buff("谦让", -1, v.e, v.e, v.e));
        AddBattleInfo("谦让：生命降至" + std::to_string(player->playerhp) +
                      (raised ? "，攻/防/速+" + engine::FormatF0(v.e * 100) + "%" : std::string()));
        break;
      }
      case 50024:
        AddStatusToTarget(Combatant(player), Buff("轻盈", -1, 0, 0, v.e));
        break;
      case 50025:
        // The two values land on evasion and crit chance; the three zeros before them are attack,
        // defence and speed.
        AddStatusToTarget(Combatant(player), Buff("幸运", -1, 0, 0, 0, v.e, v.e));
        break;
      case 50028: {  // calamity on the enemy
        if (!enemy) break;
        static constexpr std::array<const char*, 4> kCalamities = {"灾祸", "灾难", "灾劫", "灾熵"};
        // The range has to match the array: four names, indices 0 to 3.
        const std::string name = kCalamities[static_cast<size_t>(engine::Random::Range(0, 3))];
        if (auto copy = StatusManager::GetStatusCopy(name)) {
          if (AddStatusToTarget(Combatant(enemy), copy)) AddBattleInfo("灾厄：敌人获得 " + name);
        }
        break;
      }
      case 50029:
        if (auto curse = StatusManager::GetStatusCopy("诅咒")) {
          if (AddStatusToTarget(Combatant(player), curse)) AddBattleInfo("诅咒：自身获得诅咒状态");
        }
        break;
      case 50030:
        // Here the two values land on speed and evasion.
        AddStatusToTarget(Combatant(player), Buff("风引", -1, 0, 0, v.e, v.e));
        break;
      default:
        break;
    }
  }
}

// --- The turn-start step ---

void BattleManager::ApplyTurnStartPassives() {
  // Only the flag reset works without a player; the steps after the passives return early. The
  // enemy may be missing throughout, so each use of it is guarded.
  EnemyData* enemy = currentEnemy.get();

  // 1. The per-round flags.
  if (enemy) enemy->hasRegeneratedThisTurn = false;
  for (const auto& s : playerStatuses)
    if (s) s->HasAssistedAttack = false;
  for (const auto& s : enemyStatuses)
    if (s) s->HasAssistedAttack = false;

  // 2. The turn-start passives.
  if (player) {
    for (auto [id, level] : Snapshot(playerPassives)) {
      const PassiveLevel v = LevelValues(id, level);
      if (!v.valid) continue;
      switch (id) {
        case 50001:
          // The recovery is a share of the maximum, not of what is left: 0.05 of a maximum of 200
          // asks for 10.
          player->ModifyMny(Round(v.r * static_cast<float>(player->playermaxmny)));
          break;
        case 50006: {
          // The bonus grows on the one status already held instead of adding a second. With v.e of
          // 0.03 the evasion bonus goes 0.03, 0.06, 0.09 over three turns, until RemoveDodgeBuff
          // takes the status away and the count starts again.
          if (auto held = FindStatus(playerStatuses, "虚实闪避"))
            held->EvasionBonus += v.e;
          else
            AddStatusToTarget(Combatant(player), Buff("虚实闪避", -1, 0, 0, 0, v.e));
          // Looked up afresh because the add above may have been refused; then there is no total
          // to tell.
          auto held = FindStatus(playerStatuses, "虚实闪避");
          if (held && v.e > 0) {
            AddBattleInfo("虚实：闪避率增加" + engine::FormatF1(v.e * 100) + "%，当前累积" +
                          engine::FormatF1(held->EvasionBonus * 100) + "%");
          }
          break;
        }
        case 50007:
        case 50008: {
          const char* name = id == 50007 ? "祝福" : "呓语";
          if (auto copy = StatusManager::GetStatusCopy(name)) {
            // The stack count is set before the status is added, since it is this copy that is
            // handed over. A count of 0 adds nothing.
            copy->Stacks = v.n;
            if (v.n > 0 && AddStatusToTarget(Combatant(player), copy)) {
              // The total is read back from the held status, so the line shows stacks from earlier
              // turns as well as this turn's gain.
              auto held = FindStatus(playerStatuses, name);
              AddBattleInfo(std::string(name) + "：获得" + std::to_string(v.n) + "层[" + name + "]" +
                            (held ? "，共" + std::to_string(held->Stacks) + "层" : std::string()) + "！");
            }
          }
          break;
        }
        case 50012:
          if (enemy) {
            // The drain is a share of the enemy's maximum and stops at 0: with a maximum of 300
            // and v.e of 0.1 it takes 30, and an enemy with 20 left ends at 0.
            enemy->EnemyVit = std::max(0, enemy->EnemyVit - Round(v.e * static_cast<float>(enemy->EnemyMaxVit)));
            enemy->EnemyMny = std::max(0, enemy->EnemyMny - Round(v.e * static_cast<float>(enemy->EnemyMaxMny)));
          }
          break;
        case 50016: {
          int removed = 0;
          for (int k = 0; k < v.n; ++k) {
            // Rebuilt on every pass, because the pass before has erased one entry. Debuffs that
            // StatusFilter calls unremovable never enter the draw, and the loop stops as soon as
            // nothing is left to draw from.
            std::vector<std::shared_ptr<Status>> removable;
            for (const auto& s : playerStatuses)
              if (s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName))
                removable.push_back(s);
            if (removable.empty()) break;
            const auto& gone =
                removable[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(removable.size()) - 1))];
            // Compares pointers, so a different status with the same name stays. `gone` refers
            // into `removable`, not into the list being erased from, and so stays valid during the
            // erase.
            std::erase(playerStatuses, gone);
            ++removed;
          }
          if (removed > 0) {
            // One report for the whole turn, carrying the number removed; a turn that removed
            // nothing reports nothing.
            Report("ClearDebuff", removed);
            AddBattleInfo("纯洁被动清除了 " + std::to_string(removed) + " 个负面状态！");
          }
          break;
        }
        case 50017:
          // One of four outcomes per turn: attack, defence, speed, or the crit pair, which takes
          // the remaining value 3.
          switch (engine::Random::Range(0, 3)) {
            case 0:
              if (AddStatusToTarget(Combatant(player), Buff("攻击增强", 1, v.e, 0, 0)))
                AddBattleInfo("傲慢：攻击提升" + Pct0(v.e) + "%（持续1回合）");
              break;
            case 1:
              if (AddStatusToTarget(Combatant(player), Buff("防御增强", 1, 0, v.e, 0)))
                AddBattleInfo("傲慢：防御提升" + Pct0(v.e) + "%（持续1回合）");
              break;
            case 2:
              if (AddStatusToTarget(Combatant(player), Buff("速度增强", 1, 0, 0, v.e)))
                AddBattleInfo("傲慢：速度提升" + Pct0(v.e) + "%（持续1回合）");
              break;
            default: {
              const bool crit = AddStatusToTarget(Combatant(player), Buff("暴击增强", 1, 0, 0, 0, 0, v.e));
              const bool critDamage = AddStatusToTarget(Combatant(player), Buff("暴伤增强", 1, 0, 0, 0, 0, 0, v.e));
              // The two crit buffs are added separately and either can be refused, so the line
              // names just those that landed. The last choice also covers neither landing, but
              // then no line is told.
              const char* what = crit && critDamage ? "暴击率、暴伤" : crit ? "暴击率" : "暴伤";
              if (crit || critDamage)
                AddBattleInfo(std::string("傲慢：") + what + "提升" + Pct0(v.e) + "%（持续1回合）");
              break;
            }
          }
          break;
        case 50020:
          // The limit is strict: with a maximum of 1000 it triggers at 99 health and not at 100.
          if (!mercyTriggered &&
              static_cast<float>(player->playerhp) < 0.1f * static_cast<float>(player->playermaxhp) &&
              !HasStatus(playerStatuses, "救恤")) {
            const bool mercy = AddStatusToTarget(Combatant(player), Buff("救恤", -1, 0, 0, 0, 0, 0, 0, v.e));
            // Set whether or not the status landed, so a refused attempt is not repeated while the
            // flag stands.
            mercyTriggered = true;
            if (mercy) AddBattleInfo("救恤触发，每回合回复生命");
          }
          break;
        case 50023:
          player->ModifyVit(Round(v.r * static_cast<float>(player->playermaxvit)));
          break;
        default:
          break;
      }
    }
  }
  // Everything below reads the player's record.
  if (!player) return;

  // 3. Low resources.
  if (static_cast<float>(player->playermny) < 0.05f * static_cast<float>(player->playermaxmny)) {
    // Counts turns in a row and reports the length of the streak each time; a turn at or above the
    // limit sets it back to 0. With a maximum of 200, 9 counts as low and 10 does not. The
    // passives have already acted, so mental power restored above can end the streak.
    ++currentLowMnyTurns;
    Report("LowMnyTurn", currentLowMnyTurns);
  } else {
    currentLowMnyTurns = 0;
  }
  if (static_cast<float>(player->playerhp) < 0.05f * static_cast<float>(player->playermaxhp)) {
    ++currentLowHpTurns;
    Report("LowHpTurn", currentLowHpTurns);
  } else {
    currentLowHpTurns = 0;
  }

  // 4. The crazy state of both sides.
  BattleTalentHooks::UpdateCrazyState(Combatant(player), this);
  if (enemy) BattleTalentHooks::UpdateCrazyState(Combatant(enemy), this);

  // 5. Photosynthesis, in daylight only.
  sceneont* clock = sceneont::Existing();
  // Both end hours count, so the whole of hour 18 is still daylight. Without a clock the step is
  // skipped.
  if (clock && clock->Hour >= 6 && clock->Hour <= 18) {
    if (TalentSystem::HasTalent(Combatant(player), "光合作用")) {
      // One per cent of each maximum, rounded: 120 gives 1, while 40 gives 0.
      const int hp = Round(0.01f * static_cast<float>(player->playermaxhp));
      const int vit = Round(0.01f * static_cast<float>(player->playermaxvit));
      const int mny = Round(0.01f * static_cast<float>(player->playermaxmny));
      // Stamina and mental power first, so that the one line is told as the heal lands.
      const int gainedVit = ChangeIn(player->playervit, [&] { player->ModifyVit(vit); });
      const int gainedMny = ChangeIn(player->playermny, [&] { player->ModifyMny(mny); });
      // The line is put together inside the callback because the health gained is known only
      // there. An empty text means that there is nothing to tell.
      HealTarget(Combatant(player), hp, false, [&](int gainedHp) {
        const std::string gains = GainsText(gainedHp, gainedVit, gainedMny);
        if (!gains.empty()) AddBattleInfo("光合作用：回复" + gains + "！");
      });
    }
    if (enemy && TalentSystem::HasTalent(Combatant(enemy), "光合作用")) {
      const int hp = Round(0.01f * static_cast<float>(enemy->EnemyMaxHp));
      const int vit = Round(0.01f * static_cast<float>(enemy->EnemyMaxVit));
      const int mny = Round(0.01f * static_cast<float>(enemy->EnemyMaxMny));
      // A raise never passes the maximum and never lowers a value already above it.
      const int gainedVit = ChangeIn(enemy->EnemyVit, [&] {
        // With a maximum of 500 the raise is 5: a value of 498 goes to 500, and a value of 520
        // stays at 520 because the outer max keeps it.
        enemy->EnemyVit = std::max(enemy->EnemyVit, std::min(enemy->EnemyMaxVit, engine::SatAdd(enemy->EnemyVit, vit)));
      });
      const int gainedMny = ChangeIn(enemy->EnemyMny, [&] {
        enemy->EnemyMny = std::max(enemy->EnemyMny, std::min(enemy->EnemyMaxMny, engine::SatAdd(enemy->EnemyMny, mny)));
      });
      HealTarget(Combatant(enemy), hp, false, [&](int gainedHp) {
        const std::string gains = GainsText(gainedHp, gainedVit, gainedMny);
        if (!gains.empty()) AddBattleInfo("敌人光合作用：回复" + gains + "！");
      });
    }
  }

  // 6. Fallen leaves.
  if (TalentSystem::HasTalent(Combatant(player), "落叶之遗"))
    BattleTalentHooks::OnTurnStartFallenLeaves(Combatant(player), this);

  // 7. The turn-start talents run in their holder's own turn (PlayerTurn, EnemyTurn), once each.

  // 8. Moulting.
  TalentSystem::TriggerTalent(Combatant(player), Combatant(), this, "蜕皮清创");
  if (enemy) TalentSystem::TriggerTalent(Combatant(enemy), Combatant(), this, "蜕皮清创");

  // 9. Puppet repair; 10. the items' turn effects.
  ProcessPuppetRepair();
  ApplyMiscItemTurnEffects();
}

// --- Before damage to the player ---

int BattleManager::ApplyDefensivePassives(int incomingDamage) {
  // `d` is the running figure that is returned; the player's health is not touched here, only
  // stamina and mental power.
  if (!player) return incomingDamage;
  int d = incomingDamage;
  for (auto [id, level] : Snapshot(playerPassives)) {
    const PassiveLevel v = LevelValues(id, level);
    if (!v.valid) continue;
    if (id == 50014 && incomingDamage > 0) {
      // Based on the incoming damage, not on `d`, so endurance does not shrink it: 0.1 of 250
      // gives 25 to each resource. Standing before endurance in the list, this gain can help to
      // pay for it.
      const int gain = Round(v.e * static_cast<float>(incomingDamage));
      player->ModifyVit(gain);
      player->ModifyMny(gain);
    } else if (id == 50018 && player->playerhp > 0 && d >= player->playerhp) {
      // Endurance: pay what the hit goes past the last point of health with mental power first,
      // then stamina, and keep exactly 1 health. A player already at 0 has nothing to keep.
      const long long need = static_cast<long long>(d) - player->playerhp + 1;
      // All or nothing: if both pools together fall short, nothing is paid and the hit keeps its
      // full size. With 50 health and a hit of 80 the need is 31; mental power 20 and stamina 15
      // cover it, paying 20 and 11, and the hit becomes 49. The sum is made in long long so that
      // two large pools cannot overflow.
      if (static_cast<long long>(player->playervit) + player->playermny < need) continue;
      const int fromMny = static_cast<int>(std::min<long long>(need, player->playermny));
      player->ModifyMny(-fromMny);
      player->ModifyVit(-static_cast<int>(need - fromMny));
      // Kept before `d` is lowered, as the size of the hit is lost after that.
      lastEnduranceOriginalDamage = d;
      enduranceTriggered = true;
      d = player->playerhp - 1;
    }
  }
  return d;
}

// --- After a hit of the player's skill ---

void BattleManager::OnDealDamage(int) {
  EnemyData* enemy = currentEnemy.get();
  if (!enemy) return;
  for (auto [id, level] : Snapshot(playerPassives)) {
    // Both passives roll on their own, so a single hit can inflict both statuses. The size of the
    // hit plays no part in the chance.
    if (id != 50015 && id != 50026) continue;
    const PassiveLevel v = LevelValues(id, level);
    // A roll strictly below the probability succeeds, so a p of 0.3 works on about three hits in
    // ten.
    if (!v.valid || !(engine::Random::Value() < v.p)) continue;
    auto copy = StatusManager::GetStatusCopy(id == 50015 ? "混乱" : "畏惧");
    if (!copy) continue;
    if (AddStatusToTarget(Combatant(enemy), copy))
      AddBattleInfo(id == 50015 ? "色欲被动：敌人混乱" : "威慑被动：敌人畏惧");
  }
}

// --- Victory ---

void BattleManager::ApplyVictoryPassives(int baseExp, int baseSkillPoint) {
  if (!player) return;
  EnemyData* enemy = currentEnemy.get();
  for (auto [id, level] : Snapshot(playerPassives)) {
    const PassiveLevel v = LevelValues(id, level);
    if (!v.valid) continue;
    if (id == 50009) {
      // A share of the base values passed in: 0.15 of 200 base experience adds 30.
      player->ModifyExp(Round(v.e * static_cast<float>(baseExp)));
      // Without a SkillManager the skill points are dropped, but the experience has already been
      // given.
      if (SkillManager* skills = SkillManager::Existing())
        skills->AddSkillPoints(Round(v.e * static_cast<float>(baseSkillPoint)));
    } else if (id == 50013 && enemy) {
      // Each gain is a share of the beaten enemy's own stat, so currentEnemy must still be set at
      // this point; 0.01 of an attack of 300 gives 3.
      player->GainAtk(Round(v.e * static_cast<float>(enemy->EnemyAtk)));
      player->GainDef(Round(v.e * static_cast<float>(enemy->EnemyDef)));
      player->GainSpd(Round(v.e * static_cast<float>(enemy->EnemySpd)));
      player->GainMaxHp(Round(v.e * static_cast<float>(enemy->EnemyMaxHp)));
    }
  }
}

// --- The mercy save ---

bool BattleManager::CheckAndApplyMercy() {
  if (!player || !playerPassives) return false;
  // Searches the live list instead of a snapshot, because the remaining uses and the effect text
  // are written back to the entry.
  auto it = std::find_if(playerPassives->begin(), playerPassives->end(),
                         [](const PlayerPassiveData& p) { return p.PassiveID == 50022; });
  if (it == playerPassives->end()) return false;
  const PassiveLevel v = LevelValues(it->PassiveID, it->CurrentLevel);
  if (!v.valid) return false;
  // -1 marks a count not yet filled in; the first call takes it from the level's number. With v.n
  // of 3 the first save goes from -1 to 3 to 2 and the text shows 2. Once filled, a later rise in
  // level does not refill it.
  if (it->MercyRemaining == -1) it->MercyRemaining = v.n;
  if (it->MercyRemaining <= 0) return false;
  --it->MercyRemaining;
  it->CurrentEffect = "战斗中生命耗尽后会脱离战斗保留1点生命、0点体力、0点精神力、0点饥饿值(剩余" +
                      std::to_string(it->MercyRemaining) + "次)";
  ResetMimicryBonus();
  player->SetHp(1);
  player->playervit = 0;
  player->playermny = 0;
  player->playerres = 0;
  // A passive list on screen rebuilds with the new count.
  PassiveManager::passivesChanged().Invoke();
  // True means that a use was spent and the player stands at 1 health; the false returns above
  // leave the player's record as it was.
  return true;
}

// --- After the player dodged ---

void BattleManager::RemoveDodgeBuff() { RemoveAllStatuses(playerStatuses, "虚实闪避"); }

}  // namespace game
