// Enemy oddities, night and shadow, shells, ghosts, elements and plants, and the slime fusion.

#include <vector>

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct OddityBattleMemory {
  // Raised when the enemy is hurt and removed by the next blow it deals, which may then entangle.
  // A missing entry reads as false.
  TalentMap<EnemyData, bool> _rootEntangleReceivedDamageLastTurn;
  // One name out of kElements, drawn at battle start and handed out by GetAssimilationImmunity.
  TalentMap<EnemyData, std::string> assimilationImmunity;
  // Counted per enemy, so the limit in OnDevourShadow starts afresh with each new opponent.
  TalentMap<EnemyData, int> _shadowDevourCount;
};
OddityBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<OddityBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct OddityRunMemory {
  // Keyed by holder: one holder's running handler does not shut out another's.
  TalentSet<Combatant> _shadowControlProcessing;
  // A single flag shared by all holders, unlike the set above: while one vine strikes, no other
  // vine can start.
  bool _vineWhipProcessing = false;
};
OddityRunMemory& ThisRun() { return TalentSystem::Run().Part<OddityRunMemory>(); }

// Keeps 70% of the incoming hit: a blow of 10 is lowered to 7 and 3 points are reported. This is
// the before-damage half of the talent, while OnThickScale does the turn-start cleaning.
void OnThickScaleHit(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || !owner.IsEnemy()) return;
  const int d = e.Amount();
  const int reduced = Round(0.7 * d);
  e.SetDamage(reduced);
  // A blow of 1 keeps its point: there is nothing to tell.
  if (d - reduced > 0) bm->AddBattleInfo(Fmt("【厚实鳞片】减免了{0}点伤害！", {S(d - reduced)}));
}

// At turn start one random removable debuff is erased, then the remaining debuffs each lose a
// round. The order matters: the erased one must be gone before the countdown, or it could be
// announced twice.
void OnThickScale(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (!e.IsTurnStart()) return;
  auto& list = bm->StatusesOf(owner);
  // Indices are gathered first so that each removable debuff has the same chance. Null entries,
  // buffs and statuses marked unremovable never enter the draw.
  std::vector<size_t> removable;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(list[i]->StatusName))
      removable.push_back(i);
  if (!removable.empty()) {
    const size_t pick = removable[engine::Random::Range(0, static_cast<int>(removable.size()) - 1)];
    // The name is copied before the erase, because the list entry it is read from no longer exists
    // when the message is built.
    const std::string name = list[pick]->StatusName;
    list.erase(list.begin() + static_cast<long>(pick));
    bm->AddBattleInfo("【厚实鳞片】清除了负面状态 [" + name + "]");
  }
  // Unremovable debuffs are shortened here too, since this loop tests the type alone. With 3
  // rounds left a debuff drops to 2; with 1 left it reaches 0 and is announced, but its entry
  // stays in the list. Counts of 0 or below, such as the -1 given to lasting debuffs, are skipped
  // so they do not run further down.
  for (auto& s : list) {
    if (!s || s->Type != StatusType::Debuff || s->RemainingTurns <= 0) continue;
    if (--s->RemainingTurns == 0) bm->AddBattleInfo("【厚实鳞片】使 [" + s->StatusName + "] 提前结束");
  }
}

// Damage taken is stored per enemy and partly paid back when its turn starts: a stored 50 asks for
// a heal of 20.
void OnTenaciousSurvival(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsDamageTaken()) {
    TalentSystem::Battle().lastTurnDamageTaken.Set(owner.enemy, e.Amount());
  } else if (e.IsTurnStart()) {
    const int* entry = TalentSystem::Battle().lastTurnDamageTaken.Find(owner.enemy);
    if (!entry || *entry <= 0) return;
    // Copied out of the map because the entry is removed below and the message callback needs the
    // number by value.
    const int taken = *entry;
    const int heal = Round(0.4 * taken);
    bm->HealTarget(owner, heal, false, [bm, taken](int gained) {
      if (gained > 0) bm->AddBattleInfo(Fmt("【顽强生存】回复了 {0} 点生命（上回合受伤 {1}）", {S(gained), S(taken)}));
    });
    // Spent once used, so a turn without new damage finds no entry and heals nothing.
    TalentSystem::Battle().lastTurnDamageTaken.Remove(owner.enemy);
  }
}

void OnMagicSteal(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsTurnStart() || !bm->player) return;
  bm->player->ModifyMny(-5);
  bm->AddBattleInfo("魔力窃取：你的精神力减少了5点！");
}

