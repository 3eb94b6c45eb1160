// Devourers, hard skins, the forest blade, venom biters, sun and fire, beasts and dragons.

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct DevourerBattleMemory {
  // Marks the players whose attack buff OnMutatedScaleBlade has already handed out, so a repeated
  // battle-start event adds no second one.
  TalentMap<playerattributes, bool> _mutatedScaleBladeBuffAdded;
  // Players who have spent their one cleanse in OnMoltingPurify.
  TalentSet<playerattributes> _moltingPurifyUsed;
};
// The handlers ask for the memory at each use instead of keeping a reference, which could outlive
// the battle it belongs to.
DevourerBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<DevourerBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct DevourerRunMemory {
  // Keyed by combatant because either side can own this talent: one side's running strike must not
  // silence the other's. The two flags below serve handlers that accept only a player as owner, so
  // a plain bool is enough for them.
  TalentSet<Combatant> _wildStrikeProcessing;
  bool _inHeatBreath = false;
  bool _rottenLeafProcessing = false;
};
DevourerRunMemory& ThisRun() { return TalentSystem::Run().Part<DevourerRunMemory>(); }

void OnGluttonyAppetite(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target)) return;
  EnemyData* enemy = target.enemy;
  // Five percent of maximum health, at least 1: 400 gives 20, while 9 gives 0.45, which rounds to
  // 0 and is lifted to 1.
  const int loss = std::max(1, Round(0.05 * enemy->EnemyMaxHp));
  OffEnemy(enemy, loss);
  bm->AddBattleInfo(Fmt("贪食欲：敌人损失 {0} 生命！", {S(loss)}));
  // Floored at 0, so an enemy with 3 left loses 3 although the log speaks of 5.
  enemy->EnemyVit = std::max(0, enemy->EnemyVit - 5);
  enemy->EnemyMny = std::max(0, enemy->EnemyMny - 5);
  bm->AddBattleInfo("贪食欲：敌人减少5体力、5精神力！");
  if (ApplyCopy(bm, owner, "饱腹", 1)) bm->AddBattleInfo("贪食欲：获得1层[饱腹]！");
  // Comes last because the health loss may have felled the enemy, and the lines above still use
  // its record.
  bm->HandleEnemyDeath();
}

// The curse needs as many hits as the player has levels: at level 12 the twelfth hit devours the
// enemy, at level 1 the first does. Remaining health plays no part.
void OnDevouringCurse(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target)) return;
  EnemyData* enemy = target.enemy;
  const int level = owner.player->playerlevel;
  // GetOrAdd starts a new enemy at 0 and yields a reference, so the increment is stored in the
  // battle's shared state and carries over to the next hit.
  const int count = ++TalentSystem::Battle().devouringCurseStacks.GetOrAdd(enemy, 0);
  bm->AddBattleInfo(Fmt("吞噬诅咒：敌人获得1层吞噬诅咒（{0}/{1}）", {S(count), S(level)}));
  if (count < level) return;
  // The flag, the zero health and the victory mark are all set before AfterEnemyDamage, so
  // whatever that call sets off finds the enemy already devoured.
  enemy->isDevoured = true;
  enemy->EnemyHp = 0;
  TalentSystem::Run().devouringVictory.Add(owner.player);
  bm->AddBattleInfo(Fmt("吞噬诅咒：层数达到{0}，吞噬了{1}！", {S(level), enemy->EnemyName}));
  AfterEnemyDamage(bm);
}

void OnEndlessHunger(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  EnemyData* enemy = CurrentEnemy(bm);
  // Short-circuiting fixes the order: without a current enemy there is no roll, and without a
  // successful roll no status is tried.
  if (enemy && Chance(0.7f) && ApplyCopy(bm, enemy, "饥饿")) bm->AddBattleInfo("无尽饥饿：敌人陷入[饥饿]！");
}

