// The shadow family: "影之军势" (an army of twelve soldiers, one called by each hit), "影之领域"
// (a domain that pollutes the enemy and strengthens the player every turn) and "暗影武装" (five
// rounds of armament with tentacles on each round's first hit).

#include <vector>

#include "engine/Format.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {
namespace {

using namespace talentkit;

// What this family's talents remember in the running battle: ends with it.
struct ShadowArmyBattleMemory {
  // Rounds of tentacles left: 5 at battle start, one less at each turn end. An absent entry reads
  // as 0, which means no summons.
  TalentMap<playerattributes, int> _shadowArmamentRemainingTurns;
  TalentMap<playerattributes, int> _shadowArmamentCooldown;
  // A player in this set has had this round's summons; the turn-end update takes them out again.
  TalentSet<playerattributes> _shadowArmamentTriggeredThisTurn;
};
ShadowArmyBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<ShadowArmyBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct ShadowArmyRunMemory {
  // While this is set, OnArmyOfShadow ignores damage events, so a soldier's own blow does not call
  // up another soldier.
  bool _armyProcessing = false;
};
ShadowArmyRunMemory& ThisRun() { return TalentSystem::Run().Part<ShadowArmyRunMemory>(); }

using Soldier = TalentSystem::ShadowSoldier;

// False when there is no player or the buff was refused.
bool BuffPlayer(BattleManager* bm, Status buff) { return bm->player && Apply(bm, bm->player, std::move(buff)); }

// Each entry gives a name, an attack multiplier, an effect and whether the blow ignores defence.
// The effect runs after the soldier's own hit has landed, so damage dealt inside it comes on top.
// The lambdas capture no outside state and work only from the enemy and battle passed in, which
// lets a soldier be copied out of the list and used after its removal. The battle-start message
// names twelve soldiers in fixed text, so it must change along with this list.
std::vector<Soldier> CreateArmySoldiers() {
  std::vector<Soldier> army;
  army.push_back({"剑士影兵", 1.3f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    // Two further blows after the soldier's own, each worked out at 1.3 times the
                    // player's attack.
                    for (int i = 0; i < 2; ++i) {
                      // The second blow is dropped if the enemy has no health left after the
                      // first.
                      if (i == 1 && enemy->EnemyHp <= 0) break;
                      const int d = ThroughDefence(1.3f * static_cast<float>(bm->GetPlayerAttack()), enemy);
                      ExtraHit(bm, bm->player, enemy, d, "剑士影兵追加攻击造成", "伤害");
                    }
                  },
                  false});
  army.push_back({"昼夜影兵", 1.2f,
                  [](EnemyData*, BattleManager* bm) {
                    // Day or night is read when the soldier strikes, not when the army is created.
                    if (BattleManager::IsDay()) {
                      if (BuffPlayer(bm, Status::Bonus("攻击增强", StatusType::Buff, 3, 0.3f)))
                        bm->AddBattleInfo("昼夜影兵(昼)：己方攻击+30%");
                    } else {
                      if (BuffPlayer(bm, Status::Bonus("防御增强", StatusType::Buff, 3, 0, 0.2f)))
                        bm->AddBattleInfo("昼夜影兵(夜)：己方防御+20%");
                    }
                  },
                  false});
  army.push_back({"高洁影兵", 1.1f,
                  [](EnemyData*, BattleManager* bm) {
                    // Edits the status list directly and leaves debuffs that StatusFilter lists as
                    // unremovable. The message follows even when nothing was erased.
                    std::erase_if(bm->playerStatuses, [](const std::shared_ptr<Status>& s) {
                      return s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName);
                    });
                    bm->AddBattleInfo("高洁影兵：清除所有负面状态");
                  },
                  false});
  army.push_back({"敏锐影兵", 1.3f,
                  [](EnemyData*, BattleManager* bm) {
                    // The same filter turned on the enemy: only its removable buffs go.
                    std::erase_if(bm->enemyStatuses, [](const std::shared_ptr<Status>& s) {
                      return s && s->Type == StatusType::Buff && !StatusFilter::IsUnremovable(s->StatusName);
                    });
                    bm->AddBattleInfo("敏锐影兵：清除敌人所有正面状态");
                  },
                  false});
  army.push_back({"绝境影兵", 1.2f,
                  [](EnemyData*, BattleManager* bm) {
                    if (!bm->player) return;
                    // 30% of maximum health, not of what is missing: a maximum of 1000 requests
                    // 300.
                    const int heal = Round(0.3f * static_cast<float>(bm->player->playermaxhp));
                    // The buff goes on first, so that the line naming both is told as the heal lands.
                    const bool raised = BuffPlayer(bm, Status::Bonus("防御增强", StatusType::Buff, 3, 0, 0.2f));
                    // The buff's outcome is captured by value because the line is told from the
                    // heal callback. If nothing was healed, only the defence part is named; if
                    // both failed, no line appears.
                    bm->HealTarget(bm->player, heal, false, [bm, raised](int gained) {
                      if (const std::string told = Landed({{gained > 0, "回复" + std::to_string(gained) + "生命"},
                                                           {raised, "防御+20%"}});
                          !told.empty())
                        bm->AddBattleInfo("绝境影兵：" + told);
                    });
                  },
                  false});
  // The one soldier whose blow ignores defence, as the closing true says.
  army.push_back({"刺客影兵", 1.3f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    if (ApplyCopy(bm, enemy, "流血", 3)) bm->AddBattleInfo("刺客影兵：附加3层流血");
                  },
                  true});
  army.push_back({"敏捷影兵", 1.3f,
                  [](EnemyData*, BattleManager* bm) {
                    if (BuffPlayer(bm, Status::Bonus("速度增强", StatusType::Buff, 3, 0, 0, 0.3f)))
                      bm->AddBattleInfo("敏捷影兵：己方速度+30%");
                  },
                  false});
  army.push_back({"导士影兵", 1.1f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    // The two effects are tried independently, and Landed names just those that
                    // took hold, so a refused slow still leaves the bind reported.
                    const bool bound = ApplyCopy(bm, enemy, "束缚");
                    const bool slowed =
                        Apply(bm, enemy, Status::Reduction("减速", StatusType::Debuff, 0, 0.3f, 0, 0, 0));
                    // The second argument joins the two parts when both are present.
                    if (const std::string told = Landed({{bound, "束缚"}, {slowed, "速度-30%"}}, "且"); !told.empty())
                      bm->AddBattleInfo("导士影兵：敌人" + told);
                  },
                  false});
  army.push_back({"猎手影兵", 1.4f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    if (ApplyCopy(bm, enemy, "弱点")) bm->AddBattleInfo("猎手影兵：附加弱点");
                  },
                  false});
  army.push_back({"长枪影兵", 1.5f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    // The count replaces the catalogue copy's own number of stacks.
                    if (ApplyCopy(bm, enemy, "碎甲", 3)) bm->AddBattleInfo("长枪影兵：附加3层碎甲");
                  },
                  false});
  army.push_back({"重剑影兵", 1.4f,
                  [](EnemyData* enemy, BattleManager* bm) {
                    if (ApplyStun(bm, enemy)) bm->AddBattleInfo("重剑影兵：眩晕敌人");
                  },
                  false});
  army.push_back({"全战影兵", 1.2f,
                  [](EnemyData*, BattleManager* bm) {
                    if (BuffPlayer(bm, Status::Bonus("全战增益", StatusType::Buff, 3, 0.4f, 0.4f, 0.4f)))
                      bm->AddBattleInfo("全战影兵：攻防速+40%");
                  },
                  false});
  return army;
}