void OnHiddenIllusion(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  // The Holds test keeps the dodge buff from being applied and announced a second time if a
  // battle-start event comes while it is present.
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart() || Holds(bm, owner, "隐匿幻象")) return;
  if (Apply(bm, owner, Buff("隐匿幻象", kWholeBattle, 0, 0, 0, 0.25f)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的隐匿幻象生效，闪避率+25%！");
}

// Gains one layer per turn start. The first turn creates the status at 2%, later turns raise the
// existing one in place, so the third turn stands at 3 layers and 6%.
void OnSelfTalk(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsTurnStart()) return;
  int stacks = 1;
  if (auto s = Find(bm, owner, "自语")) {
    s->AttackBonus += 0.02f;
    s->DefenseBonus += 0.02f;
    s->SpeedBonus += 0.02f;
    stacks = ++s->Stacks;
  } else {
    Status buff = Buff("自语", kWholeBattle, 0.02f, 0.02f, 0.02f);
    buff.Stacks = 1;
    // A refused status ends the handler here, before a layer that does not exist is announced.
    if (!Apply(bm, owner, std::move(buff))) return;
  }
  bm->AddBattleInfo(Fmt("敌人自语：攻防速+2%（当前{0}层）", {S(stacks)}));
}

// Two separate effects share this handler: a lasting attack buff at battle start, and a wound on
// whoever the enemy damages.
void OnMightyJawCrush(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsBattleStart()) {
    if (Holds(bm, owner, "巨颚夹杀增益")) return;
    if (Apply(bm, owner, Buff("巨颚夹杀增益", kWholeBattle, 0.2f)))
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的巨颚夹杀：攻击提升20%！");
  } else if (e.IsDamageDealt() && !target.IsEmpty()) {
    if (ApplyCopy(bm, target, "伤口")) bm->AddBattleInfo("巨颚夹杀：" + Word(target) + "获得[伤口]！");
  }
}

void OnQuicksandTrap(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsTurnStart() || !bm->player) return;
  if (Chance(0.4f) && ApplyCopy(bm, bm->player, "束缚")) bm->AddBattleInfo("流沙陷阱：你被束缚！");
}

// A player's talent, so the fear goes to the current enemy and not to the event's target. The roll
// is made after the night and enemy checks.
void OnNightFear(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart() || !BattleManager::IsNight()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  if (!enemy || !Chance(0.5f)) return;
  if (ApplyCopy(bm, enemy, "恐惧")) bm->AddBattleInfo("暗夜恐惧：敌人陷入[恐惧]！");
}

// A hit first spends a stored 控影 on a shadow strike, then rolls for a new one. Because of that
// order, a status gained from this hit can be spent on the next hit at the earliest.
void OnShadowControl(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target)) return;
  if (ThisRun()._shadowControlProcessing.Contains(owner)) return;
  // Stays set until the handler returns, whichever way it leaves. If the extra hit raises a damage
  // event for the same holder, the check above ends it, and the shadow cannot chain into itself.
  SetGuard guard(ThisRun()._shadowControlProcessing, owner);
  EnemyData* enemy = target.enemy;
  if (Holds(bm, owner, "控影")) {
    RemoveAll(bm, owner, "控影");
    // Based on the enemy's own attack, not the player's: an enemy with 80 attack takes 40, and one
    // with almost none still takes 1.
    const int dmg = std::max(1, Round(0.5 * enemy->EnemyAtk));
    ExtraHit(bm, owner, target, dmg, "控影：影子攻击造成 ", " 点无视防御的伤害！");
  }
  // The enemy may have died from the shadow strike; a dead one grants no new status.
  if (enemy->EnemyHp > 0 && Chance(0.7f)) {
    if (Apply(bm, owner, Buff("控影", kWholeBattle)))
      bm->AddBattleInfo("控影：获得[控影]状态，下次攻击将触发影子攻击。");
  }
}

