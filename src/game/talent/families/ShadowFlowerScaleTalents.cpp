/*
 * Turns battle events into talent effects through free handlers that share one signature and are
 * bound to talent names in RegisterShadowFlowerScaleFamily. A handler first returns unless the
 * event kind, the owner's side and the pointers suit it, then draws its chance, changes statuses,
 * health or stats through BattleManager, and logs a line. Counters and snapshots that must outlive
 * one call sit in battle-wide memory, in TalentSystem's battle and run state, or on the
 * BattleManager. Two handlers have a second half outside the event route: ApplyMistCritBonus
 * spends the status that OnMistHiding grants, and TryTriggerShadowWithin calls OnShadowWithin
 * directly.
 */
#include <functional>
#include <string>

#include "engine/Format.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/core/sceneont.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

// Shadow, hound, flower, spore, withering, scale and water talents.

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct ShadowFlowerScaleBattleMemory {
  // Holds the round of the last activation, not the rounds left to wait.
  TalentMap<playerattributes, int> shadowWithinCooldown;
  TalentMap<Combatant, int> fruitNurtureHitCount;
  // Attack, defence and speed in that order; OnFruitNurture indexes it with the same number that
  // picks the stat.
  TalentMap<Combatant, std::array<int, 3>> fruitNurtureBase;
  // Turn starts counted since the last shield; it rests at 0 to 2 between calls, since the third
  // resets it.
  TalentMap<Combatant, int> flowerShieldTurnCounter;
};
ShadowFlowerScaleBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<ShadowFlowerScaleBattleMemory>(); }

using TS = TalentSystem;

// --- Shadows and hounds ---

void OnFearManifestation(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm) return;
  if (!Chance(0.75f)) return;
  if (ApplyCopy(bm, target, "恐惧")) bm->AddBattleInfo("恐惧具象：敌人获得1层[恐惧]！");
}

// Answers only a null event, such as the empty one TryTriggerShadowWithin passes, so an ordinary
// turn or damage event leaves it untouched.
void OnShadowWithin(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsNull() || !owner.IsPlayer() || !bm) return;
  if (!BattleManager::IsNight()) return;
  // The far-past default lets the first use through: in round 1 the difference is 1 - (-999) =
  // 1000.
  int last = ThisBattle().shadowWithinCooldown.Get(owner.player, -999);
  // After a use in round 4, round 10 is still refused (a difference of 6) and round 11 is the
  // first allowed.
  if (bm->currentRound - last <= 6) return;
  // Strictly below 3%: with 1000 maximum health, 29 passes and 30 does not.
  if (HealthRatio(owner) >= 0.03f) return;
  // Recorded before the status and the heal, so the wait starts even if the status is refused, and
  // a repeated call during the heal finds it already spent.
  ThisBattle().shadowWithinCooldown.Set(owner.player, bm->currentRound);
  // The 影依 goes on first, so that the line naming both is told as the heal lands.
  const bool shadowed = ApplyCopy(bm, owner, "影依");
  bm->HealTarget(owner, Round(0.7f * static_cast<float>(owner.player->playermaxhp)), false, [bm, shadowed](int) {
    bm->AddBattleInfo(shadowed ? "影中皆我：回复70%生命，并获得[影依]！" : "影中皆我：回复70%生命！");
  });
}

// Named by the round ("单数回合…双数回合…"), it grants at the round's start (the round loop calls it
// once, after the round's countdowns), so the odd round's 无形 stands through both turns of it,
// the enemy's first among them for a slower player.
void OnShiftingForm(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsNull() || !owner.IsPlayer() || !bm) return;
  bool odd = bm->currentRound % 2 != 0;
  auto copy = StatusManager::GetStatusCopy(odd ? "无形" : "影爪");
  // Leaving before the removal below keeps the held form when the catalogue has no copy of the new
  // one.
  if (!copy) return;
  // The other parity's form goes first, so the two do not stand together after a change of round.
  BattleManager::RemoveAllStatuses(bm->playerStatuses, odd ? "影爪" : "无形");
  if (bm->AddStatusToTarget(owner, copy))
    bm->AddBattleInfo(odd ? "形异缥缈：单数回合，获得[无形]！" : "形异缥缈：双数回合，获得[影爪]！");
}

