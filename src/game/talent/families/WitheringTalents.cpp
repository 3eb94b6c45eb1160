// Withering and undeath, wolf, blade, scale and molting, and demon talents (the demon ones feed and
// spend the stacking buff "魔气").

#include <array>
#include <string>

#include "engine/Format.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {
namespace {

using namespace talentkit;

// What this family's talents remember in the running battle: ends with it.
struct WitheringBattleMemory {
  // Owners whose 魔气 grant at low health has been made; the extra attack of 魔影 does not depend on
  // it.
  TalentSet<Combatant> demonShadowTriggered;
  // Holds only owners whose revival succeeded, so a lost draw leaves the talent open for another
  // try.
  TalentSet<Combatant> soulFireUsed;
  // OnPerception uses the result of Add as its test, so looking up and marking are one step here.
  TalentSet<Combatant> perceptionEvasionAdded;
};
// Handlers reach their sets through this reference, so a mark made by one call is seen by the next
// call in the same battle.
WitheringBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<WitheringBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct WitheringRunMemory {
  // A set rather than a flag: it blocks one owner's nested call without blocking another owner's.
  TalentSet<Combatant> _wolfSoulTriggering;
  // This flag and the two below are shared by both sides: while one combatant's extra hit runs,
  // the same talent of the other side is muted too.
  bool _inPowerStrike = false;
  bool _demonShadowExtraAttackProcessing = false;
  bool _huntingProcessing = false;
};
WitheringRunMemory& ThisRun() { return TalentSystem::Run().Part<WitheringRunMemory>(); }

// The player's talent strike on the enemy: an extra hit on the enemy's hit path (its
// before-damage talents and its death check), logged with the damage done.
void StrikeEnemy(BattleManager* bm, EnemyData& enemy, float x, bool ignoreDefense, const std::string& before,
                 const std::string& after) {
  // The raw path skips defence but still does at least 1 damage, so an attack of 0 cannot produce
  // an empty blow. The other path hands the unrounded value to ThroughDefence together with the
  // enemy.
  const int d = ignoreDefense ? std::max(1, Round(x)) : ThroughDefence(x, &enemy);
  // The attacker is bm->player, not a combatant passed in, so this helper fits only talents owned
  // by the player.
  ExtraHit(bm, bm->player, &enemy, d, before, after);
}

// Returned as float so that the talent multipliers keep their fraction until the final rounding.
float Atk(const playerattributes& p) { return static_cast<float>(p.playeratk); }

// ---------------- Withering and undeath ----------------

void OnWitheredLeafStorm(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  // An owner without a player leaves at the next line, so this talent does nothing for an enemy
  // that holds it.
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  if (e.IsTurnStart()) {
    EnemyData* enemy = bm->currentEnemy.get();
    if (!enemy || TalentSystem::Battle().leafStormProcessed.Contains(bm)) return;
    // The mark is keyed by the battle manager, not by the owner, and is set before the strike: a
    // turn-start call nested in the strike would already find it and stop.
    TalentSystem::Battle().leafStormProcessed.Add(bm);
    // With an attack of 100 the strike goes in as 130, before defence is taken into account.
    StrikeEnemy(bm, *enemy, 1.3f * Atk(*player), false, "枯叶风暴：造成 ", " 点伤害！");
    if (Chance(0.75f)) {
      if (ApplyCopy(bm, enemy, "侵蚀", 3)) bm->AddBattleInfo("枯叶风暴：敌人获得3层[侵蚀]！");
    }
  } else if (e.IsDamageDealt() && target.IsEnemy()) {
    // The follow-up ignores leafStormProcessed, so it answers damage dealt to the enemy again and
    // again, with its own 75% roll for 侵蚀.
    StrikeEnemy(bm, *target.enemy, 1.3f * Atk(*player), false, "枯叶风暴（追加）：造成 ", " 点额外伤害！");
    if (Chance(0.75f)) {
      if (ApplyCopy(bm, target.enemy, "侵蚀", 3)) bm->AddBattleInfo("枯叶风暴（追加）：敌人获得3层[侵蚀]！");
    }
  }
}

// Trades an enemy's mental power for health, once per battle. It answers only the call without an
// event, and only when the owner has an enemy behind it.
void OnScatteredBoneRecombination(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  EnemyData* enemy = owner.enemy;
  if (!enemy || !bm || !e.IsNull()) return;
  // The limit is strict: a health ratio of exactly 0.1 does not trigger it.
  if (TalentSystem::Battle().scatteredBoneUsed.Contains(owner) || HealthRatio(enemy) >= 0.1f) return;
  // Half of the current mental power is paid, and the share of the maximum that this makes is
  // returned as the same share of maximum health. With 40 of 100 power and 500 maximum health, the
  // cost is 20 and the heal is 0.2 * 500 = 100.
  const int cost = Round(0.5f * static_cast<float>(enemy->EnemyMny));
  // With nothing to pay, the handler leaves before the mark is set, so the talent is still
  // available later in the battle.
  if (cost <= 0) return;
  enemy->EnemyMny = std::max(0, enemy->EnemyMny - cost);
  // Without a mental-power maximum there is nothing to convert (no division by zero).
  const int heal = enemy->EnemyMaxMny > 0 ? Round(static_cast<float>(cost) / static_cast<float>(enemy->EnemyMaxMny) *
                                                  static_cast<float>(enemy->EnemyMaxHp))
                                          : 0;
  // The log is written from the amount really gained, not from the amount asked for; when nothing
  // was gained it names only the cost.
  bm->HealTarget(enemy, heal, false, [bm, cost](int gained) {
    bm->AddBattleInfo("散骨重组：消耗" + std::to_string(cost) + "精神力" +
                      (gained > 0 ? "，回复" + std::to_string(gained) + "生命！" : std::string("！")));
  });
  TalentSystem::Battle().scatteredBoneUsed.Add(owner);
}

// Grants 不灭 when the player is close to death, checked on the call without an event.
void OnUndyingSoul(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm || !e.IsNull()) return;
  // The threshold is a flat 9 health points, not a share of the maximum, and it includes zero and
  // below.
  if (TalentSystem::Battle().undyingSoulTriggered.Contains(owner) || player->playerhp > 9) return;
  // Marked before the status is applied, so a refused 不灭 still uses up the one chance of this
  // battle.
  TalentSystem::Battle().undyingSoulTriggered.Add(owner);
  if (ApplyCopy(bm, player, "不灭", 0, 4, true)) bm->AddBattleInfo("不灭之魂：获得[不灭]状态，持续4回合！");
}