// Battle start raises the army; after that, each damage event against an enemy spends one soldier.
// The list and the count live in the run memory rather than this family's battle memory.
void OnArmyOfShadow(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  if (e.IsBattleStart()) {
    // A player still marked active keeps the army as it stands: another battle start neither
    // refills it nor tells the opening line.
    if (TalentSystem::IsArmyOfShadowActive(player)) return;
    bm->CancelCurrentField();
    TalentSystem::Run()._armyOfShadowActive.Add(player);
    auto soldiers = CreateArmySoldiers();
    // The size must be read before the next line moves the list away.
    TalentSystem::Run()._remainingSoldiers.Set(player, static_cast<int>(soldiers.size()));
    TalentSystem::Run()._armyOfShadowSoldiers.Set(player, std::move(soldiers));
    bm->AddBattleInfo("影之军势展开！12位影兵协助战斗，每次攻击随机召唤一位影兵攻击。");
    return;
  }
  if (!e.IsDamageDealt() || !target.IsEnemy()) return;
  if (!TalentSystem::IsArmyOfShadowActive(player) || ThisRun()._armyProcessing) return;
  EnemyData* enemy = target.enemy;
  const int count = TalentSystem::Run()._remainingSoldiers.Get(player, 0);
  auto* soldiers = TalentSystem::Run()._armyOfShadowSoldiers.Find(player);
  // Exhaustion is noticed on the hit after the last soldier was spent: when twelve hits have each
  // called one, the thirteenth ends the field and calls nobody.
  if (count <= 0 || !soldiers || soldiers->empty()) {
    TalentSystem::Run()._armyOfShadowActive.Remove(player);
    bm->AddBattleInfo("影之军势影兵耗尽，领域消散。");
    return;
  }
  ThisRun()._armyProcessing = true;
  // The count and the list go down together; the pick stays inside the list either way.
  const int last = std::min(count, static_cast<int>(soldiers->size())) - 1;
  const int i = std::clamp(engine::Random::Range(0, last), 0, last);
  // Taken as a copy, because the erase below would leave a reference pointing at another soldier
  // or past the end.
  Soldier soldier = (*soldiers)[static_cast<size_t>(i)];
  soldiers->erase(soldiers->begin() + i);
  // Spent before the blow is struck, so a soldier whose hit does not land is still used up.
  TalentSystem::Run()._remainingSoldiers.Set(player, count - 1);
  const int damage = Round(soldier.DamageMultiplier * static_cast<float>(bm->GetPlayerAttack()));
  // With 100 attack and a multiplier of 1.3 the raw damage is 130. Against 50 defence that leaves
  // 80, against 200 defence the floor of 1 applies, and a soldier that ignores defence deals the
  // full 130.
  const int hit = soldier.IgnoreDefense ? damage : std::max(1, damage - enemy->EnemyDef);
  if (!ExtraHit(bm, player, enemy, hit, soldier.Name + " 造成 ", " 点伤害！").landed) return;
  if (soldier.OnHitEffect) soldier.OnHitEffect(enemy, bm);
  ThisRun()._armyProcessing = false;
}