// Each hit moves 3% of attack, defence and speed in both directions: up for the player, down for
// the enemy. The player's buff can keep growing across enemies, while the count that limits it is
// held per enemy.
void OnDevourShadow(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target)) return;
  // A reference into the map, so the increment below is stored directly. A new enemy begins at 0.
  int& count = ThisBattle()._shadowDevourCount.GetOrAdd(target.enemy, 0);
  if (count >= TalentSystem::MAX_SHADOW_DEVOUR) return;
  ++count;
  const int newCount = count;
  const std::string buffName(TalentSystem::SHADOW_DEVOUR_BUFF);
  const std::string debuffName(TalentSystem::SHADOW_DEVOUR_DEBUFF);
  // Starts true because raising an existing status cannot be refused; only the branch that applies
  // a new one may turn it false.
  bool raised = true;
  if (auto s = Find(bm, owner, buffName)) {
    s->Stacks += 1;
    // Recomputed from the layer count instead of being added to, so the three values cannot drift
    // apart: 4 layers give 12% each.
    s->AttackBonus = s->DefenseBonus = s->SpeedBonus = 0.03f * static_cast<float>(s->Stacks);
  } else {
    Status buff = Buff(buffName, kWholeBattle, 0.03f, 0.03f, 0.03f);
    buff.Stacks = 1;
    raised = Apply(bm, owner, std::move(buff));
  }
  bool lowered = true;
  if (auto s = Find(bm, target, debuffName)) {
    s->Stacks += 1;
    s->AttackReduction = s->SpeedReduction = s->DefenseReduction = 0.03f * static_cast<float>(s->Stacks);
  } else {
    Status debuff = Status::Reduction(debuffName, StatusType::Debuff, 0, 0.03f, 0.03f, 0, 0, 0.03f);
    debuff.AttackReduction = 0.03f;
    // A lasting debuff: -1 is not a round count, and countdowns like the one in OnThickScale leave
    // it alone.
    debuff.RemainingTurns = -1;
    debuff.Stacks = 1;
    lowered = Apply(bm, target, std::move(debuff));
  }
  // The text is built from the halves that took hold, and an empty one is not sent. The devour
  // count has gone up in either case.
  if (const std::string told = Landed({{raised, "自身攻防速+3%"}, {lowered, "敌人攻防速-3%"}}); !told.empty())
    bm->AddBattleInfo(Fmt("吞噬影子：吞噬{0}次，", {S(newCount)}) + told);
}

void OnHardShell(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsBattleStart()) return;
  if (Apply(bm, owner, Buff("坚硬甲壳", kWholeBattle, 0, 0.2f))) bm->AddBattleInfo("坚硬甲壳：防御提升20%！");
}

// Battle start gives the defence buff and returns. After that, each damaging blow from an enemy is
// partly thrown back and may cause bleeding.
void OnBarbedShell(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("倒刺外壳", kWholeBattle, 0, 0.15f))) bm->AddBattleInfo("倒刺外壳：防御增加15%！");
    return;
  }
  if (!e.IsDamageTaken() || !target.IsEnemy() || e.Amount() <= 0) return;
  const int r = Round(0.4 * e.Amount());
  // A blow of 1 gives 0 here and reflects nothing, though the bleeding roll below still takes
  // place.
  if (r > 0) {
    // The enemy's plain defence is taken off the 40%: a blow of 100 against 15 defence returns 25,
    // against 60 defence the minimum of 1.
    const int back = std::max(1, r - target.enemy->EnemyDef);
    Reflect(bm, owner, target, back, "倒刺外壳：反伤 ", " 点伤害！");
  }
  if (Chance(0.6f)) {
    if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("倒刺外壳：敌人获得1层[流血]！");
  }
}

// The cooldown is set on a successful block alone. A failed roll leaves the talent ready for the
// next hit.
void OnAbsoluteDefense(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (TalentSystem::Battle().absoluteDefenseCooldown.Get(owner.player, 0) > 0) return;
  if (!Chance(0.5f)) return;
  // Zero removes the hit's damage entirely, whatever its size, unlike the cap in OnGhostVeinHit,
  // which lets part of it through.
  e.SetDamage(0);
  bm->AddBattleInfo("绝对防御：完全抵挡了本次伤害！");
  TalentSystem::Battle().absoluteDefenseCooldown.Set(owner.player, 3);
}