// ---------------- Wolves ----------------

void OnSoulFire(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  // The event is not looked at: whatever call arrives, an enemy owner at zero health or below is
  // what matters.
  EnemyData* enemy = owner.enemy;
  if (!enemy || !bm) return;
  if (ThisBattle().soulFireUsed.Contains(owner) || enemy->EnemyHp > 0) return;
  // The draw comes before the mark, so a failed one does not spend the talent.
  if (!Chance(0.5f)) return;
  // Health is written directly instead of going through HealTarget. An enemy with 1000 maximum
  // health stands up again with 300.
  enemy->EnemyHp = Round(0.3f * static_cast<float>(enemy->EnemyMaxHp));
  ThisBattle().soulFireUsed.Add(owner);
  bm->AddBattleInfo("灵魂之火：敌人回复" + std::to_string(enemy->EnemyHp) + "生命，重燃战斗意志！");
}

void OnSuppressingBite(Combatant, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !target || !e.IsDamageDealt()) return;
  // Bleeding is tried on each damaging hit, while fear has its own 30% roll and does not depend on
  // whether the bleeding landed.
  if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("压制撕咬：" + Word(target) + "获得1层流血！");
  if (Chance(0.3f) && ApplyCopy(bm, target, "畏惧")) bm->AddBattleInfo("压制撕咬：" + Word(target) + "陷入畏惧！");
}

// Keeps the buff in step with the clock at the owner's turn start: added at night, taken off by
// day. A change of time in the middle of a turn shows only at the next turn start.
void OnNightWalker(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  auto& list = bm->StatusesOf(owner);
  if (BattleManager::IsNight()) {
    // A buff already held is left alone; without this test it would be applied and logged again on
    // each night turn.
    if (BattleManager::HasStatus(list, "夜行")) return;
    if (Apply(bm, owner, Status::Bonus("夜行", StatusType::Buff, -1, 0, 0, 0.2f, 0.15f)))
      bm->AddBattleInfo(Word(owner) + "的夜行生效：速度+20%，闪避+15%");
  } else {
    // This removal is what ties the buff to the night, as nothing else in this handler ends it.
    BattleManager::RemoveAllStatuses(list, "夜行");
  }
}

