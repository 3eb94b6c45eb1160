// Brutes and the evil eye, the spider queen, puppets, mutations, snakes, lizards and beasts.

#include <map>
#include <set>

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct BruteBattleMemory {
  // The weapon rolled at the player's last turn start, read again when a hit lands.
  TalentMap<playerattributes, TalentSystem::WeaponType> _currentWeapon;
  // Players whose weapon has already tried its on-hit status since the last turn start.
  TalentSet<playerattributes> _weaponBuffApplied;
  // Players whose first hit since the last turn start has been looked at by 混沌杀气.
  TalentSet<playerattributes> _chaosBuffApplied;
  // For each player, how many turn starts in a row a debuff was carried, by status name. A debuff
  // that is gone loses its count.
  TalentMap<playerattributes, std::map<std::string, int>> _statusDurations;
  // Eggs laid on an enemy. The enemy's pointer is the key, so a different enemy record starts at
  // 0.
  TalentMap<EnemyData, int> eggStacks;
};
// Returns the part that belongs to the running battle; use it at once and do not store it across
// battles.
BruteBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<BruteBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct BruteRunMemory {
  // Set while the silk's extra hit is being dealt, so the damage event of that hit cannot spin
  // another silk.
  bool _inPoisonousSilk = false;
};
BruteRunMemory& ThisRun() { return TalentSystem::Run().Part<BruteRunMemory>(); }

void OnSturdyPhysique(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart()) return;
  if (Apply(bm, owner, Buff("坚韧体质", kWholeBattle, 0, 0.25f)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的坚韧体质触发，防御+25%！");
}

// The battle start raises the enemy's attack for the whole battle; after that, damaging hits on
// the player have a 75% chance of two layers of 碎甲.
void OnShatteringSmash(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("巨力粉碎", kWholeBattle, 0.25f)))
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的巨力粉碎触发，攻击+25%！");
  } else if (e.IsDamageDealt() && target.IsPlayer() && Chance(0.75f)) {
    if (ApplyCopy(bm, target, "碎甲", 2)) bm->AddBattleInfo("巨力粉碎：你获得了2层[碎甲]！");
  }
}

// One outcome of the evil eye: the name for the log, the status it tries and the number of layers.
struct Eye {
  const char* name;
  const char* status;  // empty: none
  int stacks;
};
const Eye kEyes[8] = {{"咒怨邪眼", "侵蚀", 0}, {"静止邪眼", "定身", 0}, {"封印邪眼", "封印", 0},
                      {"扰乱邪眼", "迷幻", 0}, {"压力邪眼", "碎甲", 3}, {"扭曲邪眼", "混乱", 0},
                      {"死灭邪眼", "", 0},     {"锁定邪眼", "弱点", 0}};

// Draws one of the eight eyes on a hit against the enemy, tries its status and then deals an extra
// hit. 死灭邪眼 has no status and goes its own way: it kills outright or hits by maximum health.
void OnEvilEye(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target)) return;
  EnemyData* enemy = target.enemy;
  // The bounds are inclusive and match the eight rows of kEyes; the two have to change together.
  const Eye& eye = kEyes[engine::Random::Range(0, 7)];
  // Tests the first character: an empty status string stands for no status.
  if (*eye.status) ApplyCopy(bm, target, eye.status, eye.stacks);
  int dmg = std::max(1, Round(1.2 * owner.player->playeratk));
  // Compared as a string_view, since == on two char pointers would compare addresses and not the
  // text.
  if (std::string_view(eye.name) == "死灭邪眼") {
    if (Chance(0.75f)) {
      enemy->EnemyHp = 0;
      bm->AddBattleInfo(std::string("邪眼·") + "死灭邪眼" + "：直接抹杀了敌人！");
      // The health was written directly and no hit path ran, so the consequences of the damage
      // have to be started by hand. The return keeps the extra hit off a dead enemy.
      AfterEnemyDamage(bm);
      return;
    }
    // The failed kill replaces the usual 1.2 times attack with a quarter of maximum health: 500
    // for an enemy with 2000.
    dmg = std::max(1, Round(0.25 * enemy->EnemyMaxHp));
  }
  ExtraHit(bm, owner, target, dmg, std::string("邪眼·") + eye.name + "：额外造成 ", " 点伤害！");
}