// Hitting the enemy may frighten it; at turn start an enemy that is still frightened loses 3% of
// its maximum health.
void OnDeathlyStance(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (HitOnEnemy(e, target)) {
    if (Chance(0.8f) && ApplyCopy(bm, target, "惊吓")) bm->AddBattleInfo("亡者之姿：敌人陷入[惊吓]！");
    return;
  }
  if (!e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  // Add fails when the enemy is already in the set, so a second turn-start event cannot hurt it
  // again before the set is cleared. The enemy is marked before the status test, even if it turns
  // out not to be frightened.
  if (!enemy || !TalentSystem::Battle()._deathlyStanceProcessedThisTurn.Add(enemy)) return;
  if (!Holds(bm, enemy, "惊吓")) return;
  const int dmg = std::max(1, Round(0.03 * enemy->EnemyMaxHp));
  OffEnemy(enemy, dmg);
  bm->AddBattleInfo(Fmt("亡者之姿：[惊吓] 造成了 {0} 点伤害！", {S(dmg)}));
  // Called last, when the loss has been taken off and told, so the follow-up to the damage sees
  // the new health.
  AfterEnemyDamage(bm);
}

void OnGhostVeinHit(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || !owner.IsPlayer()) return;
  // A holder without defence still takes a point: the cap never blocks a hit whole.
  const int cap =
      std::max(1, engine::SatMul(3, bm->GetDefenseAfterStatus(owner.player->playerdef, bm->StatusesOf(owner))));
  // Hits under the cap pass unchanged. With 20 defence after statuses the cap is 60: a hit of 100
  // becomes 60, one of 50 stays 50.
  if (cap < e.Amount()) {
    e.SetDamage(cap);
    bm->AddBattleInfo(Fmt("幽脉：伤害被限制在防御的3倍（{0}点）！", {S(cap)}));
  }
}

void OnGhostVein(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (!e.IsBattleStart() || Holds(bm, owner, "幽脉·攻击增益")) return;
  if (Apply(bm, owner, Buff("幽脉·攻击增益", kWholeBattle, 0.3f))) bm->AddBattleInfo("幽脉：攻击力提升30%！");
}

// Drains vitality and spirit first, then compares each with the player's. The drained values
// decide: an enemy with 52 spirit against the player's 50 drops to 47 and takes the extra damage
// in the same turn.
void OnSoulGaze(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  if (!enemy) return;
  // Both stats stop at 0, so a long battle cannot push them negative.
  enemy->EnemyVit = std::max(0, enemy->EnemyVit - 5);
  enemy->EnemyMny = std::max(0, enemy->EnemyMny - 5);
  bm->AddBattleInfo("勾魂凝视：敌人损失5点体力、5点精神力！");
  if (enemy->EnemyMny < owner.player->playermny) {
    const int dmg = std::max(1, Round(0.03 * enemy->EnemyMaxHp));
    OffEnemy(enemy, dmg);
    bm->AddBattleInfo(Fmt("勾魂凝视：敌人精神力低于你，损失 {0} 点生命！", {S(dmg)}));
    AfterEnemyDamage(bm);
    if (Chance(0.9f)) {
      if (ApplyCopy(bm, enemy, "迷幻")) bm->AddBattleInfo("勾魂凝视：敌人陷入[迷幻]！");
    }
  }
  // Independent of the spirit branch above: one turn can trigger both, either or neither.
  if (enemy->EnemyVit < owner.player->playervit) {
    Status weak = Status::Reduction("勾魂凝视·虚弱", StatusType::Debuff, 0, 0.03f, 0.03f, 0, 0, 0.03f);
    weak.AttackReduction = 0.03f;
    // One round is enough, because the comparison is made again at the next turn start and renews
    // the weakness if it still holds.
    weak.RemainingTurns = 1;
    if (Apply(bm, enemy, std::move(weak))) bm->AddBattleInfo("勾魂凝视：敌人体力低于你，攻防速降低3%！");
    // Rolled even when the weakness was refused, since the two effects do not depend on each
    // other.
    if (Chance(0.8f)) {
      if (ApplyStun(bm, enemy)) bm->AddBattleInfo("勾魂凝视：敌人陷入[眩晕]！");
    }
  }
}

void OnEnvironmentalResonance(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart()) return;
  if (Apply(bm, owner, Buff("环境共鸣", kWholeBattle, 0.2f, 0.2f, 0.2f)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的环境共鸣生效：攻防速+20%");
}

// Shared by the burst and the absorption talents. Both draw with a fixed range of 0 to 2, so
// adding or removing a name means changing both draws.
const char* const kElements[] = {"灼烧", "冰冻", "中毒"};

void OnElementalBurst(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("元素爆发", kWholeBattle, 0.2f)))
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的元素爆发触发：攻击+20%");
  } else if (e.IsDamageDealt() && target.IsPlayer()) {
    const std::string name = kElements[engine::Random::Range(0, 2)];
    if (ApplyCopy(bm, target, name, 1)) bm->AddBattleInfo("元素爆发：你获得了1层[" + name + "]！");
  }
}