// A 40% chance of a full extra attack after damage dealt, for either side. The guard test comes
// first, so an extra hit that reports damage again cannot start another hunt.
void OnHunting(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !target || !e.IsDamageDealt() || ThisRun()._huntingProcessing) return;
  if (!Chance(0.4f)) return;
  // The guard object clears the flag when it goes out of scope, which also covers the early return
  // after a dodge.
  FlagGuard guard(ThisRun()._huntingProcessing);
  const SkillData skill = StrikeSkill();
  // Both are filled in by CalculateDamage. Only the dodge changes what happens here; the critical
  // result is not read afterwards.
  bool crit = false, dodged = false;
  const int d = BattleManager::CalculateDamage(owner, target, &skill, bm, crit, dodged);
  if (dodged) {
    bm->AddBattleInfo("狩猎额外攻击被闪避！");
    return;
  }
  ExtraHit(bm, owner, target, d, "狩猎额外攻击造成 ", " 点伤害！");
}

void OnInfectionClaw(Combatant, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !target || !e.IsDamageDealt()) return;
  // The three results are stored first so that each effect is tried even when an earlier one was
  // refused; the message then lists just those that landed, and with none there is no message.
  const bool wounded = ApplyCopy(bm, target, "伤口");
  const bool poisoned = ApplyCopy(bm, target, "中毒", 3);
  const bool weakened = Apply(bm, target, DefenseDebuff("感染之爪", 0.15f));
  if (const std::string told =
          Landed({{wounded, "获得[伤口]"}, {poisoned, "3层[中毒]"}, {weakened, "防御降低15%"}}, "、");
      !told.empty())
    bm->AddBattleInfo("感染之爪：" + Word(target) + told);
}

// One link after another of the elemental wolf chain, each with the same chance (a draw equal to it
// still succeeds); the chain ends at the first failed draw or when the enemy dies.
void CallElementalWolf(playerattributes* player, EnemyData* enemy, BattleManager* bm, float nextProb) {
  // A stack count of 0 marks a status that is applied and logged without a number of layers.
  struct Wolf {
    const char* name;
    float multiplier;
    const char* status;
    int stacks;
  };
  static constexpr std::array<Wolf, 5> wolves = {{{"雷狼影", 1.5f, "麻痹", 0},
                                                  {"火狼影", 1.4f, "灼烧", 3},
                                                  {"冰狼影", 1.4f, "冰冻", 3},
                                                  {"风狼影", 1.4f, "伤口", 0},
                                                  {"毒狼影", 1.4f, "中毒", 3}}};
  if (!player || !bm) return;
  // Since a draw equal to the chance succeeds, the separate test for a chance above zero is
  // needed: otherwise a chance of 0 would pass on a draw of exactly 0.
  while (enemy && enemy->EnemyHp > 0 && nextProb > 0 && !(engine::Random::Value() > nextProb)) {
    // The clamp keeps the index within the five entries whatever the random call returns.
    const Wolf& wolf = wolves[static_cast<size_t>(std::clamp(engine::Random::Range(0, 4), 0, 4))];
    const int d = ThroughDefence(wolf.multiplier * Atk(*player), enemy);
    // A hit that did not land ends the whole chain, and its wolf leaves no status.
    if (!ExtraHit(bm, player, enemy, d, std::string("元素狼影：") + wolf.name + " 造成 ", " 点伤害！").landed) return;
    // The hit may have brought the enemy to zero, and a dead enemy gets no status.
    if (enemy->EnemyHp <= 0) return;
    if (ApplyCopy(bm, enemy, wolf.status, wolf.stacks)) {
      std::string line = std::string("元素狼影：附加 ") + wolf.status;
      // Yields for example "附加 灼烧 3层！" for the fire wolf but just "附加 麻痹！" for the thunder wolf.
      if (wolf.stacks > 0) {
        line += ' ';
        line += std::to_string(wolf.stacks);
        line += "层";
      }
      bm->AddBattleInfo(line + "！");
    }
    // From the second link on the chance is fixed here, whatever value the caller started with.
    nextProb = 0.6f;
  }
}

void OnElementalWolfShadow(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt()) return;
  if (TalentSystem::Run()._inElementalWolfShadow) return;
  // Blocks a second chain from starting inside the first, should a wolf's own hit come back as
  // damage dealt.
  FlagGuard guard(TalentSystem::Run()._inElementalWolfShadow);
  CallElementalWolf(owner.player, target.enemy, bm, 0.6f);
}

