/*
 * One function decides whether a status lands, and it calls itself for the copies it spawns, so a
 * single application can run up to several nested passes. Each pass works on the caller's status
 * object itself: stacks and resistances are settled on it first, and only then is it compared with
 * what the target already holds. Two manager flags, isApplyingExtraStatus and isSyncing, keep the
 * nested passes from spawning copies of their own kind. The smaller functions at the end edit or
 * count the lists directly, with no immunity checks and no reports.
 */
#include <algorithm>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/battle/StatusCustomData.h"
#include "game/core/Changes.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/StatusFilter.h"
#include "game/talent/TalentSystem.h"

// Status application: the one way a status reaches a side. It refuses what the target is immune
// to, scales freeze and paralysis by resistances, merges into a status of the same name, runs the
// arrival effects, repeats debuffs under 星晶霜尘 and mirrors statuses under passive 50027.

namespace game {

namespace {

// The per-level entry of a passive's list, 0 where the list is too short.
float PassiveEntry(const std::vector<float>& list, const PassiveConfigData& config, int level) {
  return PassiveConfigData::EntryAt(list, config.LevelIndex(level), 0.0f);
}

// Null stands both for "no list" and "not owned", so callers need one test. The pointer reaches
// into the vector itself and is good only while that vector is not changed.
const PlayerPassiveData* OwnedPassive(const std::vector<PlayerPassiveData>* passives, int id) {
  if (!passives) return nullptr;
  for (const auto& p : *passives)
    if (p.PassiveID == id) return &p;
  return nullptr;
}

std::string SideWord(Combatant target) { return target.IsPlayer() ? "你" : "敌人"; }

}  // namespace

// True means the status joined the list or merged into one there; false means nothing landed, and
// round-end conversions rely on this to decide whether to tell their line. The object passed in
// may be altered and may become the list's own entry, so a caller that wants the same status on
// two sides must pass separate copies.
bool BattleManager::AddStatusToTarget(Combatant target, std::shared_ptr<Status> status) {
  if (!target || !status) return false;
  const bool toPlayer = target.IsPlayer();
  // Null when the target is the player; the tests below use it as the opposite of toPlayer.
  EnemyData* enemy = target.enemy;
  const std::string name = status->StatusName;
  StatusList& list = StatusesOf(target);
  auto refuse = [this](const std::string& line) {
    AddBattleInfo(line);
    return false;
  };

  // A fallen enemy takes nothing more, and once a side has fallen the fight is over: no status
  // reaches either side, and nothing is said about it.
  if ((enemy && enemy->EnemyHp <= 0) || AnySideDown()) return false;

  // Immunities.
  if (enemy) {
    const std::string assimilated = BattleTalentHooks::GetAssimilationImmunity(enemy);
    if (!assimilated.empty() && assimilated == name)
      return refuse("敌人【" + enemy->EnemyName + "】的同化吸收免疫了[" + name + "]！");
  }
  // The roll comes last, so a random number is drawn only for a wound on a holder of the talent:
  // 0.5 refuses it, 0.85 lets it through.
  if (name == "伤口" && TalentSystem::HasTalent(target, "粗糙皮肤") && engine::Random::Value() < 0.8f)
    return refuse(SideWord(target) + "的粗糙皮肤使[伤口]愈合！");
  if (name == "冰冻") {
    for (const auto& s : playerStatuses)
      if (s && StatusCustomData::TextIs(s->CustomData, "免疫冰冻")) return refuse("星晶共鸣护符免疫了冰冻效果！");
  }
  if (toPlayer && name == "灼烧") {
    for (const auto& s : playerStatuses)
      if (s && StatusCustomData::TextIs(s->CustomData, "免疫灼烧")) return refuse("沙漠玫瑰护符免疫了灼烧效果！");
  }
  if (enemy && TalentSystem::HasTalent(target, "无要害之躯") && (name == "伤口" || name == "中毒"))
    return refuse("骷髅体质免疫了" + name + "效果！");
  if (enemy && TalentSystem::HasTalent(target, "干瘪") && name == "伤口") return refuse("干瘪免疫了伤口效果！");
  if (toPlayer && TalentSystem::HasTalent(target, "死木之躯") && (name == "伤口" || name == "中毒"))
    return refuse("死木之躯免疫了" + name + "效果！");
  // The immune skin is itself a status on the target, and its CustomData names the one status it
  // blocks.
  for (const auto& s : list) {
    if (s && s->StatusName == "抗性皮肤-免疫" && StatusCustomData::TextIs(s->CustomData, name))
      return refuse(SideWord(target) + " 的抗性皮肤免疫了 [" + name + "] 效果！");
  }
  // The hook decides here, and this function adds no line of its own when fear is turned away.
  if (name == "恐惧" && BattleTalentHooks::TryImmuneFear(target, this)) return false;
  if (toPlayer && TalentSystem::HasTalent(target, "耐热抗寒") && (name == "冰冻" || name == "灼烧"))
    return refuse("耐热抗寒：免疫了" + name + "效果！");
  if (toPlayer && TalentSystem::HasTalent(target, "热息喷吐") && name == "灼烧")
    return refuse("热息喷吐：免疫了灼烧效果！");
  if (enemy && TalentSystem::HasTalent(target, "水火双栖") && (name == "冰冻" || name == "灼烧"))
    return refuse("水火双栖：免疫了" + name + "效果！");
  // The talent is the player's, though the burn lands on the enemy. It must act before the merge:
  // a burn of 1 stack becomes 3, no longer counts as a single-stack refresh there, and so brings
  // an enemy already at 4 stacks to 7.
  if (enemy && name == "灼烧" && player && TalentSystem::HasTalent(Combatant(player), "反火")) {
    status->Stacks += 2;
    AddBattleInfo("反火：敌人[灼烧]层数额外增加2层，当前" + std::to_string(status->Stacks) + "层。");
  }
  // The type is not looked at, so buffs are refused along with debuffs.
  if (enemy && TalentSystem::HasTalent(target, "活化构装体"))
    return refuse("【" + enemy->EnemyName + "】活化构装体：免疫所有状态，" + name + "无效！");
  if (toPlayer && TalentSystem::HasTalent(target, "抗性突变")) {
    // The set may be null, which means no immunity has been recorded.
    const std::set<std::string>* immune = BattleTalentHooks::GetResistanceImmunity(target.player);
    if (immune && immune->contains(name)) return refuse("抗性突变：你免疫了 [" + name + "] 效果！");
  }

  // Resistances.
  if (toPlayer) {
    // Resistances change the arriving object before it meets the list, so a fresh entry starts out
    // already weakened.
    if (name == "冰冻") AdjustFreezeByFrostResist(*status);
    if (name == "麻痹") AdjustParalyzeByLightningResist(*status);
  } else if (name == "冰冻" || name == "麻痹") {
    AdjustEnemyStatusByResist(*status);
  }

  // Merge into a status of the same name, or join the list.
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s && s->StatusName == name; });
  if (found == list.end()) {
    // The list now shares the caller's object; no copy is made. That is why the repeats and
    // mirrors below build new ones.
    list.push_back(status);
  } else if (name == "冰盾" || name == "水盾") {
    // Shields are replaced whole instead of merged, so nothing of the old one's remaining state
    // carries over, and the new one moves to the end of the list.
    list.erase(found);
    list.push_back(status);
  } else {
    Status& old = **found;
    // A plain timed status of one stack only resets the clock: 1 stack for 2 turns, landing on 3
    // stacks with 1 turn left, gives 3 stacks for 2 turns. Several stacks, a permanent status (-1
    // turns) or one with an on-attack effect add up instead: 2 stacks for 3 turns onto 4 stacks
    // with 5 turns left gives 6 stacks for 5 turns.
    if (status->Stacks == 1 && status->RemainingTurns != -1 && status->OnAttackApplyStatus.empty()) {
      old.RemainingTurns = status->RemainingTurns;
    } else {
      old.Stacks += status->Stacks;
      old.RemainingTurns = std::max(old.RemainingTurns, status->RemainingTurns);
    }
    // Bonuses take the stronger value and never sum: 0.3 arriving on 0.5 stays 0.5. Fields not
    // listed here, such as SpeedReduction, keep the standing status's values.
    old.AttackBonus = std::max(old.AttackBonus, status->AttackBonus);
    old.DefenseBonus = std::max(old.DefenseBonus, status->DefenseBonus);
    old.SpeedBonus = std::max(old.SpeedBonus, status->SpeedBonus);
    old.EvasionBonus = std::max(old.EvasionBonus, status->EvasionBonus);
    old.HealPerTurnRatio = std::max(old.HealPerTurnRatio, status->HealPerTurnRatio);
    old.DamageReduction = std::max(old.DamageReduction, status->DamageReduction);
    old.CriticalBonus = std::max(old.CriticalBonus, status->CriticalBonus);
    old.CriticalDamageBonus = std::max(old.CriticalDamageBonus, status->CriticalDamageBonus);
  }

  // Arrival effects; a mirrored copy brings none.
  if (!isSyncing) {
    // Arrival effects run on a merge as well as on a first landing, so each renewal heals again:
    // 10 points for a maximum of 200.
    if (name == "繁茂") {
      const int maxHp = toPlayer ? target.player->playermaxhp : enemy->EnemyMaxHp;
      const int h = engine::RoundToInt(0.05f * static_cast<float>(maxHp));
      // Told as it lands: under the life tree this heal strikes the enemy, and may fell it.
      HealTarget(target, h, false, [this](int gained) {
        if (gained > 0) AddBattleInfo("繁茂效果：恢复了 " + std::to_string(gained) + " 点生命！");
      });
    }
    if (name == "呓语" && toPlayer) {
      const int lost = -ChangeIn(target.player->playermny, [&] { target.player->ModifyMny(-5); });
      if (lost > 0) AddBattleInfo("【呓语】令精神力减少了 " + std::to_string(lost) + " 点！");
    }
    if (name == "诅咒" && status->StateReductionValue > 0) {
      // Only the arriving stacks count here, not the merged total: a value of 2 with 3 stacks
      // drains 6 even if the target already held 4. The round-start drain is the one that uses all
      // stacks held.
      const int m = engine::RoundToInt(status->StateReductionValue * static_cast<float>(status->Stacks));
      if (enemy) {
        const int lost = -ChangeIn(enemy->EnemyMny, [&] { enemy->EnemyMny = std::max(0, enemy->EnemyMny - m); });
        if (lost > 0) AddBattleInfo("敌人受诅咒影响，精神力减少 " + std::to_string(lost) + " 点！");
      } else {
        const int lost = -ChangeIn(target.player->playermny, [&] { target.player->ModifyMny(-m); });
        if (lost > 0) AddBattleInfo("受诅咒影响，精神力减少 " + std::to_string(lost) + " 点！");
      }
    }
    if (name == "污染" || name == "枯竭") {
      const int m = engine::RoundToInt(status->StateReductionValue * static_cast<float>(status->Stacks));
      const bool drainsVit = name == "枯竭";
      int lostMny = 0;
      int lostVit = 0;
      if (enemy) {
        // The floor at 0 can make the loss smaller than m: an enemy with 4 points facing a drain
        // of 6 loses 4, and 4 is what gets told.
        lostMny = -ChangeIn(enemy->EnemyMny, [&] { enemy->EnemyMny = std::max(0, enemy->EnemyMny - m); });
        if (drainsVit)
          lostVit = -ChangeIn(enemy->EnemyVit, [&] { enemy->EnemyVit = std::max(0, enemy->EnemyVit - m); });
      } else {
        lostMny = -ChangeIn(target.player->playermny, [&] { target.player->ModifyMny(-m); });
        if (drainsVit) lostVit = -ChangeIn(target.player->playervit, [&] { target.player->ModifyVit(-m); });
      }
      // What was really lost: "3 点精神力和体力" when both fell alike, each named when not.
      std::string lost;
      if (lostMny > 0 && lostMny == lostVit)
        lost = std::to_string(lostMny) + " 点精神力和体力";
      else if (lostMny > 0 || lostVit > 0)
        lost = GainsText(0, lostVit, lostMny);
      if (!lost.empty())
        AddBattleInfo(enemy ? "敌人受【" + name + "】影响，减少 " + lost + "！"
                            : "【" + name + "】减少了 " + lost + "！");
    }
  }

  // Star-crystal frost dust repeats each debuff put on the enemy once.
  if (!isApplyingExtraStatus && enemy && status->Type == StatusType::Debuff && HasStatus(playerStatuses, "星晶霜尘")) {
    // The flag must be up before the nested call. The copy is also a debuff on the enemy under the
    // same dust, so without it each repeat would start another and the calls would not end.
    isApplyingExtraStatus = true;
    AddStatusToTarget(target, std::make_shared<Status>(Status::Copy(*status)));
    isApplyingExtraStatus = false;
    AddBattleInfo("星晶霜尘：负面状态 [" + name + "] 额外触发一次！");
  }

  // Passive 50027 shares the player's debuffs with the enemy and the enemy's buffs with the player.
  if (!isSyncing && OwnedPassive(playerPassives, 50027)) {
    // While this is set, a copy is not mirrored back and brings no arrival effects. It still goes
    // through the other side's immunities, resistances and merge, and may be refused there.
    isSyncing = true;
    // The copy is taken after the resistances above, so the enemy receives the values the player's
    // resistance left, and then its own resistance applies. A side that already has a status of
    // that name gets no copy.
    if (toPlayer && status->Type == StatusType::Debuff && currentEnemy && !HasStatus(enemyStatuses, name))
      AddStatusToTarget(Combatant(currentEnemy.get()), std::make_shared<Status>(Status::Copy(*status)));
    else if (enemy && status->Type == StatusType::Buff && player && !HasStatus(playerStatuses, name))
      AddStatusToTarget(Combatant(player), std::make_shared<Status>(Status::Copy(*status)));
    isSyncing = false;
  }

  // Reported last, so the counts include whatever the nested calls added; those calls have sent
  // reports of their own by then.
  if (PassiveManager* passives = PassiveManager::Instance()) {
    if (enemy && name == "诅咒") passives->NoteEnemyCurse();
    passives->ReportEvent("StatusUpdate", static_cast<int>(playerStatuses.size()));
    passives->ReportEvent("BothStatusCount", CountSameStatuses());
  }
  return true;
}