// Only picks and records the element. The immunity and the healing it announces rely on callers
// that ask GetAssimilationImmunity.
void OnAssimilationAbsorption(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart()) return;
  const std::string name = kElements[engine::Random::Range(0, 2)];
  ThisBattle().assimilationImmunity.Set(owner.enemy, name);
  bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的同化吸收生效：免疫[" + name + "]，受到该状态时回复5%生命");
}

void OnPhotosynthesisRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsTurnStart() || !BattleManager::IsDay()) return;
  const int heal = Round(0.03 * owner.enemy->EnemyMaxHp);
  // The message waits for the amount really gained, so an enemy at full health is not reported as
  // healing.
  bm->HealTarget(owner, heal, false, [bm, owner](int gained) {
    if (gained > 0) bm->AddBattleInfo(Fmt("【{0}】光合再生：回复 {1} 点生命。", {owner.enemy->EnemyName, S(gained)}));
  });
}

// Needs damage taken first and damage dealt afterwards: a blow that follows no injury does
// nothing.
void OnRootEntangle(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsDamageTaken()) {
    ThisBattle()._rootEntangleReceivedDamageLastTurn.Set(owner.enemy, true);
    return;
  }
  if (!e.IsDamageDealt() || target.IsEmpty()) return;
  if (!ThisBattle()._rootEntangleReceivedDamageLastTurn.Get(owner.enemy, false)) return;
  // Used up before the roll, so a failed chance also costs the opportunity and the enemy must be
  // hurt again.
  ThisBattle()._rootEntangleReceivedDamageLastTurn.Remove(owner.enemy);
  // Without a 束缚 template there is nothing to give to either side, so the handler leaves before
  // touching them.
  if (!Chance(0.4f) || !StatusManager::GetStatusCopy("束缚")) return;
  bool applied = ApplyCopy(bm, owner, "束缚");
  // The call stands left of the || on purpose of order: the other way round, success on the owner
  // would skip the target.
  applied = ApplyCopy(bm, target, "束缚") || applied;
  if (applied) bm->AddBattleInfo("根系缠绕：" + owner.enemy->EnemyName + " 和 " + NameOf(target) + " 被[束缚]！");
}

// Adds a second hit to the enemy's damage against the player, then settles the player's possible
// death itself.
void OnVineWhip(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsDamageDealt() || !target.IsPlayer()) return;
  if (ThisRun()._vineWhipProcessing) return;
  // The vine's own hit may come back as a damage-dealt event; while this guard lives, the check
  // above stops it from whipping again.
  FlagGuard guard(ThisRun()._vineWhipProcessing);
  playerattributes* player = target.player;
  // 80% of the enemy's attack less the player's defence after statuses, at least 1: 100 attack
  // against 30 defence gives 50.
  const int d = std::max(
      1, Round(0.8 * owner.enemy->EnemyAtk) - bm->GetDefenseAfterStatus(player->playerdef, bm->StatusesOf(target)));
  if (!ExtraHit(bm, owner, target, d, "藤蔓鞭挞：藤蔓造成 ", " 点额外伤害！").landed) return;
  // Ways to survive are tried in order: mercy first, then a split. The battle is marked as ended
  // here only when both decline.
  if (player->playerhp < 1) {
    if (bm->CheckAndApplyMercy()) {
      bm->AddBattleInfo("慈悲被动生效，保留1点生命脱离战斗");
    } else if (!bm->TrySplit()) {
      bm->isBattleEnd = true;
    }
  }
}