void OnSpiderNest(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (bm && owner.IsPlayer() && e.IsBattleStart()) bm->ActivateSpiderNest(owner.player);
}

void OnPoisonousSilk(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target) || ThisRun()._inPoisonousSilk) return;
  // The guard holds the flag for the rest of this handler and gives it back on every way out,
  // including the early return after a hit that did not land.
  FlagGuard guard(ThisRun()._inPoisonousSilk);
  // The plain attack value goes to the hit, without ThroughDefence, as the line told below
  // promises.
  const int dmg = std::max(1, owner.player->playeratk);
  if (!ExtraHit(bm, owner, target, dmg, "毒惑诡丝：诡丝造成 ", " 点无法闪避无视防御的伤害！").landed) return;
  if (Chance(0.8f)) {
    // Both statuses hang on a single 80% roll but are tried one after the other; the call stands
    // before the || so that the second is tried even when the first has landed.
    bool applied = ApplyCopy(bm, target, "混乱");
    applied = ApplyCopy(bm, target, "中毒", 3) || applied;
    if (applied) bm->AddBattleInfo("毒惑诡丝：敌人陷入[混乱]并获得3层[中毒]！");
  }
}

void OnLifeDrainWeb(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  if (!enemy) return;
  if (Chance(0.8f)) {
    if (ApplyCopy(bm, enemy, "束缚")) bm->AddBattleInfo("生命汲取网：敌人被束缚！");
  }
  // Asks for the status and not for the roll, so a bind from an earlier turn or another talent
  // feeds the drain too.
  if (!Holds(bm, enemy, "束缚")) return;
  // 1% of the enemy's maximum health and at least 1: an enemy with 3000 loses up to 30.
  const int h = std::max(1, Round(0.01 * enemy->EnemyMaxHp));
  // ChangeIn gives a negative number for a loss, so the sign is turned for the log. The heal asks
  // for h itself, and the two numbers in the line may differ.
  const int lost = -ChangeIn(enemy->EnemyHp, [&] { OffEnemy(enemy, h); });
  bm->HealTarget(owner, h, false, [bm, lost](int gained) {
    if (const std::string line = DrainLine("生命汲取网：", "汲取", lost, gained, " 点"); !line.empty())
      bm->AddBattleInfo(line);
  });
  // The drain takes health without a hit, so its consequences are settled here, after the player
  // has been healed.
  AfterEnemyDamage(bm);
}

}  // namespace

// Lets other code read the 暗示 count that OnMindControl builds up. The cast is there because the
// table is keyed by a non-const pointer; the record is not written. No enemy, or one without an
// entry, gives 0.
int BattleTalentHooks::HintStacks(const EnemyData* enemy) {
  return enemy ? TalentSystem::Battle().hintStacks.Get(const_cast<EnemyData*>(enemy), 0) : 0;
}