void OnRoughSkin(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsBattleStart()) return;
  // The ratios passed to Buff run attack, defence, speed; the 0 here skips attack. The other Buff
  // calls in this family follow the same order.
  if (Apply(bm, owner, Buff("粗糙皮肤", kWholeBattle, 0, 0.2f)))
    bm->AddBattleInfo(owner.IsPlayer() ? "粗糙皮肤：防御增加20%！"
                                       : "敌人" + owner.enemy->EnemyName + "的粗糙皮肤：防御增加20%！");
}

void OnHardenedShell(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty()) return;
  if (e.IsBattleStart()) {
    // Guards against a second copy if the battle start is raised again. The check looks for the
    // status name, which differs from the talent's own name.
    if (Holds(bm, owner, "甲壳硬化防御")) return;
    if (Apply(bm, owner, Buff("甲壳硬化防御", kWholeBattle, 0, 0.2f)))
      bm->AddBattleInfo(NameOf(owner) + "的甲壳硬化：防御提升20%！");
  } else if (e.IsTurnStart()) {
    auto poison = Find(bm, owner, "中毒");
    if (!poison || poison->Stacks <= 0) return;
    // One stack loses 1, more lose 2: five become three, two become none. Taking 1 from a single
    // stack keeps the count from going below zero and the logged number true.
    const int removed = poison->Stacks == 1 ? 1 : 2;
    poison->Stacks -= removed;
    if (poison->Stacks <= 0) {
      auto& list = bm->StatusesOf(owner);
      // An emptied status must leave the list, or it would stay as an entry with no stacks. The
      // local poison pointer keeps the object alive while the list closes up around it.
      std::erase(list, poison);
    }
    bm->AddBattleInfo(Fmt("{0}的甲壳硬化清除了 {1} 层[中毒]。", {NameOf(owner), S(removed)}));
  }
}

// Two separate effects of being hit: the attacker is blinded on a 75% roll, while the owner's
// speed buff for 3 turns is tried regardless of that roll.
void OnSandThrowDefense(Combatant owner, Combatant attacker, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageTaken() || attacker.IsEmpty()) return;
  if (Chance(0.75f) && ApplyCopy(bm, attacker, "失明"))
    bm->AddBattleInfo("掷沙防御：" + Word(attacker) + " 陷入[失明]！");
  if (Apply(bm, owner, Buff("掷沙防御", 3, 0, 0, 0.3f))) bm->AddBattleInfo(Word(owner) + " 速度提升30%！");
}

void OnGoldenScaleArmor(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsBattleStart()) return;
  // Removing first makes the handler repeatable: a second battle start replaces the buff with one
  // for the current level instead of adding to it.
  RemoveAll(bm, owner, "金鳞战甲");
  const int level = owner.player->playerlevel;
  // One percent per level: level 25 gives 0.25 for both attack and defence. There is no upper
  // limit here, so level 150 gives 150%. Level 0 ends below without a buff.
  const float x = static_cast<float>(level) / 100.0f;
  if (x <= 0) return;
  if (Apply(bm, owner, Buff("金鳞战甲", kWholeBattle, x, x)))
    bm->AddBattleInfo(Fmt("金鳞战甲：攻击、防御提升 {0}%（等级{1}）", {Pct(x), S(level)}));
}

void OnLifeTree(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  // The talent only switches the field on; what the field does from then on is up to the battle
  // manager.
  if (bm && owner.IsPlayer() && e.IsBattleStart()) bm->ActivateLifeTreeField(owner.player);
}