// The owner's turn start: the buff at night, none by day.
void OnMoonlightRage(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  auto& list = bm->StatusesOf(owner);
  if (BattleManager::IsNight()) {
    if (BattleManager::HasStatus(list, "月光狂暴")) return;
    // The bonuses are positional: attack 0.25, speed 0.2, critical chance 0.3 and critical damage
    // 0.3, with zeros for those not given. A shifted argument would still compile, so compare with
    // the log text when changing one.
    if (Apply(bm, owner, Status::Bonus("月光狂暴", StatusType::Buff, -1, 0.25f, 0, 0.2f, 0, 0, 0, 0.3f, 0.3f)))
      bm->AddBattleInfo(Word(owner) + "的月光狂暴触发：攻击+25%，速度+20%，双暴+30%");
  } else {
    BattleManager::RemoveAllStatuses(list, "月光狂暴");
  }
}

// Battle start: the evasion buff once per owner, then the roll for 弱点 on the opponent.
void OnPerception(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsBattleStart()) return;
  // The mark is set even if the buff is then refused, so the evasion is not tried a second time
  // for this owner.
  if (ThisBattle().perceptionEvasionAdded.Add(owner)) {
    if (Apply(bm, owner, Status::Bonus("感知", StatusType::Buff, -1, 0, 0, 0, 0.25f)))
      bm->AddBattleInfo(Word(owner) + "的感知：闪避率+25%");
  }
  const Combatant opponent = Opponent(owner, target, bm);
  // This roll stands outside the once-per-owner test. The draw is made only when there is an
  // opponent, and the status is applied only when the draw succeeds.
  if (opponent && Chance(0.75f) && ApplyCopy(bm, opponent, "弱点"))
    bm->AddBattleInfo("感知：" + Word(opponent) + "获得[弱点]！");
}

// The low-health check after damage (no event): revives at most once per battle.
void OnUndyingWolfSoul(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm || !e.IsNull() || ThisRun()._wolfSoulTriggering.Contains(owner)) return;
  if (TalentSystem::Battle().wolfSoulUsed.Contains(owner)) return;
  // The draw is made only below 3% health, and a lost one leaves wolfSoulUsed untouched, so a
  // later check in the same battle may succeed.
  if (HealthRatio(player) >= 0.03f || !Chance(0.5f)) return;
  // Both marks are set before healing, so a health check raised during the heal finds the talent
  // already spent.
  TalentSystem::Battle().wolfSoulUsed.Add(owner);
  ThisRun()._wolfSoulTriggering.Add(owner);
  // Asks for exactly the missing health: at 2 of 100 that is 98.
  bm->HealTarget(player, player->playermaxhp - player->playerhp, false,
                 [bm](int) { bm->AddBattleInfo("不灭狼魂：生命完全恢复！"); });
  bool raised = true;
  // An existing buff is raised in place instead of being joined by a second one: an attack bonus
  // of 0.2 becomes 0.4. On this path `raised` keeps its starting value of true.
  if (auto soul = BattleManager::FindStatus(bm->playerStatuses, TalentSystem::WOLF_SOUL_BUFF)) {
    soul->AttackBonus += 0.2f;
    soul->SpeedBonus += 0.2f;
    soul->CriticalBonus += 0.2f;
    soul->CriticalDamageBonus += 0.2f;
  } else {
    raised = Apply(bm, player,
                   Status::Bonus(std::string(TalentSystem::WOLF_SOUL_BUFF), StatusType::Buff, -1, 0.2f, 0, 0.2f, 0, 0,
                                 0, 0.2f, 0.2f));
  }
  if (raised) bm->AddBattleInfo("不灭狼魂：攻击、速度、暴击率、暴击伤害永久提升20%！");
  // This mark has no scope guard, so a return added between setting it and this line would leave
  // the owner blocked.
  ThisRun()._wolfSoulTriggering.Remove(owner);
}

// ---------------- Blades ----------------

void OnPhantomSlash(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt()) return;
  // One 90% roll decides over both the strike and the defence debuff.
  if (!Chance(0.9f)) return;
  // With an attack of 100 this does 80, as the flag skips the step through defence.
  StrikeEnemy(bm, *target.enemy, 0.8f * Atk(*owner.player), true, "昙切虚断：额外造成 ", " 点无视防御的伤害！");
  if (Apply(bm, target, DefenseDebuff("昙切虚断", 0.2f))) bm->AddBattleInfo("昙切虚断：敌人防御降低20%！");
}