// Owning the passive removes the defence loss outright, whatever its level; the level only scales
// the slowdown. With an entry of 0.25, a slowdown of 0.4 becomes 0.3.
void BattleManager::AdjustFreezeByFrostResist(Status& freeze) {
  const PlayerPassiveData* owned = OwnedPassive(playerPassives, 50004);
  PassiveManager* passives = PassiveManager::Instance();
  const PassiveConfigData* config = passives && owned ? passives->GetPassiveConfig(50004) : nullptr;
  if (!config) return;
  freeze.DefenseReduction = 0;
  freeze.SpeedReduction *= 1.0f - PassiveEntry(config->PassivelyReduceSpeed, *config, owned->CurrentLevel);
}

// The two effects shrink differently: the defence loss is multiplied down, while the chance to
// lose a turn has the entry subtracted and stops at 0. A chance of 0.5 with an entry of 0.2 leaves
// 0.3; with 0.6 it leaves 0.
void BattleManager::AdjustParalyzeByLightningResist(Status& paralyze) {
  const PlayerPassiveData* owned = OwnedPassive(playerPassives, 50005);
  PassiveManager* passives = PassiveManager::Instance();
  const PassiveConfigData* config = passives && owned ? passives->GetPassiveConfig(50005) : nullptr;
  if (!config) return;
  paralyze.DefenseReduction *= 1.0f - PassiveEntry(config->PassiveDefenseReduction, *config, owned->CurrentLevel);
  paralyze.ProbabilityUnableAct =
      std::max(0.0f, paralyze.ProbabilityUnableAct -
                         PassiveEntry(config->ProbabilityPassiveEffect, *config, owned->CurrentLevel));
}