void OnRottenLeafBlade(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (e.IsBattleStart()) {
    // The return that follows keeps the battle-start event away from the hit logic below.
    if (Apply(bm, owner, Buff("腐叶快刀", kWholeBattle, 0.3f))) bm->AddBattleInfo("腐叶快刀：攻击力增加30%！");
    return;
  }
  // A hit reported while this handler's own leaf hits are running is ignored, so leaves cannot set
  // off more leaves.
  if (!HitOnEnemy(e, target) || ThisRun()._rottenLeafProcessing) return;
  // Held for the rest of the function, so the flag is cleared on every way out, including the
  // break in the loop.
  FlagGuard guard(ThisRun()._rottenLeafProcessing);
  EnemyData* enemy = target.enemy;
  // Up to two leaf hits; health is checked again before each, so a first one that kills is not
  // followed by a second.
  for (int i = 0; i < 2 && enemy->EnemyHp > 0; ++i) {
    // With 40 attack and a defence of 25 after statuses, 60 - 25 gives 35; a stronger defence
    // still lets 1 through. Worked out anew for each leaf, because the statuses added by the first
    // can change the target's defence.
    const int dmg = std::max(
        1, Round(1.5 * owner.player->playeratk) - bm->GetDefenseAfterStatus(enemy->EnemyDef, bm->StatusesOf(target)));
    // A leaf that does not land ends the whole sequence: it brings no bleeding and no second leaf.
    if (!ExtraHit(bm, owner, target, dmg, "腐叶快刀：腐叶攻击造成 ", " 点伤害！").landed) break;
    ApplyCopy(bm, target, "流血", 3);
    if (Chance(0.7f)) {
      bool applied = ApplyCopy(bm, target, "伤口");
      // The call stands to the left of ||, so the second status is tried even when the first took.
      // Written the other way round, short-circuiting would skip it.
      applied = ApplyCopy(bm, target, "凋零") || applied;
      if (applied) bm->AddBattleInfo("腐叶快刀：敌人获得[伤口]和[凋零]！");
    }
  }
}

// For enemy owners only. One 70% roll decides both statuses together, and it is the last
// condition, so it is made only when everything else fits.
void OnParalyzeVenomJaw(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsDamageDealt() || target.IsEmpty() || !Chance(0.7f)) return;
  bool applied = ApplyCopy(bm, target, "麻痹");
  // ApplyCopy comes before || so that the poison is tried whether or not the paralysis took.
  applied = ApplyCopy(bm, target, "中毒", 3) || applied;
  if (applied) bm->AddBattleInfo("麻痹毒颚：" + Word(target) + "获得[麻痹]和3层[中毒]！");
}

// The player's counterpart of OnParalyzeVenomJaw: same chance and same statuses, but the target
// must be an enemy.
void OnParalyzeVenomSpit(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !HitOnEnemy(e, target) || !Chance(0.7f)) return;
  bool applied = ApplyCopy(bm, target, "麻痹");
  applied = ApplyCopy(bm, target, "中毒", 3) || applied;
  if (applied) bm->AddBattleInfo("麻痹毒唾：敌人获得[麻痹]和3层[中毒]！");
}

// Works for either side; the log line needs both the 75% roll and a status that really took.
void OnTailSting(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageDealt() || target.IsEmpty()) return;
  if (Chance(0.75f) && ApplyCopy(bm, target, "中毒")) bm->AddBattleInfo("尾刺：" + Word(target) + "中毒！");
}

// Built like OnTailSting, with binding in place of poison and an even chance.
void OnPincerGrip(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageDealt() || target.IsEmpty()) return;
  if (Chance(0.5f) && ApplyCopy(bm, target, "束缚")) bm->AddBattleInfo("螯钳擒抱：" + NameOf(target) + "被束缚！");
}