void OnSicklePoison(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt()) return;
  bool applied = ApplyCopy(bm, target, "中毒", 3);
  // ApplyCopy stands to the left of the || on purpose: in the other order a successful poison
  // would short-circuit it and the wound would never be tried.
  applied = ApplyCopy(bm, target, "伤口") || applied;
  if (applied) bm->AddBattleInfo("镰刃淬毒：敌人获得3层[中毒]和[伤口]！");
}

// Adds half of the damage just dealt as a second hit, on a 50% roll: 40 damage brings 20 more. The
// flag keeps that second hit from being halved and added again.
void OnPowerStrike(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !target || !e.IsDamageDealt() || ThisRun()._inPowerStrike) return;
  if (e.Amount() <= 0 || !Chance(0.5f)) return;
  const int extra = Round(0.5f * static_cast<float>(e.Amount()));
  // Small hits whose half rounds to nothing stop here and produce neither a hit nor a message.
  if (extra <= 0) return;
  FlagGuard guard(ThisRun()._inPowerStrike);
  ExtraHit(bm, owner, target, extra, "蓄力扑击：额外造成 ", " 点伤害！");
}

// ---------------- Scales and molting ----------------

void OnMoltingHeal(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsNull() || TalentSystem::Battle().moltingHealUsed.Contains(owner)) return;
  const float ratio = HealthRatio(owner);
  if (ratio >= 0.3f) return;
  const int maxHp = owner.IsPlayer() ? owner.player->playermaxhp : owner.enemy->EnemyMaxHp;
  // The heal is 45% of maximum health, not of what is missing: 90 for a maximum of 200.
  const int heal = Round(0.45f * static_cast<float>(maxHp));
  // Marked before healing, so a nested check cannot heal twice. The use is spent even if nothing
  // is gained, in which case no line is logged.
  TalentSystem::Battle().moltingHealUsed.Add(owner);
  bm->HealTarget(owner, heal, false, [bm, owner](int gained) {
    if (gained > 0) bm->AddBattleInfo(Word(owner) + "的蜕皮疗伤发动，恢复了 " + std::to_string(gained) + " 点生命！");
  });
}

void OnVenomMist(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  const Combatant opponent = Opponent(owner, target, bm);
  // Without an opponent no draw is made at all.
  if (!opponent || !Chance(0.4f)) return;
  if (ApplyCopy(bm, opponent, "中毒", 2)) bm->AddBattleInfo("毒雾喷吐：" + Word(opponent) + "获得了2层中毒！");
}

void OnScaleIllusion(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  const Combatant opponent = Opponent(owner, target, bm);
  if (!opponent || !Chance(0.5f)) return;
  if (ApplyCopy(bm, opponent, "迷幻")) bm->AddBattleInfo("鳞光致幻：" + Word(opponent) + "陷入迷幻！");
}

// Takes one removable debuff, chosen uniformly, off the owner's list; null when it holds fewer than
// `atLeast`.
std::shared_ptr<Status> TakeRandomDebuff(BattleManager* bm, Combatant owner, size_t atLeast) {
  auto& list = bm->StatusesOf(owner);
  const auto debuffs = Removable(list, StatusType::Debuff);
  // The test for an empty list also covers an `atLeast` of 0; without it `last` would be -1 and
  // the clamp below would get a lower bound above its upper one.
  if (debuffs.empty() || debuffs.size() < atLeast) return nullptr;
  const int last = static_cast<int>(debuffs.size()) - 1;
  auto picked = debuffs[static_cast<size_t>(std::clamp(engine::Random::Range(0, last), 0, last))];
  // Erases by pointer, so another debuff with the same name stays. The returned pointer keeps the
  // status alive, which lets callers still read its name.
  std::erase(list, picked);
  return picked;
}

void OnResistanceSkin(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  auto removed = TakeRandomDebuff(bm, owner, 1);
  if (!removed) return;
  auto immunity = std::make_shared<Status>(Status::Bonus("抗性皮肤-免疫", StatusType::Buff, 3));
  // The immunity status itself is generic; the name stored here says which status it is meant for.
  immunity->CustomData = removed->StatusName;
  // The debuff is gone whether or not the immunity is accepted; the result only decides how the
  // message ends.
  const bool immune = bm->AddStatusToTarget(owner, immunity);
  bm->AddBattleInfo(Word(owner) + " 的抗性皮肤清除了 [" + removed->StatusName + "]" +
                    (immune ? "，并在3回合内免疫该状态。" : "。"));
}