namespace {

void OnMindControl(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  // The enemy must have strictly less spirit than the player; on a tie nothing happens and no roll
  // is made.
  if (!enemy || enemy->EnemyMny >= owner.player->playermny || !Chance(0.75f)) return;
  const int count = ++TalentSystem::Battle().hintStacks.GetOrAdd(enemy, 0);
  bm->AddBattleInfo(Fmt("心灵支配：敌人获得1层[暗示]，当前层数 {0}。", {S(count)}));
  // One layer at most comes with each turn start, so the kill takes eight successful rolls on the
  // same enemy.
  if (count < 8) return;
  enemy->EnemyHp = 0;
  bm->AddBattleInfo("心灵支配：暗示达到8层，敌人精神崩溃，直接死亡！");
  // The kill comes from a written 0 and not from a hit, so the death is declared first and the
  // follow-up of the damage runs after it.
  bm->DeclareDead(enemy);
  AfterEnemyDamage(bm);
  TalentSystem::Battle().hintStacks.Remove(enemy);
}

void OnImmortalEgg(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  if (!enemy) return;
  if (e.IsDamageDealt()) {
    if (!Chance(0.8f)) return;
    const int count = ++ThisBattle().eggStacks.GetOrAdd(enemy, 0);
    bm->AddBattleInfo(Fmt("不朽之卵：敌人获得1层[蛛卵]，当前层数 {0}。", {S(count)}));
  } else if (e.IsTurnStart()) {
    const int eggs = ThisBattle().eggStacks.Get(enemy, 0);
    // Eggs wait on the enemy until the player starts a turn below half health; until then they go
    // on gathering with each hit that wins its roll.
    if (eggs <= 0 || HealthRatio(owner) >= 0.5f) return;
    const int each = Round(0.1 * owner.player->playermaxhp);
    // Taken off before the heals, so anything a heal sets in motion finds no eggs left to absorb a
    // second time. The number lives on in eggs.
    ThisBattle().eggStacks.Remove(enemy);
    // One heal an egg; the line sums them and is told as the last one lands.
    int gained = 0;
    for (int i = 0; i < eggs; ++i) {
      const bool last = i + 1 == eggs;
      // The callback captures by reference and reads last, which ends with the loop pass, so it
      // relies on being run before HealTarget returns. With 3 eggs and 1000 maximum health there
      // are three heals of 100 and one line.
      bm->HealTarget(owner, each, false, [&](int g) {
        gained = engine::SatAdd(gained, g);
        if (!last) return;
        bm->AddBattleInfo(gained > 0 ? Fmt("不朽之卵：吸收 {0} 层蛛卵，回复 {1} 点生命！", {S(eggs), S(gained)})
                                     : Fmt("不朽之卵：吸收 {0} 层蛛卵！", {S(eggs)}));
      });
    }
  }
}

// Does not look at the event, so the battle is asked to apply the reduction at every event that
// reaches this talent; the suit and the theatre below are activated at the battle start.
void OnPuppetTrick(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  if (bm && owner.IsPlayer()) bm->ApplyPuppetTrickDamageReduction(owner.player);
}
void OnPuppetSuit(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (bm && owner.IsPlayer() && e.IsBattleStart()) bm->ActivatePuppetSuit(owner.player);
}
void OnPuppetTheater(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (bm && owner.IsPlayer() && e.IsBattleStart()) bm->ActivatePuppetTheater(owner.player);
}

// Five turn starts in a row with the same debuff make the player immune to it. The turn start
// updates the counts, grants immunity and then forgets debuffs that are no longer carried.
void OnResistanceMutation(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  auto& counts = ThisBattle()._statusDurations.GetOrAdd(owner.player);
  auto& immune = TalentSystem::Battle()._resistanceImmunity.GetOrAdd(owner.player);
  auto& list = bm->StatusesOf(owner);
  std::set<std::string> carried;
  // The names are copied out first, because RemoveAll changes the status list and would upset a
  // loop running over it.
  std::vector<std::string> names;
  for (const auto& s : list)
    if (s && s->Type == StatusType::Debuff) names.push_back(s->StatusName);
  for (const auto& name : names) {
    carried.insert(name);
    const int c = ++counts[name];
    // The immune test keeps the line from being told again if the count goes on past 5.
    if (c >= 5 && !immune.count(name)) {
      immune.insert(name);
      bm->AddBattleInfo("抗性突变：你对 [" + name + "] 产生了永久免疫！");
      RemoveAll(bm, owner, name);
    }
  }
  // A gap breaks the run: a poison carried for 3 turn starts and missing at the fourth starts
  // again from 1. The entry just made immune was carried this time and falls out at a later turn
  // start.
  std::erase_if(counts, [&](const auto& kv) { return !carried.count(kv.first); });
}

void OnAlienLimbBlade(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  using W = TalentSystem::WeaponType;
  if (!bm || !owner.IsPlayer()) return;
  if (e.IsTurnStart()) {
    // The new weapon gets its own first hit, so the mark of the last turn has to go before the
    // attack.
    ThisBattle()._weaponBuffApplied.Remove(owner.player);
    // The cast relies on the three weapons having the values 1 to 3, with 无 outside that range.
    const W weapon = static_cast<W>(engine::Random::Range(1, 3));
    ThisBattle()._currentWeapon.Set(owner.player, weapon);
    const float bonus = weapon == W::触手 ? 0.3f : weapon == W::镰刃 ? 0.5f : 0.4f;
    const char* name = weapon == W::触手 ? "触手" : weapon == W::镰刃 ? "镰刃" : "骨钻";
    if (Apply(bm, owner, Buff("异形肢刃", 1, bonus)))
      bm->AddBattleInfo(Fmt("异形肢刃：幻化出 [{0}]，攻击力增加 {1}%！", {name, Pct(bonus)}));
  } else if (HitOnEnemy(e, target)) {
    const W weapon = ThisBattle()._currentWeapon.Get(owner.player, W::无);
    if (weapon == W::无 || ThisBattle()._weaponBuffApplied.Contains(owner.player)) return;
    // Set before the status is tried, so the first hit of the turn uses up the effect even if the
    // enemy resists it.
    ThisBattle()._weaponBuffApplied.Add(owner.player);
    if (weapon == W::骨钻) {
      if (ApplyCopy(bm, target, "碎甲", 3)) bm->AddBattleInfo("异形肢刃·骨钻：使敌人获得 3 层 [碎甲]！");
    } else if (weapon == W::镰刃) {
      if (ApplyCopy(bm, target, "伤口")) bm->AddBattleInfo("异形肢刃·镰刃：使敌人获得 [伤口]！");
    } else {
      if (ApplyCopy(bm, target, "束缚")) bm->AddBattleInfo("异形肢刃·触手：使敌人 [束缚]！");
    }
  }
}

// The [惊吓] comes at the owner's turn start ("回合开始时"); the odd/even bonus is named by the
// round and granted at its start (the round loop calls it once, after the round's countdowns),
// so it holds through both turns of the round and its speed counts in the round's order.
void OnChaosKillingIntent(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  // Round 3 is odd and brings attack and speed; round 4 is even and brings critical rate and
  // critical damage, plus the chance of a wound.
  const bool even = bm->currentRound % 2 == 0;
  if (e.IsTurnStart()) {
    ThisBattle()._chaosBuffApplied.Remove(owner.player);
    if (EnemyData* enemy = CurrentEnemy(bm); enemy && Chance(0.8f)) {
      if (ApplyCopy(bm, enemy, "惊吓")) bm->AddBattleInfo("混沌杀气：敌人陷入 [惊吓]！");
    }
  } else if (e.IsNull()) {
    if (!even) {
      Status buff = Buff("混沌杀气·攻速", 1, 0.4f, 0, 0.3f);
      if (Apply(bm, owner, std::move(buff))) bm->AddBattleInfo("混沌杀气（单数回合）：攻击 +40%，速度 +30%！");
    } else {
      Status buff = Buff("混沌杀气·双暴", 1);
      buff.CriticalBonus = 0.5f;
      buff.CriticalDamageBonus = 0.5f;
      if (Apply(bm, owner, std::move(buff))) bm->AddBattleInfo("混沌杀气（双数回合）：暴击率 +50%，暴击伤害 +50%！");
    }
  } else if (HitOnEnemy(e, target)) {
    // Add tells whether the player was new to the set, so test and mark are one step. The first
    // hit after a turn start settles the matter, even in an odd round or against an enemy without
    // 惊吓.
    if (!ThisBattle()._chaosBuffApplied.Add(owner.player)) return;
    if (!even || !Holds(bm, target, "惊吓")) return;
    if (ApplyCopy(bm, target, "伤口")) bm->AddBattleInfo("混沌杀气（双数回合）：敌人获得 [伤口]！");
  }
}

void OnPerfectRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  // The flag on the enemy record limits the heal, as the handler itself accepts any event. It must
  // be cleared elsewhere before the talent can heal again.
  if (!bm || !owner.IsEnemy() || owner.enemy->hasRegeneratedThisTurn) return;
  if (HealthRatio(owner) >= 0.1f) return;
  // Set before the heal, so that an event raised by the healing does not start a second one while
  // health is still below 10%.
  owner.enemy->hasRegeneratedThisTurn = true;
  const int heal = Round(0.1 * owner.enemy->EnemyMaxHp);
  bm->HealTarget(owner, heal, false, [bm](int gained) {
    if (gained > 0) bm->AddBattleInfo(Fmt("完美再生：敌人回复 {0} 生命！", {S(gained)}));
  });
}