// Brings the status into line with the time of day at each of the player's turn starts. Its turn
// count of -1 sets no length, so daylight has to take it off here.
void OnDarkCompanion(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  bool held = BattleManager::HasStatus(bm->playerStatuses, "暗夜伙伴");
  if (BattleManager::IsNight()) {
    if (held) return;
    Status buddy = Buff("暗夜伙伴", -1, 0, 0, 0, 0.15f);
    // Buff has no parameter for hit rate, so this bonus is set on the record; the 0.15 passed
    // above is evasion.
    buddy.HitRateBonus = 0.15f;
    if (Apply(bm, owner, std::move(buddy))) bm->AddBattleInfo("暗夜伙伴：夜晚降临，闪避和命中率提升15%");
  } else if (held) {
    auto& list = bm->playerStatuses;
    // One erase is enough because the night branch adds the status only when it is not already
    // held. The null test protects the name lookup.
    auto it = std::find_if(list.begin(), list.end(), [](const auto& s) { return s && s->StatusName == "暗夜伙伴"; });
    if (it != list.end()) list.erase(it);
  }
}

void OnSoulEater(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm) return;
  // Floored at zero: an enemy with 5 left goes to 0, not -2.
  target.enemy->EnemyMny = std::max(0, target.enemy->EnemyMny - 7);
  bm->AddBattleInfo("噬魂：敌人损失7点精神力！");
}

void OnSharpFangBlackHound(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm) return;
  if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("锐利之牙（黑犬）：敌人获得1层流血！");
}

// --- Flowers and spores ---

void OnSunlightCharging(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsEnemy() || !bm) return;
  sceneont* clock = sceneont::Existing();
  // Both ends count, so hours 6 and 18 still charge; without a clock nothing happens.
  if (!clock || clock->Hour < 6 || clock->Hour > 18) return;
  EnemyData* enemy = owner.enemy;
  // The floor of 1 keeps small enemies gaining: 1% of 40 rounds to 0 and becomes 1. The two
  // amounts below follow the same rule.
  int heal = std::max(1, Round(0.01f * static_cast<float>(enemy->EnemyMaxHp)));
  int vit = std::max(1, Round(0.01f * static_cast<float>(enemy->EnemyMaxVit)));
  int mny = std::max(1, Round(0.01f * static_cast<float>(enemy->EnemyMaxMny)));
  // Stamina and mental power first, so that the one line is told as the heal lands.
  const int gainedVit = ChangeIn(enemy->EnemyVit, [&] {
    // The inner min stops the gain at the maximum, and the outer max keeps a value already above
    // it from being cut. With a maximum of 50 and a gain of 1, 50 stays 50 and 60 stays 60.
    enemy->EnemyVit = std::max(enemy->EnemyVit, std::min(enemy->EnemyMaxVit, engine::SatAdd(enemy->EnemyVit, vit)));
  });
  const int gainedMny = ChangeIn(enemy->EnemyMny, [&] {
    enemy->EnemyMny = std::max(enemy->EnemyMny, std::min(enemy->EnemyMaxMny, engine::SatAdd(enemy->EnemyMny, mny)));
  });
  // This callback captures locals by reference, so it must run before the handler returns. If the
  // heal were ever deferred, the captures would have to become copies.
  bm->HealTarget(owner, heal, false, [&](int gainedHp) {
    const std::string gains = BattleManager::GainsText(gainedHp, gainedVit, gainedMny);
    if (!gains.empty()) bm->AddBattleInfo("【" + enemy->EnemyName + "】阳光充能：回复" + gains + "！");
  });
}

void OnParasiticSpores(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsEnemy() || !bm || !bm->player) return;
  if (!Chance(0.5f)) return;
  if (ApplyCopy(bm, Combatant(bm->player), "寄生")) bm->AddBattleInfo("寄生孢子：你被寄生！");
}

void OnVenom(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsEnemy() || !target.IsPlayer() || !bm) return;
  if (ApplyCopy(bm, target, "中毒", 1)) bm->AddBattleInfo("毒液：你中毒了！");
}

void OnPollenBoost2(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  int heal = Round(0.03f * static_cast<float>(owner.player->playermaxhp));
  bm->HealTarget(owner, heal, false, [bm](int gained) {
    if (gained > 0) bm->AddBattleInfo("百花粉：回复 " + std::to_string(gained) + " 点生命。");
  });
  // The heal above needs no enemy, but the poison does, hence the check here and not in the first
  // guard.
  if (!bm->currentEnemy) return;
  if (!Chance(0.8f)) return;
  if (ApplyCopy(bm, Combatant(bm->currentEnemy.get()), "中毒", 1)) bm->AddBattleInfo("百花粉：敌人中毒！");
}