void OnHundredLegs(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsBattleStart()) return;
  // The speed rise is a status, not a change to the enemy's speed field, so unlike a rewritten
  // stat it goes when the status is removed.
  if (Apply(bm, owner, Buff("百足之虫", kWholeBattle, 0, 0, 0.5f)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的百足之虫触发，速度永久增加50%！");
}

void OnMutatedScaleBlade(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  if (e.IsBattleStart()) {
    if (ThisBattle()._mutatedScaleBladeBuffAdded.Get(owner.player, false)) return;
    // Marked before Apply, so there is one attempt per battle even if the buff is refused. Because
    // the mark and not the status is checked, a buff lost in mid-battle does not come back through
    // here.
    ThisBattle()._mutatedScaleBladeBuffAdded.Set(owner.player, true);
    if (Apply(bm, owner, Buff("异变鳞刃", kWholeBattle, 0.3f))) bm->AddBattleInfo("异变鳞刃：攻击力提升30%！");
  } else if (HitOnEnemy(e, target)) {
    if (ApplyCopy(bm, target, "侵蚀")) bm->AddBattleInfo("异变鳞刃：敌人获得1层[侵蚀]！");
  }
}

// Decides both what is counted and what is erased in OnMoltingPurify, so the two cannot disagree.
// Empty entries and debuffs listed as unremovable do not count and stay in place.
bool IsRemovableDebuff(const std::shared_ptr<Status>& s) {
  return s && s->Type == StatusType::Debuff && !StatusFilter::IsUnremovable(s->StatusName);
}

// Cleanses the player at the first turn start with at least six removable debuffs. Turns with
// fewer leave the one use untouched, since it is marked only after the cleanse.
void OnMoltingPurify(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || !e.IsTurnStart()) return;
  if (ThisBattle()._moltingPurifyUsed.Contains(owner.player)) return;
  auto& list = bm->StatusesOf(owner);
  // Counts list entries, not stacks: a single poison with six stacks counts as one.
  if (std::count_if(list.begin(), list.end(), IsRemovableDebuff) < 6) return;
  // Runs from the back because erasing shifts only later entries, which have already been visited.
  // Going forward by index would skip the entry after each erased one.
  for (size_t i = list.size(); i-- > 0;)
    if (IsRemovableDebuff(list[i])) list.erase(list.begin() + static_cast<long>(i));
  ThisBattle()._moltingPurifyUsed.Add(owner.player);
  bm->HealTarget(owner, Round(0.1 * owner.player->playermaxhp), false,
                 [bm](int) { bm->AddBattleInfo("脱皮净化：清除所有负面状态，回复10%生命！"); });
}

// Appends the counter status when missing, raises it and fires the burst at the threshold.
void CountToBurst(Combatant owner, BattleManager* bm, const std::string& name, std::shared_ptr<Status> fresh,
                  int threshold, const std::string& burstName, const std::string& burstLog) {
  // Taken by reference, so the push and the erase below change the owner's real status list.
  auto& list = bm->StatusesOf(owner);
  auto counter = BattleManager::FindStatus(list, name);
  if (!counter) {
    counter = std::move(fresh);
    // Whatever stack count the prepared status brings is dropped, so the increment below makes the
    // first call count as exactly 1.
    counter->Stacks = 0;
    // Added straight to the list rather than through Apply, and the same shared object is raised
    // below, so the list entry shows the new count at once.
    list.push_back(counter);
  }
  counter->Stacks += 1;
  // The name and threshold are joined into the pattern first; only {0} and {1} are left for Fmt to
  // fill with the owner and the current count.
  bm->AddBattleInfo(
      Fmt("{0} 获得1层[" + name + "]，当前{1}/" + S(threshold) + "。", {Word(owner), S(counter->Stacks)}));
  if (counter->Stacks < threshold) return;
  // The counter goes when the burst is ready, so counting starts over. With a threshold of 4,
  // calls one to three only count, the fourth gives the burst and the fifth begins again at 1.
  std::erase(list, counter);
  // Carries no stat ratios and lasts one turn. It is a marker: the extra damage the log promises
  // has to come from code that looks for this status.
  Status burst = Buff(burstName, 1);
  burst.CustomData = true;
  if (Apply(bm, owner, std::move(burst))) bm->AddBattleInfo(burstLog);
}