void OnElementalClaw(Combatant, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !target || !e.IsDamageDealt()) return;
  static constexpr std::array<const char*, 4> elements = {"麻痹", "冰冻", "灼烧", "中毒"};
  const int i = std::clamp(engine::Random::Range(0, 3), 0, 3);
  // Index 0 is 麻痹, which is applied with 0 stacks; the other three get one layer.
  if (!ApplyCopy(bm, target, elements[static_cast<size_t>(i)], i == 0 ? 0 : 1)) return;
  bm->AddBattleInfo("元素爪击：" + Word(target) + " 获得了 [" + elements[static_cast<size_t>(i)] + "]！");
}

void OnRegenerativeScale(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart() || !Chance(0.8f)) return;
  if (ApplyCopy(bm, owner, "鳞甲")) bm->AddBattleInfo(Word(owner) + "的再生龙鳞生效，获得了 [鳞甲]！");
}

void OnMoltCleanse(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner || !e.IsTurnStart()) return;
  // Needs six removable debuffs: with five nothing happens, with six one goes and five remain.
  auto removed = TakeRandomDebuff(bm, owner, 6);
  if (!removed) return;
  bm->AddBattleInfo(Word(owner) + "的蜕皮清创清除了 [" + removed->StatusName + "] ！");
}

// Runs before the damage is done and rewrites the amount of the hit, so it takes an IncomingHit
// instead of a TalentEvent.
void OnThickSnakeSkin(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || !owner) return;
  const int incoming = e.Amount();
  // 70% of the blow is kept: 100 becomes 70, and the log reports the 30 taken off.
  const int reduced = Round(0.7f * static_cast<float>(incoming));
  e.SetDamage(reduced);
  if (incoming - reduced <= 0) return;  // a blow too small to soften
  bm->AddBattleInfo(std::string(owner.IsPlayer() ? "你的" : "敌人的") + "厚蛇皮减免了 " +
                    std::to_string(incoming - reduced) + " 点伤害！");
}

// ---------------- Demon ----------------

void OnDeathWhisper(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  // Two roles in one handler: a layer of 魔气 at turn start, and on damage dealt a roll for fear
  // followed by a possible instant kill.
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  if (e.IsTurnStart()) {
    AddDemonQi(bm, player);
    bm->AddBattleInfo("亡语低吟：获得1层魔气。");
    return;
  }
  if (!e.IsDamageDealt() || !target.IsEnemy()) return;
  EnemyData* enemy = target.enemy;
  if (Chance(0.8f)) {
    if (ApplyCopy(bm, enemy, "恐惧", 1)) bm->AddBattleInfo("亡语低吟：敌人获得1层恐惧！");
  }
  // Checked after the fear roll above, so a state brought about by that layer counts in this same
  // call.
  if (!BattleManager::HasStatus(bm->enemyStatuses, "深度恐惧")) return;
  auto qi = BattleManager::FindStatus(bm->playerStatuses, "魔气");
  // Each layer of 魔气 is worth one percent: 25 layers give 0.25, logged as 25.0%.
  const float chance = static_cast<float>(qi ? qi->Stacks : 0) / 100.0f;
  // The comparison is strict, so without any layers even a draw of 0 does not kill.
  if (!(engine::Random::Value() < chance)) return;
  // Setting health to zero bypasses the normal hit path, which is why the death handling is called
  // by hand below.
  enemy->EnemyHp = 0;
  bm->AddBattleInfo("亡语低吟：敌人处于深度恐惧，" + enemy->EnemyName + " 被直接击杀！（概率 " +
                    engine::FormatF1(chance * 100.0f) + "%）");
  // Kept as the last step: the enemy's name has been read by now and the pointer is not used
  // afterwards.
  bm->HandleEnemyDeath();
}