// Battle start opens the domain with both counters at zero. Every later turn start first pollutes
// the enemy, then tests for the devouring, and last raises the player's bonus.
void OnShadowDomain(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  if (e.IsBattleStart()) {
    if (TalentSystem::IsShadowDomainActive(player)) return;
    // The earlier field is cancelled before this one writes its own marks.
    bm->CancelCurrentField();
    TalentSystem::Run()._shadowDomainActive.Add(player);
    TalentSystem::Run()._shadowDomainPollution.Set(player, 0);
    TalentSystem::Run()._shadowDomainTurnCount.Set(player, 0);
    bm->AddBattleInfo(
        "影之领域展开！领域内视为夜晚，每回合污染敌人1%生命，自身攻防速每回合+2%，污染值等于敌人剩余生命时直接吞噬。");
    return;
  }
  if (!e.IsTurnStart() || !TalentSystem::IsShadowDomainActive(player)) return;
  EnemyData* enemy = bm->currentEnemy.get();
  if (!enemy) return;
  // 1% of maximum health, at least 1: a maximum of 5000 gives 50, while 30 would round to 0 and
  // gives 1.
  const int p = std::max(1, Round(0.01f * static_cast<float>(enemy->EnemyMaxHp)));
  OffEnemy(enemy, p);
  int& pollution = TalentSystem::Run()._shadowDomainPollution.GetOrAdd(player, 0);
  pollution = engine::SatAdd(pollution, p);
  // A plain copy, so the comparison below does not depend on the map entry after HandleEnemyDeath
  // has run.
  const int total = pollution;
  bm->AddBattleInfo("影之领域：污染 " + std::to_string(p) + " 点生命，累计污染 " + std::to_string(total) + "。");
  bm->HandleEnemyDeath();
  // Needs an exact match. An enemy with 1000 health that loses only the 10 per turn stands at 500
  // on turn 50, equal to the total, and is devoured. At 505 against 500 nothing happens, and the
  // next turn gives 495 against 510.
  if (enemy->EnemyHp > 0 && enemy->EnemyHp == total) {
    enemy->EnemyHp = 0;
    bm->AddBattleInfo("影之领域：敌人剩余生命等于污染值，被直接吞噬！");
    bm->HandleEnemyDeath();
  }
  int& turns = TalentSystem::Run()._shadowDomainTurnCount.GetOrAdd(player, 0);
  turns += 1;
  // Computed from the turn count instead of added to the old bonus: turn 1 gives 2%, turn 10 gives
  // 20%, with no upper limit here. If the buff was lost in between, the new one starts at the full
  // current value.
  const float bonus = static_cast<float>(turns) * 0.02f;
  if (auto held = BattleManager::FindStatus(bm->playerStatuses, "影之领域·增益")) {
    held->AttackBonus = bonus;
    held->DefenseBonus = bonus;
    held->SpeedBonus = bonus;
  } else if (!Apply(bm, player, Status::Bonus("影之领域·增益", StatusType::Buff, -1, bonus, bonus, bonus))) {
    // A refused buff ends the turn without a message, but the turn has been counted.
    return;
  }
  bm->AddBattleInfo("影之领域：攻防速提升至 +" + engine::FormatF0(bonus * 100.0f) + "%");
}