void OnFragrantBlessing(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  // Both blessings are rebuilt at each turn start, so the old ones must go first; otherwise copies
  // could pile up, or day's and night's could stand together.
  for (const char* name : {"芬芳祝福-昼", "芬芳祝福-夜", "芬芳祝福-回复"})
    BattleManager::RemoveAllStatuses(bm->playerStatuses, name);
  if (BattleManager::IsNight()) {
    if (Apply(bm, owner, Buff("芬芳祝福-夜", -1, 0, 0.1f, 0.2f)))
      bm->AddBattleInfo("芬芳祝福（夜）：速度+20%，防御+10%，造成伤害后回复50%伤害的生命。");
  } else {
    // After the turn count, Buff takes attack, defence, speed, evasion and healing, so the 0.03 is
    // the healing share.
    if (Apply(bm, owner, Buff("芬芳祝福-昼", -1, 0.2f, 0.1f, 0, 0, 0.03f)))
      bm->AddBattleInfo("芬芳祝福（昼）：攻击+20%，防御+10%，每回合回复3%生命。");
  }
}

void OnFlowerShield(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  // A reference into the battle memory: the increment and the reset below are stored without a
  // separate write.
  int& count = ThisBattle().flowerShieldTurnCounter.GetOrAdd(owner, 0);
  ++count;
  if (count < 3) return;
  // Reset before the shield is applied, so a refused shield also costs the three turns.
  count = 0;
  if (ApplyCopy(bm, owner, "花盾")) bm->AddBattleInfo("花盾：获得1层[花盾]！");
}

void OnWildGrowth(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageTaken() || !owner.IsEnemy() || !bm) return;
  if (ApplyCopy(bm, owner, "藤鞭")) bm->AddBattleInfo("狂野生长：敌人" + owner.enemy->EnemyName + "获得1层[藤鞭]！");
}

// Each fruit raises one stat by a tenth of what it was when the fight began: the gains add up
// and do not compound, so a long fight does not wall the dryad off behind its own defence.
void OnFruitNurture(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsEnemy() || !bm) return;
  EnemyData* enemy = owner.enemy;
  // The first call stores the current stats and later calls return that snapshot. Calling it at
  // battle start takes the snapshot before a fruit has raised anything.
  auto base = [&] {
    return ThisBattle().fruitNurtureBase.GetOrAdd(owner, {enemy->EnemyAtk, enemy->EnemyDef, enemy->EnemySpd});
  };
  if (e.IsBattleStart()) base();
  // A hit that leaves the enemy at zero health is not counted, so a dead owner neither ripens a
  // fruit nor heals.
  if (!e.IsDamageTaken() || enemy->EnemyHp <= 0) return;
  int& count = ThisBattle().fruitNurtureHitCount.GetOrAdd(owner, 0);
  ++count;
  if (count < 3) return;
  count = 0;
  const std::array<int, 3> start = base();
  // The raise first, so that the one line is told as the heal lands.
  static const char* words[] = {"攻击", "防御", "速度"};
  // The same index serves the stat choice, the snapshot and the words: 0 attack, 1 defence, 2
  // speed. Reordering one means reordering all three.
  const int k = engine::Random::Range(0, 2);
  int& stat = k == 0 ? enemy->EnemyAtk : k == 1 ? enemy->EnemyDef : enemy->EnemySpd;
  // The step comes from the snapshot: a starting attack of 50 goes to 55 and then 60, not 60.5.
  stat = engine::SatAdd(stat, Round(0.1f * static_cast<float>(start[static_cast<size_t>(k)])));
  bm->HealTarget(owner, Round(0.1f * static_cast<float>(enemy->EnemyMaxHp)), false, [bm, k](int healed) {
    bm->AddBattleInfo("果实孕育：" + (healed > 0 ? "敌人回复" + std::to_string(healed) + "生命，" : std::string()) +
                      words[k] + "+10%！");
  });
}