void OnSmoothMembrane(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart()) return;
  if (Apply(bm, owner, Buff("光滑薄膜", kWholeBattle, 0, 0, 0.2f, 0.2f)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的光滑薄膜生效：闪避+20%，速度+20%");
}

void OnLethalVenomSnake(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsDamageDealt() || target.IsEmpty()) return;
  if (Chance(0.75f) && ApplyCopy(bm, target, "中毒")) bm->AddBattleInfo("致命毒液：" + Word(target) + "中毒！");
}

// A heal of 40% of maximum health, once for as long as the flag on the enemy record stands. With
// 500 maximum health, 199 triggers it and adds 200, while 200 does not.
void OnMoltingRenewal(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsNull() || owner.enemy->hasMoltingRenewalUsed) return;
  if (HealthRatio(owner) >= 0.4f) return;
  owner.enemy->hasMoltingRenewalUsed = true;
  const int heal = Round(0.4 * owner.enemy->EnemyMaxHp);
  bm->HealTarget(owner, heal, false, [bm](int gained) {
    if (gained > 0) bm->AddBattleInfo(Fmt("蜕皮新生：敌人回复 {0} 生命！", {S(gained)}));
  });
}

void OnInfraredPerception(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart() || !bm->player) return;
  // A debuff on the player made of a negative bonus: the -0.2 lowers evasion for the whole battle.
  if (Apply(bm, bm->player, Status::Bonus("红外感知", StatusType::Debuff, kWholeBattle, 0, 0, 0, -0.2f)))
    bm->AddBattleInfo("红外感知：你的闪避率降低20%！");
}