void OnDemonShadow(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm) return;
  // Stands before the event filter, so any call for this owner can notice health below 70%. The
  // mark is set before the layers are applied and so holds even if they are refused.
  if (!ThisBattle().demonShadowTriggered.Contains(owner) && HealthRatio(player) < 0.7f) {
    ThisBattle().demonShadowTriggered.Add(owner);
    if (ApplyCopy(bm, player, "魔气", 10)) bm->AddBattleInfo("魔影：生命低于70%，获得10层[魔气]！");
  }
  if (!e.IsDamageDealt() || !target.IsEnemy() || ThisRun()._demonShadowExtraAttackProcessing) return;
  if (!Chance(0.5f)) return;
  // Covers only the extra attack; the low-health grant above can still happen during a nested
  // call.
  FlagGuard guard(ThisRun()._demonShadowExtraAttackProcessing);
  const SkillData skill = StrikeSkill();
  bool crit = false, dodged = false;
  const int strike = BattleManager::CalculateDamage(owner, target, &skill, bm, crit, dodged);
  if (dodged) {
    bm->AddBattleInfo("魔影的额外攻击被闪避！");
    return;
  }
  EnemyData* enemy = target.enemy;
  // The subtraction is floored at 1: a strike of 50 against a defence of 20 does 30, and one of 15
  // still does 1.
  const int d = std::max(1, strike - enemy->EnemyDef);
  ExtraHit(bm, owner, target, d, "魔影：额外造成 ", " 点伤害！");
}

void OnDeathGrip(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt()) return;
  // A single 80% roll covers the strike and both layers; after it, each layer is applied and
  // logged on its own.
  if (!Chance(0.8f)) return;
  StrikeEnemy(bm, *target.enemy, 1.8f * Atk(*owner.player), false, "死亡之握：鬼手造成 ", " 点伤害！");
  if (ApplyCopy(bm, target, "侵蚀", 1)) bm->AddBattleInfo("死亡之握：敌人获得1层[侵蚀]！");
  if (ApplyCopy(bm, owner, "魔气", 1)) bm->AddBattleInfo("死亡之握：自身获得1层[魔气]！");
}

void OnCursedBite(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt()) return;
  EnemyData* enemy = target.enemy;
  // Both values are floored at zero, so repeated bites cannot push them negative.
  enemy->EnemyVit = std::max(0, enemy->EnemyVit - 7);
  enemy->EnemyMny = std::max(0, enemy->EnemyMny - 7);
  // Scales with the enemy's maximum health and not with the player's attack: 30 for a maximum of
  // 1000. Enemies with very little health still lose at least 1.
  const int d = std::max(1, Round(0.03f * static_cast<float>(enemy->EnemyMaxHp)));
  ExtraHit(bm, owner, target, d, "诅咒之咬：敌人损失7体力、7精神力，并受到", "点伤害！");
}

void OnDemonizedBody(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  // Reacts to damage the owner has taken, so `target` is the enemy here although the player was
  // the one hit.
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageTaken()) return;
  if (ApplyCopy(bm, target, "侵蚀", 1)) bm->AddBattleInfo("魔化之身：敌人获得1层[侵蚀]！");
  if (ApplyCopy(bm, owner, "魔气", 1)) bm->AddBattleInfo("魔化之身：自身获得1层[魔气]！");
}

void OnCorrosiveCloud(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm || !e.IsTurnStart() || !bm->currentEnemy) return;
  // The handler uses the battle's current enemy, since it runs at turn start and its target
  // parameter is left unnamed.
  EnemyData* enemy = bm->currentEnemy.get();
  bool applied = ApplyCopy(bm, enemy, "侵蚀", 1);
  // Called before the || so that the poison is tried even when the corrosion landed.
  applied = ApplyCopy(bm, enemy, "中毒", 1) || applied;
  if (applied) bm->AddBattleInfo("腐蚀毒云：敌人获得1层[侵蚀]和1层[中毒]！");
}

// Each damaging hit adds a layer of 木化 and stores half its damage; the fourth layer releases the
// store as one hit. Hits of 40, 60, 20 and 80 store 20, 30, 10 and 40, so the release does 100.
void OnWoodCurse(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !target.IsEnemy() || !bm || !e.IsDamageDealt() || e.Amount() <= 0) return;
  EnemyData* enemy = target.enemy;
  // An existing status is raised directly; only the first layer goes through ApplyCopy.
  if (auto wood = BattleManager::FindStatus(bm->enemyStatuses, "木化"))
    wood->Stacks += 1;
  else
    ApplyCopy(bm, enemy, "木化", 1, -1, true);
  TalentSystem::Battle()._woodCurseAccumulated.GetOrAdd(enemy, 0) += Round(0.5f * static_cast<float>(e.Amount()));
  // Looked up again because the status may have just been created, or refused. In the second case
  // the stored damage stays for later hits.
  auto wood = BattleManager::FindStatus(bm->enemyStatuses, "木化");
  if (!wood || wood->Stacks < 4) return;
  const int banked = TalentSystem::Battle()._woodCurseAccumulated.Get(enemy, 0);
  // Store and layers are both cleared before the hit, so anything the hit sets off starts from an
  // empty count.
  TalentSystem::Battle()._woodCurseAccumulated.Remove(enemy);
  BattleManager::RemoveAllStatuses(bm->enemyStatuses, "木化");
  if (banked > 0) {
    // The stored sum goes in as it is, without a pass through ThroughDefence.
    ExtraHit(bm, bm->player, enemy, banked, "木质诅咒：4层[木化]触发，造成 ", " 点伤害！");
  }
}