// One talent with two triggers: a direct call draws 30% for one status, and damage dealt draws 10%
// for the other.
void OnFragrantBreath(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsEnemy() || target.IsEmpty() || !bm) return;
  if (e.IsNull()) {
    if (Chance(0.3f) && ApplyCopy(bm, target, "迷幻")) bm->AddBattleInfo("芬芳吐息：" + Word(target) + "陷入[迷幻]！");
  } else if (e.IsDamageDealt()) {
    if (Chance(0.1f) && ApplyCopy(bm, target, "混乱")) bm->AddBattleInfo("芬芳吐息：" + Word(target) + "陷入[混乱]！");
  }
}

void OnFlowerRiot(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm || Amount(e) <= 0) return;
  // Damage-dealt events arriving while petals fall are ignored, so a petal cannot start a second
  // chain. The flag must be cleared on the way out, or the talent would stay silent.
  if (TS::Run()._inFlowerRiot) return;
  TS::Run()._inFlowerRiot = true;
  EnemyData* enemy = target.enemy;
  // Held in a std::function so that the lambda can call itself by name. The reference captures are
  // valid because the chain runs inside this call.
  std::function<void(float, int)> PetalAttack = [&](float multiplier, int d) {
    if (d <= 0) return;
    // Defence reduces the hit but not the base of the next petal. From 100 damage the bases run
    // 75, 56, 42; against 20 defence the petals ask for 55, 36, 22.
    int hit = ThroughDefence(static_cast<float>(d), enemy);
    if (!ExtraHit(bm, owner, target, hit, "百花缭乱：花瓣造成 ", " 点伤害！").landed) return;
    // The chain ends on a failed draw, a hit that does not land or the enemy's death. Shrinking
    // alone does not end it, since a base of 2 gives 1.5, which rounds back to 2.
    if (enemy->EnemyHp > 0 && Chance(0.8f)) PetalAttack(multiplier, Round(multiplier * static_cast<float>(d)));
  };
  PetalAttack(0.75f, Round(0.75f * static_cast<float>(Amount(e))));
  TS::Run()._inFlowerRiot = false;
}

void OnFlowerBurial(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  bm->ActivateFlowerBurial();
}

void OnGraceRain(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  bm->ActivateRainField(owner.player);
}

// --- Withering ---

void OnWitheringDeclaration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  // Counts consecutive turn starts at which the enemy holds the status, whether it was applied
  // just now or earlier.
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  EnemyData* enemy = bm->currentEnemy.get();
  if (Chance(0.8f) && ApplyCopy(bm, Combatant(enemy), "凋零")) bm->AddBattleInfo("凋零宣言：敌人获得[凋零]！");
  // Checked after the attempt above, so a failed draw breaks the count only if no earlier copy is
  // still held.
  if (!BattleManager::HasStatus(bm->enemyStatuses, "凋零")) {
    TS::Battle()._witheringCounter.Set(enemy, 0);
    return;
  }
  int& count = TS::Battle()._witheringCounter.GetOrAdd(enemy, 0);
  ++count;
  if (count < 5) return;
  int loss = Round(0.1f * static_cast<float>(enemy->EnemyMaxHp));
  // Taken straight off health without defence or the hit path, which is why the death check has to
  // be called explicitly below.
  OffEnemy(enemy, loss);
  bm->AddBattleInfo("凋零宣言：敌人持续凋零5回合，扣除 " + std::to_string(loss) + " 生命！");
  AfterEnemyDamage(bm);
  // The third number is the defence reduction, and the final 2 replaces the default of 3 turns.
  if (Apply(bm, Combatant(enemy), Debuff("凋零宣言-破防", 0, 0, 0.25f, 0, 0, 2)))
    bm->AddBattleInfo("敌人防御降低25%，持续2回合！");
  // Starts over, so the next loss needs five more turn starts with the status held.
  TS::Battle()._witheringCounter.Set(enemy, 0);
}

void OnBarrenCarapace(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("荒芜甲壳", -1, 0.2f))) bm->AddBattleInfo("荒芜甲壳：攻击力提升20%！");
  }
  // The absorption of a normal attack and the restoration on every hit taken are steps of the hit
  // path (BattleManager::StrikePlayer).
}