void OnPetrifyingGaze(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  if (enemy && Chance(0.75f) && ApplyCopy(bm, enemy, "石化")) bm->AddBattleInfo("石化凝视：敌人[石化]！");
}

// A stack of snake hair softens the hit by 80% of the raw defence.
void OnSnakeHairDanceHit(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || !owner.IsPlayer()) return;
  // A pointer into the table, so the layer is taken off in place. Unlike GetOrAdd, a player
  // without hair gets no entry.
  int* stacks = TalentSystem::Battle().snakeHairStacks.Find(owner.player);
  if (!stacks || *stacks <= 0) return;
  --*stacks;
  bm->AddBattleInfo(Fmt("蛇发之舞：消耗 1 层蛇发，剩余 {0} 层", {S(*stacks)}));
  const int d = e.Amount();
  // With 50 defence a layer takes off 40: a hit of 100 becomes 60, a hit of 30 becomes 1. The
  // layer is spent even when nothing could be softened.
  const int softened = std::max(1, d - Round(0.8 * owner.player->playerdef));
  e.SetDamage(softened);
  if (d - softened > 0) bm->AddBattleInfo(Fmt("蛇发之舞减免了 {0} 点伤害！", {S(d - softened)}));
}

void OnSnakeHairDance(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (!e.IsTurnStart()) return;
  int& count = TalentSystem::Battle().snakeHairStacks.GetOrAdd(owner.player, 0);
  // With no layer spent the count runs 4, 8, 12, 16, so the burst comes at the fourth turn start.
  // Layers used up by OnSnakeHairDanceHit put it off.
  count += 4;
  bm->AddBattleInfo(Fmt("蛇发之舞：蛇发层数增加至 {0}", {S(count)}));
  if (count < 15) return;
  // Emptied before the burst strikes, and also when there is no enemy to strike.
  count = 0;
  EnemyData* enemy = CurrentEnemy(bm);
  if (!enemy) return;
  const int dmg = ThroughDefence(1.2 * owner.player->playeratk, enemy);
  if (!ExtraHit(bm, owner, enemy, dmg, "蛇发之舞爆发：造成 ", " 点伤害！").landed) return;
  bool applied = ApplyCopy(bm, enemy, "惊吓");
  applied = ApplyCopy(bm, enemy, "混乱") || applied;
  applied = ApplyCopy(bm, enemy, "恐惧") || applied;
  if (applied) bm->AddBattleInfo("蛇发之舞：敌人获得[惊吓][混乱][恐惧]！");
}