void OnDaylightCharging(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsTurnStart()) return;
  // A new status is built at every turn start, but CountToBurst uses it only when the owner has no
  // counter yet.
  CountToBurst(owner, bm, "充能", std::make_shared<Status>(Buff("充能", kWholeBattle)), 4, "充能爆发",
               "日光充能：能量充满！下次攻击将引发爆炸。");
}

void OnInspire(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsTurnStart()) return;
  auto fresh = StatusManager::GetStatusCopy("鼓舞");
  // Fallback for when no status of that name can be copied: 2% each on attack, defence and speed.
  // CountToBurst needs a real object, since it writes to it without a check.
  if (!fresh) fresh = std::make_shared<Status>(Buff("鼓舞", kWholeBattle, 0.02f, 0.02f, 0.02f));
  CountToBurst(owner, bm, "鼓舞", std::move(fresh), 5, "鼓舞爆发", "鼓舞爆发！下次攻击将额外造成80%伤害。");
}

void OnSunIncarnation(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer()) return;
  const std::string buffName(TalentSystem::SUN_INCARNATION_BUFF);
  if (e.IsTurnStart()) {
    // Night takes the buff away and ends the turn-start work, so there is no healing either. The
    // next daytime turn start finds the buff missing and adds it again.
    if (!BattleManager::IsDay()) {
      RemoveAll(bm, owner, buffName);
      return;
    }
    if (!Holds(bm, owner, buffName)) {
      if (Apply(bm, owner, Buff(buffName, kWholeBattle, 0.2f, 0.1f)))
        bm->AddBattleInfo("烈日化身：白天，攻击+20%，防御+10%");
    }
    // Three percent of maximum health at each daytime turn start, whether the buff is new or
    // already held: 200 gives 6.
    const int heal = Round(0.03 * owner.player->playermaxhp);
    bm->HealTarget(owner, heal, false, [bm](int gained) {
      // The callback receives the amount really healed, so a player already at full health gets no
      // line.
      if (gained > 0) bm->AddBattleInfo(Fmt("烈日化身：回复{0}生命", {S(gained)}));
    });
  } else if (HitOnEnemy(e, target) && BattleManager::IsDay()) {
    // The condition above asks for daylight itself instead of looking for the buff, which is only
    // brought up to date at turn start.
    if (ApplyCopy(bm, target, "灼烧", 2)) bm->AddBattleInfo("烈日化身：敌人获得2层[灼烧]");
  }
}

// Answers both directions of a fight: after the player's own hit, other is the one struck, and
// after a hit taken it is the attacker. In both cases the same extra damage goes to other, and
// only the wording of the log differs.
void OnHeatBreath(Combatant owner, Combatant other, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsPlayer() || ThisRun()._inHeatBreath || !other.IsEnemy()) return;
  const bool dealt = e.IsDamageDealt();
  if (!dealt && !e.IsDamageTaken()) return;
  // One flag covers both directions, so the extra hit cannot set off a counter and a counter
  // cannot set off another extra hit.
  FlagGuard guard(ThisRun()._inHeatBreath);
  // Based on 1.2 times the player's attack field, passed through the enemy's defence. If the hit
  // does not land, the handler stops before the burning is tried.
  const int dmg = ThroughDefence(1.2 * owner.player->playeratk, other.enemy);
  if (!ExtraHit(bm, owner, other, dmg, dealt ? "热息喷吐：额外造成 " : "热息喷吐：反击造成 ", " 点伤害！").landed)
    return;
  if (ApplyCopy(bm, other, "灼烧", 2)) bm->AddBattleInfo("热息喷吐：敌人获得2层[灼烧]");
}