void OnExhaustion(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  playerattributes* p = owner.player;
  if (e.IsTurnStart()) {
    // The cost never takes the last point of health.
    const int loss = std::min(std::max(1, Round(0.01f * static_cast<float>(p->playermaxhp))), p->playerhp - 1);
    if (loss <= 0) return;
    const int lost = bm->TickPlayer(loss, BattleManager::TickKind::Cost);
    if (lost > 0) bm->AddBattleInfo("枯竭：自身损失" + std::to_string(lost) + "点生命！");
  } else if (e.IsDamageDealt() && target.IsEnemy() && Amount(e) > 0) {
    // The share of health missing: at 250 of 1000 it is 0.75, so a hit of 80 adds 60. Full health
    // gives 0 and no extra hit.
    float lost = 1.0f - HealthRatio(owner);
    if (lost <= 0) return;
    int extra = Round(lost * static_cast<float>(Amount(e)));
    if (extra <= 0) return;
    ExtraHit(bm, owner, target, extra, "枯竭：附加", "点额外伤害（损失生命" + engine::FormatF0(lost * 100.0f) + "%）");
  }
}

void OnFinalWhisper(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  // One percent per round, drawn anew each turn: 30% in round 30, and 80% from round 80 on.
  float chance = std::min(static_cast<float>(bm->currentRound) / 100.0f, 0.8f);
  if (Chance(chance)) {
    // Health is set directly, past defence and the hit path, so HandleEnemyDeath must follow for
    // the death to be dealt with.
    bm->currentEnemy->EnemyHp = 0;
    bm->AddBattleInfo("终焉低语：敌人迈向虚无终焉，被直接抹杀！");
    bm->HandleEnemyDeath();
  } else if (bm->currentRound % 10 == 0) {
    bm->AddBattleInfo("终焉低语：当前终结概率" + engine::FormatF1(chance * 100.0f) + "%");
  }
}

// --- Scales and water ---

void OnScaleWrath(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageTaken() || !owner.IsPlayer() || !bm) return;
  // Stacks are kept on the BattleManager per player and grow by one with every damage-taken event
  // that gets here.
  int n = bm->GetScaleWrathStacks(owner.player) + 1;
  bm->SetScaleWrathStacks(owner.player, n);
  // All four tiers come off before one is chosen, so tiers replace each other and do not add up.
  for (const char* name : {"逆鳞之怒·攻", "逆鳞之怒·伤", "逆鳞之怒·双暴", "逆鳞之怒·破甲"})
    BattleManager::RemoveAllStatuses(bm->playerStatuses, name);
  // Tested from the highest down: 20 and up, 12 to 19, 8 to 11, 5 to 7. Fewer than 5 stacks grant
  // nothing.
  if (n >= 20) {
    Status pierce = Buff("逆鳞之怒·破甲", -1);
    // This tier has no numeric bonus; the tag is what sets it apart from an empty buff.
    pierce.CustomData = std::string("IgnoreDefense");
    if (Apply(bm, owner, std::move(pierce))) bm->AddBattleInfo("逆鳞之怒·破甲：攻击无视防御！");
  } else if (n >= 12) {
    if (Apply(bm, owner, Buff("逆鳞之怒·双暴", -1, 0, 0, 0, 0, 0, 0, 0.4f, 0.4f)))
      bm->AddBattleInfo("逆鳞之怒·双暴：暴击率+40%，暴伤+40%！");
  } else if (n >= 8) {
    if (Apply(bm, owner, Buff("逆鳞之怒·伤", -1, 0.2f))) bm->AddBattleInfo("逆鳞之怒·伤：伤害增加20%！");
  } else if (n >= 5) {
    if (Apply(bm, owner, Buff("逆鳞之怒·攻", -1, 0.4f))) bm->AddBattleInfo("逆鳞之怒·攻：攻击增加40%！");
  }
}

void OnWaterSpiritProtection(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  playerattributes* p = owner.player;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("水灵护体", -1, 0, 0.4f, 0.3f))) bm->AddBattleInfo("水灵护体：防御+40%，速度+30%");
  } else if (e.IsDamageTaken()) {
    if (Amount(e) <= 0 || !Chance(0.7f)) return;
    // The store adds up over hits: 30 and then 20 leave 50 waiting for the player's next damage.
    int store = engine::SatAdd(bm->GetWaterSpiritStoredDamage(p), Amount(e));
    bm->SetWaterSpiritStoredDamage(p, store);
    bm->AddBattleInfo("水灵护体：完全抵挡 " + std::to_string(Amount(e)) + " 点伤害，储存反击伤害 " +
                      std::to_string(store));
  } else if (e.IsDamageDealt() && target.IsEnemy()) {
    int store = bm->GetWaterSpiritStoredDamage(p);
    if (store < 1) return;
    // Capped by the hit that releases it: a store of 50 behind a hit of 30 releases 30, and the
    // other 20 are dropped by the reset.
    int release = std::min(store, Amount(e));
    // Emptied before the extra hit, so a damage event raised by that hit would find nothing left
    // to release.
    bm->SetWaterSpiritStoredDamage(p, 0);
    ExtraHit(bm, owner, target, release, "水灵护体：释放储存的 ", " 点伤害！");
  }
}