void OnMentalPollution(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  Combatant enemy;
  if (e.IsTurnStart()) {
    // Two ways lead to the same status: an 80% roll at turn start, and a hit on the enemy without
    // a roll. In both, an unset Combatant means there is nobody to pollute.
    if (EnemyData* current = CurrentEnemy(bm); current && Chance(0.8f)) enemy = current;
  } else if (HitOnEnemy(e, target)) {
    enemy = target;
  }
  if (enemy && ApplyCopy(bm, enemy, "污染")) bm->AddBattleInfo("精神污染：敌人获得 1 层[污染]！");
}

void OnScaleMimicry(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsTurnStart()) return;
  // A new bonus between 1% and 51% for a single turn, rolled again at the next turn start.
  const float b = engine::Random::Range(0.01f, 0.51f);
  if (Apply(bm, owner, Buff("鳞甲拟态", 1, 0, b)))
    bm->AddBattleInfo(Fmt("{0}的鳞甲拟态生效，防御增加 {1}%（持续1回合）",
                          {owner.IsPlayer() ? std::string("你") : owner.enemy->EnemyName, Pct(b)}));
}

void OnRegenerativeArmor(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  if (!bm || owner.IsEmpty()) return;
  const float lost = 1.0f - HealthRatio(owner);
  // Full tenths of health lost, at most five: 35% lost gives 3 steps and 15% defence, and from 50%
  // on it stays at 25%.
  const int steps = std::min(5, static_cast<int>(std::floor(lost / 0.1f)));
  const float bonus = static_cast<float>(std::max(0, steps)) * 0.05f;
  if (bonus > 0) {
    if (auto s = Find(bm, owner, "断尾复甲")) {
      // The held status is rewritten instead of a new one being added, so the bonus follows the
      // health up and down without piling up.
      s->DefenseBonus = bonus;
    } else if (!Apply(bm, owner, Buff("断尾复甲", kWholeBattle, 0, bonus))) {
      return;
    }
    bm->AddBattleInfo(Fmt("{0}的断尾复甲提供 {1}% 防御加成（生命已损失 {2}%）",
                          {owner.IsPlayer() ? std::string("你") : owner.enemy->EnemyName, Pct(bonus), Pct(lost)}));
  } else if (auto s = Find(bm, owner, "断尾复甲")) {
    // Less than a tenth lost means no bonus, and the status goes altogether. The erase removes the
    // entry that Find returned, not whatever shares its name.
    std::erase(bm->StatusesOf(owner), s);
  }
}

void OnBurrowStealth(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsTurnStart() || !Chance(0.5f)) return;
  if (Apply(bm, owner, Buff("钻地潜行", 1, 0, 0, 0, 0.4f)))
    bm->AddBattleInfo((owner.IsPlayer() ? std::string("你") : owner.enemy->EnemyName) +
                      "钻入地下，闪避率 +40%（持续1回合）");
}