void OnMagicParasite(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm || !e.IsTurnStart()) return;
  // The player's layer is gained even when there is no current enemy; only 寄生 needs one.
  AddDemonQi(bm, owner.player);
  bm->AddBattleInfo("魔华寄生：获得1层[魔气]");
  if (!bm->currentEnemy) return;
  if (ApplyCopy(bm, bm->currentEnemy.get(), "寄生")) bm->AddBattleInfo("魔华寄生：敌人获得[寄生]");
}

// Their effects live in status application and in the damage calculation.
void OnNoVitalBody(Combatant, Combatant, BattleManager*, const TalentEvent&) {}
void OnPrecisionCut(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// The handlers above sit in an unnamed namespace, so this function is their only link to the
// talent system. A new handler has no effect until it is registered here under its talent name.
void RegisterWitheringFamily() {
  TalentSystem::RegisterTalent("枯叶风暴", OnWitheredLeafStorm);
  TalentSystem::RegisterTalent("散骨重组", OnScatteredBoneRecombination);
  TalentSystem::RegisterTalent("不灭之魂", OnUndyingSoul);
  TalentSystem::RegisterTalent("灵魂之火", OnSoulFire);
  TalentSystem::RegisterTalent("压制撕咬", OnSuppressingBite);
  TalentSystem::RegisterTalent("夜行", OnNightWalker);
  TalentSystem::RegisterTalent("狩猎", OnHunting);
  TalentSystem::RegisterTalent("感染之爪", OnInfectionClaw);
  TalentSystem::RegisterTalent("元素狼影", OnElementalWolfShadow);
  TalentSystem::RegisterTalent("月光狂暴", OnMoonlightRage);
  TalentSystem::RegisterTalent("感知", OnPerception);
  TalentSystem::RegisterTalent("不灭狼魂", OnUndyingWolfSoul);
  TalentSystem::RegisterTalent("昙切虚断", OnPhantomSlash);
  TalentSystem::RegisterTalent("镰刃淬毒", OnSicklePoison);
  TalentSystem::RegisterTalent("蓄力扑击", OnPowerStrike);
  TalentSystem::RegisterTalent("蜕皮疗伤", OnMoltingHeal);
  TalentSystem::RegisterTalent("毒雾喷吐", OnVenomMist);
  TalentSystem::RegisterTalent("鳞光致幻", OnScaleIllusion);
  TalentSystem::RegisterTalent("抗性皮肤", OnResistanceSkin);
  TalentSystem::RegisterTalent("元素爪击", OnElementalClaw);
  TalentSystem::RegisterTalent("再生龙鳞", OnRegenerativeScale);
  TalentSystem::RegisterTalent("蜕皮清创", OnMoltCleanse);
  // Registered through the before-damage call because it must change the amount while the hit is
  // still on its way.
  TalentSystem::RegisterBeforeDamageTalent("厚蛇皮", BeforeDamageHooks::AsItCame(), OnThickSnakeSkin);
  TalentSystem::RegisterTalent("亡语低吟", OnDeathWhisper);
  TalentSystem::RegisterTalent("魔影", OnDemonShadow);
  TalentSystem::RegisterTalent("死亡之握", OnDeathGrip);
  TalentSystem::RegisterTalent("诅咒之咬", OnCursedBite);
  TalentSystem::RegisterTalent("魔化之身", OnDemonizedBody);
  TalentSystem::RegisterTalent("腐蚀毒云", OnCorrosiveCloud);
  TalentSystem::RegisterTalent("木质诅咒", OnWoodCurse);
  TalentSystem::RegisterTalent("魔华寄生", OnMagicParasite);
  // The handlers of this entry and the next are empty; the entries only put the names into the
  // registry.
  TalentSystem::RegisterTalent("无要害之躯", OnNoVitalBody);
  TalentSystem::RegisterTalent("精准斩击", OnPrecisionCut);
}

}  // namespace game