void BattleManager::AdjustEnemyStatusByResist(Status& status) {
  const int id = status.StatusName == "冰冻" ? 50004 : status.StatusName == "麻痹" ? 50005 : 0;
  if (!id || !enemyPassives) return;
  for (size_t i = 0; i < enemyPassives->size(); ++i) {
    const EnemyPassiveRuntime& passive = (*enemyPassives)[i];
    // A passive can be sealed by its own flag or by its position in the list, which is why the
    // loop goes by index. Reordering enemyPassives would make the stored indices point at other
    // passives.
    const bool sealed =
        passive.IsSealed || std::find(sealedEnemyPassiveIndices.begin(), sealedEnemyPassiveIndices.end(),
                                      static_cast<int>(i)) != sealedEnemyPassiveIndices.end();
    if (passive.PassiveID != id || sealed || !passive.Config) continue;
    const PassiveConfigData& config = *passive.Config;
    if (id == 50004) {
      status.DefenseReduction = 0;
      status.SpeedReduction *= 1.0f - PassiveEntry(config.PassivelyReduceSpeed, config, passive.CurrentLevel);
    } else {
      status.DefenseReduction *= 1.0f - PassiveEntry(config.PassiveDefenseReduction, config, passive.CurrentLevel);
      status.ProbabilityUnableAct =
          std::max(0.0f, status.ProbabilityUnableAct -
                             PassiveEntry(config.ProbabilityPassiveEffect, config, passive.CurrentLevel));
    }
    // The first usable match settles it, so duplicates do not stack here, unlike
    // GetEnemyDamageReductionForType, which sums them.
    return;
  }
}