void OnDragonScale(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("蛟鳞-防御", -1, 0, 0.3f))) bm->AddBattleInfo("蛟鳞：防御增加30%！");
  } else if (e.IsDamageDealt() && target.IsEnemy()) {
    if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("蛟鳞：敌人获得1层流血！");
  } else if (e.IsDamageTaken()) {
    if (Chance(0.8f) && ApplyCopy(bm, owner, "坚韧")) bm->AddBattleInfo("蛟鳞：获得1层坚韧！");
  }
}

// Granted for one turn at each turn start. ApplyMistCritBonus finds it by this exact name, so the
// two must change together.
void OnMistHiding(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  if (Apply(bm, owner, Buff("雾隐迷踪", 1, 0, 0, 0, 0.3f))) bm->AddBattleInfo("雾隐迷踪：闪避率提升30%！");
}

}  // namespace

// Trades the evasion for critical chance: the status is removed and 0.3 is returned for the caller
// to add. A second call before the next grant returns 0.
float BattleTalentHooks::ApplyMistCritBonus(playerattributes* player, BattleManager* bm) {
  if (!player || !bm || !BattleManager::HasStatus(bm->playerStatuses, "雾隐迷踪")) return 0;
  BattleManager::RemoveAllStatuses(bm->playerStatuses, "雾隐迷踪");
  bm->AddBattleInfo("雾隐迷踪：闪避率转化为暴击率+30%！");
  return 0.3f;
}

// A direct way in for callers outside the event route. It checks that the player has the talent,
// which the handler does not; the handler checks the night, the cooldown, the health and the null
// manager.
void BattleTalentHooks::TryTriggerShadowWithin(playerattributes* player, BattleManager* bm) {
  if (!player || !TalentSystem::HasTalent(Combatant(player), "影中皆我")) return;
  OnShadowWithin(Combatant(player), {}, bm, TalentEvent{});
}

// The handlers have internal linkage, so this function must run before their talents can answer
// events. The strings are lookup keys: the one for OnShadowWithin must match the name tested in
// TryTriggerShadowWithin.
void RegisterShadowFlowerScaleFamily() {
  auto reg = [](const char* name, void (*fn)(Combatant, Combatant, BattleManager*, const TalentEvent&)) {
    TalentSystem::RegisterTalent(name, fn);
  };
  reg("恐惧具象", OnFearManifestation);
  reg("影中皆我", OnShadowWithin);
  reg("形异缥缈", OnShiftingForm);
  reg("暗夜伙伴", OnDarkCompanion);
  reg("噬魂", OnSoulEater);
  reg("锐利之牙", OnSharpFangBlackHound);
  reg("阳光充能", OnSunlightCharging);
  reg("寄生孢子", OnParasiticSpores);
  reg("毒液", OnVenom);
  reg("百花粉", OnPollenBoost2);
  reg("芬芳祝福", OnFragrantBlessing);
  reg("花盾", OnFlowerShield);
  reg("狂野生长", OnWildGrowth);
  reg("果实孕育", OnFruitNurture);
  reg("芬芳吐息", OnFragrantBreath);
  reg("百花缭乱", OnFlowerRiot);
  reg("鲜花葬礼", OnFlowerBurial);
  reg("恩泽雨露", OnGraceRain);
  reg("凋零宣言", OnWitheringDeclaration);
  reg("荒芜甲壳", OnBarrenCarapace);
  reg("枯竭", OnExhaustion);
  reg("终焉低语", OnFinalWhisper);
  reg("逆鳞之怒", OnScaleWrath);
  reg("水灵护体", OnWaterSpiritProtection);
  reg("蛟鳞", OnDragonScale);
  reg("雾隐迷踪", OnMistHiding);
}

}  // namespace game