void OnShadowArmament(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  if (e.IsBattleStart()) {
    // Cleared first, so an armament left from before cannot add to the new one.
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "暗影武装");
    const bool armed = Apply(bm, player, Status::Bonus("暗影武装", StatusType::Buff, 5, 0.25f, 0.25f, 0.25f));
    ThisBattle()._shadowArmamentRemainingTurns.Set(player, 5);
    // Lets the first hit of this battle summon, whatever mark was left.
    ThisBattle()._shadowArmamentTriggeredThisTurn.Remove(player);
    // The summons come from the turns counted here, not from the buff: they are told either way.
    bm->AddBattleInfo(armed ? "暗影武装：攻防速+25%，持续5回合。每回合首次攻击召唤影触。"
                            : "暗影武装：持续5回合，每回合首次攻击召唤影触。");
    return;
  }
  if (!e.IsDamageDealt() || !target.IsEnemy()) return;
  if (ThisBattle()._shadowArmamentRemainingTurns.Get(player, 0) <= 0) return;
  // Add returns false for a player already in the set, so only the round's first hit passes. The
  // mark is set before the tentacles strike, so damage events from their hits stop here too.
  if (!ThisBattle()._shadowArmamentTriggeredThisTurn.Add(player)) return;
  EnemyData* enemy = target.enemy;
  const int n = engine::Random::Range(1, 3);
  for (int i = 0; i < n; ++i) {
    if (enemy->EnemyHp <= 0) break;
    // Reads the playeratk field, whereas the shadow soldiers use GetPlayerAttack().
    const int d = ThroughDefence(1.3f * static_cast<float>(player->playeratk), enemy);
    // One tentacle that does not land ends the rest of the volley.
    if (!ExtraHit(bm, player, enemy, d, "影触攻击造成 ", " 点伤害！").landed) break;
  }
}

}  // namespace

void BattleTalentHooks::UpdateShadowArmamentTurnEnd(playerattributes* player, BattleManager* battleManager) {
  if (!player || !battleManager) return;
  // Only a positive count is lowered, so a finished armament stays at 0 and its ending is told
  // once.
  if (int* left = ThisBattle()._shadowArmamentRemainingTurns.Find(player); left && *left > 0) {
    *left -= 1;
    if (*left == 0) {
      ThisBattle()._shadowArmamentCooldown.Set(player, 3);
      battleManager->AddBattleInfo("暗影武装效果结束，进入3回合冷却。");
    }
  }
  // Players with no entry, or whose count has reached 0, are passed over, so the ready message is
  // not repeated every turn.
  if (int* cooldown = ThisBattle()._shadowArmamentCooldown.Find(player); cooldown && *cooldown > 0) {
    *cooldown -= 1;
    if (*cooldown == 0) battleManager->AddBattleInfo("暗影武装冷却完毕，下次战斗开始可重新激活。");
  }
  // Cleared on every turn end, armed or not, so the next round's first hit can summon again.
  ThisBattle()._shadowArmamentTriggeredThisTurn.Remove(player);
}

// Registers only the event handlers; the armament's countdown depends on
// UpdateShadowArmamentTurnEnd being called at each turn end.
void RegisterShadowArmyFamily() {
  TalentSystem::RegisterTalent("影之军势", OnArmyOfShadow);
  TalentSystem::RegisterTalent("影之领域", OnShadowDomain);
  TalentSystem::RegisterTalent("暗影武装", OnShadowArmament);
}

}  // namespace game