void BattleManager::RemoveStatusStacks(StatusList& statusList, const std::string& statusName, int stacksToRemove) {
  auto found = std::find_if(statusList.begin(), statusList.end(),
                            [&](const auto& s) { return s && s->StatusName == statusName; });
  if (found == statusList.end()) return;
  (*found)->Stacks -= stacksToRemove;
  // Taking more than is there is allowed: 3 stacks minus 5 gives -2, and the entry leaves the
  // list.
  if ((*found)->Stacks <= 0) statusList.erase(found);
}

void BattleManager::ClearRandomDebuff(StatusList& statusList) {
  // Holds positions in statusList, so that each removable debuff has one slot in the draw and the
  // pick maps straight back to its entry.
  std::vector<size_t> candidates;
  for (size_t i = 0; i < statusList.size(); ++i) {
    const auto& s = statusList[i];
    if (s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName)) candidates.push_back(i);
  }
  // Without this exit the draw below would ask for a range from 0 to -1 and index an empty vector.
  if (candidates.empty()) return;
  const size_t pick = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()) - 1)];
  statusList.erase(statusList.begin() + static_cast<std::ptrdiff_t>(pick));
}

// Counts the player's entries whose name the enemy also has: poison, burn and fear against burn
// and fear gives 2. Stacks play no part.
int BattleManager::CountSameStatuses() const {
  int count = 0;
  for (const auto& s : playerStatuses)
    if (s && HasStatus(enemyStatuses, s->StatusName)) ++count;
  return count;
}

}  // namespace game