void OnWildStrike(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || owner.IsEmpty() || !e.IsDamageDealt() || target.IsEmpty()) return;
  // Checked before the roll, so a hit that arrives during this owner's extra strike ends here
  // without using up a random number.
  if (ThisRun()._wildStrikeProcessing.Contains(owner)) return;
  // The test is for failure: values above 0.75 stop here, so about three hits in four go on.
  if (engine::Random::Value() > 0.75f) return;
  SetGuard guard(ThisRun()._wildStrikeProcessing, owner);
  bool dodged = false;
  // Strike hands back the damage and reports a dodge through the last argument; ExtraHit below
  // then lands that amount. On a dodge the number is left unused.
  const int d = Strike(owner, target, bm, 1.0f, dodged);
  if (dodged) {
    bm->AddBattleInfo("狂野连击的额外攻击被闪避！");
    return;
  }
  // An extra hit raises no further extra hits: the attack it adds lands on the defender's path only.
  ExtraHit(bm, owner, target, d, "狂野连击：额外造成 ", " 点伤害！");
}

void OnBearStrength(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy()) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("巨熊之力", kWholeBattle, 0.3f)))
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】巨熊之力：攻击提升30%！");
  } else if (e.IsDamageDealt() && target.IsPlayer() && Chance(0.4f)) {
    // A single 40% roll covers both statuses. The armour break is tried even when the stun did not
    // take, because its call stands before the ||.
    bool applied = ApplyStun(bm, target);
    applied = ApplyCopy(bm, target, "碎甲", 2) || applied;
    if (applied) bm->AddBattleInfo("巨熊之力：你被眩晕并获得2层碎甲！");
  }
}

void OnDragonFear(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !bm->player) return;
  // The player comes from the battle manager, not from the handler's target argument, which has no
  // name here. The null check above has to come first.
  Combatant player(bm->player);
  if (e.IsBattleStart()) {
    // A player already under this status gets no second copy, so the reductions do not add up if
    // the battle start is raised again.
    if (Holds(bm, player, "龙威")) return;
    // Going by the log line, the fractions start with speed at 0.15 and defence at 0.2. The attack
    // part is written to its own field on the next line.
    Status fear = Status::Reduction("龙威", StatusType::Debuff, 0, 0.15f, 0.2f, 0, 0, 0.25f);
    fear.AttackReduction = 0.25f;
    fear.RemainingTurns = -1;
    if (Apply(bm, player, std::move(fear))) bm->AddBattleInfo("【龙威】使你攻击-25%，防御-20%，速度-15%！");
  } else if (e.IsTurnStart() && Chance(0.7f)) {
    if (ApplyCopy(bm, player, "畏惧")) bm->AddBattleInfo("【龙威】使你陷入畏惧！");
  }
}

// Counts each hit once, before it lands; every second one does 20% less.
void OnSturdyBody(Combatant owner, Combatant, BattleManager* bm, const IncomingHit& e) {
  if (!bm || owner.IsEmpty()) return;
  // A reference into the battle's shared counters, one per owner, so the increment and the reset
  // below are both remembered between hits.
  int& count = TalentSystem::Battle().sturdyBodyHitCount.GetOrAdd(owner, 0);
  // The first hit passes at full strength and the second is reduced and resets the count, so hits
  // 2, 4 and 6 are the weaker ones. A reduced hit of 50 becomes 40.
  if (++count < 2) return;
  count = 0;
  e.SetDamage(Round(0.8 * e.Amount()));
  bm->AddBattleInfo(Word(owner) + "的坚韧体魄生效，伤害降低20%！");
}