// Gives a talent a registered name without any event behaviour of its own.
void DoesNothing(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// Each name here is the key its talent is registered under, so it must match the name used
// elsewhere character for character. Talents that change an incoming hit go through
// RegisterBeforeDamageTalent with a place in the chain, and may add a second handler for ordinary
// events.
void RegisterOddityFamily() {
  TalentSystem::RegisterBeforeDamageTalent("厚实鳞片", BeforeDamageHooks::Chained(TalentHooks::kChainReduction + 1),
                                           OnThickScaleHit, OnThickScale);
  TalentSystem::RegisterTalent("顽强生存", OnTenaciousSurvival);
  TalentSystem::RegisterTalent("魔力窃取", OnMagicSteal);
  TalentSystem::RegisterTalent("隐匿幻象", OnHiddenIllusion);
  TalentSystem::RegisterTalent("自语", OnSelfTalk);
  TalentSystem::RegisterTalent("巨颚夹杀", OnMightyJawCrush);
  TalentSystem::RegisterTalent("流沙陷阱", OnQuicksandTrap);
  TalentSystem::RegisterTalent("暗夜恐惧", OnNightFear);
  TalentSystem::RegisterTalent("控影", OnShadowControl);
  TalentSystem::RegisterTalent("吞噬影子", OnDevourShadow);
  // The key differs from the status name: the buff that OnHardShell applies is called 坚硬甲壳, so a
  // search for one does not find the other.
  TalentSystem::RegisterTalent("坚固外壳", OnHardShell);
  TalentSystem::RegisterTalent("倒刺外壳", OnBarbedShell);
  TalentSystem::RegisterBeforeDamageTalent(
      "绝对防御", BeforeDamageHooks::Chained(TalentHooks::kChainBlock, /*perHit=*/true), OnAbsoluteDefense);
  TalentSystem::RegisterTalent("亡者之姿", OnDeathlyStance);
  TalentSystem::RegisterBeforeDamageTalent("幽脉", BeforeDamageHooks::Chained(TalentHooks::kChainCap), OnGhostVeinHit,
                                           OnGhostVein);
  TalentSystem::RegisterTalent("勾魂凝视", OnSoulGaze);
  TalentSystem::RegisterTalent("环境共鸣", OnEnvironmentalResonance);
  TalentSystem::RegisterTalent("元素爆发", OnElementalBurst);
  TalentSystem::RegisterTalent("同化吸收", OnAssimilationAbsorption);
  TalentSystem::RegisterTalent("光合再生", OnPhotosynthesisRegeneration);
  TalentSystem::RegisterTalent("根系缠绕", OnRootEntangle);
  TalentSystem::RegisterTalent("藤蔓鞭挞", OnVineWhip);
  TalentSystem::RegisterTalent("一族同源", DoesNothing);
  TalentSystem::RegisterTalent("干瘪", DoesNothing);
  // Its immunity to 冰冻 and 灼烧 lives in status application.
  TalentSystem::RegisterTalent("水火双栖", DoesNothing);
}

// An empty string stands for no immunity, both for a null enemy and for one that never drew an
// element.
std::string BattleTalentHooks::GetAssimilationImmunity(const EnemyData* enemy) {
  if (!enemy) return {};
  return ThisBattle().assimilationImmunity.Get(enemy, std::string{});
}

// Absorbs the enemy's full stats, may evolve the player, then kills the enemy and closes the
// battle. A player who is already the slime god returns at once, with the enemy untouched.
void BattleTalentHooks::PerformSlimeFusion(playerattributes* player, EnemyData* enemy, BattleManager* bm) {
  if (!player || !enemy || !bm || player->isSlimeGod) return;
  player->sameOriginFusionValue += 1;
  bm->AddBattleInfo(Fmt("一族同源：融合值增加1，当前 {0}/100。", {engine::FormatF0(player->sameOriginFusionValue)}));
  player->GainMaxHp(enemy->EnemyMaxHp);
  player->GainAtk(enemy->EnemyAtk);
  player->GainDef(enemy->EnemyDef);
  player->GainSpd(enemy->EnemySpd);
  player->GainMaxVit(enemy->EnemyMaxVit);
  player->GainMaxMny(enemy->EnemyMaxMny);
  // Enemy values are whole percentages and the player's gains are fractions: 25 becomes 0.25.
  player->GainCrit(static_cast<float>(enemy->Enemycri) / 100.0f, static_cast<float>(enemy->Enemydmg) / 100.0f);
  bm->AddBattleInfo("一族同源：吸收了 " + enemy->EnemyName + " 的属性！");
  // Tested after the stats are added, so an evolution works on totals that already contain this
  // enemy's share.
  if (player->sameOriginFusionValue >= 100 && !player->isSlimeGod) {
    player->EvolveToSlimeGod();
    bm->AddBattleInfo("一族同源：融合值达到100，进化成为【史莱姆神】！所有属性×100，并获得所有史莱姆天赋！");
  }
  // Health goes to 0 before the death handling runs, because the enemy was absorbed and not
  // brought down by damage.
  enemy->EnemyHp = 0;
  bm->HandleEnemyDeath();
  bm->isBattleEnd = true;
}

}  // namespace game