void OnLionRoar(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageDealt() || target.IsEmpty()) return;
  // Two separate rolls: a hit may stun, unsettle, do both or do neither.
  if (Chance(0.4f)) ApplyStun(bm, target);
  if (Chance(0.6f)) ApplyCopy(bm, target, "躁乱");
}

void OnThroatKill(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageDealt() || target.IsEmpty() || !Chance(0.7f)) return;
  // One 70% roll decides for both statuses; the second is tried whatever became of the first.
  bool applied = ApplyCopy(bm, target, "弱点");
  applied = ApplyCopy(bm, target, "伤口") || applied;
  if (applied) bm->AddBattleInfo(std::string(owner.IsEnemy() ? "敌人" : "玩家") + "的锁喉扑杀：附加[弱点]和[伤口]！");
}

// Has no effect on any event; it gives 战争冲锋 a handler, so the name is known to the system like the
// others.
void DoesNothing(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// Binds the talent names to the handlers above; the names must match the talent data exactly,
// since they are the lookup keys.
void RegisterBruteFamily() {
  TalentSystem::RegisterTalent("坚韧体质", OnSturdyPhysique);
  TalentSystem::RegisterTalent("巨力粉碎", OnShatteringSmash);
  TalentSystem::RegisterTalent("邪眼", OnEvilEye);
  TalentSystem::RegisterTalent("幽蛛织就", OnSpiderNest);
  TalentSystem::RegisterTalent("毒惑诡丝", OnPoisonousSilk);
  TalentSystem::RegisterTalent("生命汲取网", OnLifeDrainWeb);
  TalentSystem::RegisterTalent("心灵支配", OnMindControl);
  TalentSystem::RegisterTalent("不朽之卵", OnImmortalEgg);
  TalentSystem::RegisterTalent("人偶戏法", OnPuppetTrick);
  TalentSystem::RegisterTalent("人偶皮套", OnPuppetSuit);
  TalentSystem::RegisterTalent("人偶剧场", OnPuppetTheater);
  TalentSystem::RegisterTalent("抗性突变", OnResistanceMutation);
  TalentSystem::RegisterTalent("异形肢刃", OnAlienLimbBlade);
  TalentSystem::RegisterTalent("混沌杀气", OnChaosKillingIntent);
  TalentSystem::RegisterTalent("完美再生", OnPerfectRegeneration);
  TalentSystem::RegisterTalent("光滑薄膜", OnSmoothMembrane);
  TalentSystem::RegisterTalent("致命毒液", OnLethalVenomSnake);
  TalentSystem::RegisterTalent("蜕皮新生", OnMoltingRenewal);
  TalentSystem::RegisterTalent("红外感知", OnInfraredPerception);
  TalentSystem::RegisterTalent("石化凝视", OnPetrifyingGaze);
  // Takes two handlers: one runs before damage in the reduction stage, for each hit, and spends
  // layers; the other gets the ordinary events and grows them. Both work on the same
  // snakeHairStacks count.
  TalentSystem::RegisterBeforeDamageTalent("蛇发之舞",
                                           BeforeDamageHooks::Chained(TalentHooks::kChainReduction, /*perHit=*/true),
                                           OnSnakeHairDanceHit, OnSnakeHairDance);
  TalentSystem::RegisterTalent("精神污染", OnMentalPollution);
  TalentSystem::RegisterTalent("鳞甲拟态", OnScaleMimicry);
  TalentSystem::RegisterTalent("断尾复甲", OnRegenerativeArmor);
  TalentSystem::RegisterTalent("钻地潜行", OnBurrowStealth);
  TalentSystem::RegisterTalent("雄狮之吼", OnLionRoar);
  TalentSystem::RegisterTalent("锁喉扑杀", OnThroatKill);
  TalentSystem::RegisterTalent("战争冲锋", DoesNothing);
}

}  // namespace game