// The low-health check after damage (no event), once per battle.
void OnSleep(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!bm || !owner.IsEnemy() || !e.IsNull() || TalentSystem::Run()._sleepUsed.Contains(owner)) return;
  // A blow that felled the enemy leaves nothing to fall asleep.
  if (owner.enemy->EnemyHp <= 0 || HealthRatio(owner) >= 0.1f) return;
  // Set before Apply, so a sleep that is refused is not tried again. The mark is kept per
  // combatant in the run memory, not in the battle memory used by OnMoltingPurify.
  TalentSystem::Run()._sleepUsed.Add(owner);
  // Typed as a debuff although it also heals, so code that filters by type treats it as one. It
  // has no stat ratios; the fields below carry the effect.
  Status sleep = Status::Bonus("睡眠", StatusType::Debuff, kWholeBattle);
  // A probability of 1 means the sleeper loses its action on every turn the status lasts, in
  // exchange for the 10% healing set next.
  sleep.ProbabilityUnableAct = 1;
  sleep.HealPerTurnRatio = 0.1f;
  sleep.CustomData = true;
  if (Apply(bm, owner, std::move(sleep)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】陷入睡眠，无法行动，每回合回复10%生命！");
}

// Lets a talent be registered by name while its handler leaves the battle untouched.
void DoesNothing(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

void RegisterDevourerFamily() {
  TalentSystem::RegisterTalent("贪食欲", OnGluttonyAppetite);
  TalentSystem::RegisterTalent("吞噬诅咒", OnDevouringCurse);
  TalentSystem::RegisterTalent("无尽饥饿", OnEndlessHunger);
  TalentSystem::RegisterTalent("粗糙皮肤", OnRoughSkin);
  TalentSystem::RegisterTalent("甲壳硬化", OnHardenedShell);
  TalentSystem::RegisterTalent("掷沙防御", OnSandThrowDefense);
  TalentSystem::RegisterTalent("金鳞战甲", OnGoldenScaleArmor);
  TalentSystem::RegisterTalent("生命树下", OnLifeTree);
  TalentSystem::RegisterTalent("腐叶快刀", OnRottenLeafBlade);
  TalentSystem::RegisterTalent("麻痹毒颚", OnParalyzeVenomJaw);
  TalentSystem::RegisterTalent("麻痹毒唾", OnParalyzeVenomSpit);
  TalentSystem::RegisterTalent("尾刺", OnTailSting);
  TalentSystem::RegisterTalent("螯钳擒抱", OnPincerGrip);
  TalentSystem::RegisterTalent("百足之虫", OnHundredLegs);
  TalentSystem::RegisterTalent("异变鳞刃", OnMutatedScaleBlade);
  TalentSystem::RegisterTalent("脱皮净化", OnMoltingPurify);
  TalentSystem::RegisterTalent("日光充能", OnDaylightCharging);
  TalentSystem::RegisterTalent("鼓舞", OnInspire);
  TalentSystem::RegisterTalent("烈日化身", OnSunIncarnation);
  TalentSystem::RegisterTalent("热息喷吐", OnHeatBreath);
  // The handler is empty because this talent works through TryImmuneFear below, which looks it up
  // by this exact name. Renaming it here alone would break that check.
  TalentSystem::RegisterTalent("王者威严", DoesNothing);
  TalentSystem::RegisterTalent("狂野连击", OnWildStrike);
  TalentSystem::RegisterTalent("巨熊之力", OnBearStrength);
  TalentSystem::RegisterTalent("龙威", OnDragonFear);
  // perHit matters here: OnSturdyBody counts its calls, so it has to be asked once for each hit or
  // its rhythm of every second one would shift.
  TalentSystem::RegisterBeforeDamageTalent("坚韧体魄", BeforeDamageHooks::AsItCame(/*perHit=*/true), OnSturdyBody);
  TalentSystem::RegisterTalent("睡眠", OnSleep);
  TalentSystem::RegisterTalent("强袭", DoesNothing);
}

// A question to ask before fear is put on a target. True means the enemy shrugged it off, and the
// line is already logged; leaving the fear out is up to the caller. A player target, a missing
// battle manager or an enemy without the talent gives false before any roll.
bool BattleTalentHooks::TryImmuneFear(Combatant target, BattleManager* bm) {
  if (!bm || !target.IsEnemy() || !TalentSystem::HasTalent(target, "王者威严")) return false;
  // Rolled anew on each call, so asking twice about the same fear could give two different
  // answers.
  if (!Chance(0.75f)) return false;
  bm->AddBattleInfo("敌人" + target.enemy->EnemyName + "的王者威严生效，免疫了恐惧！");
  return true;
}

}  // namespace game
