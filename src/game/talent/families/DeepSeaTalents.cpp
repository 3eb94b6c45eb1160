/*
 * Gives a family of talents their effects in battle, with RegisterDeepSeaFamily tying each talent
 * name to its handler. A handler first checks the kind of event and which side owns the talent,
 * and returns if they do not fit. It then acts through the battle manager with status records,
 * heals or extra hits, and the battle text generally names only what was accepted. Two handlers
 * whose extra hits could lead back to themselves keep state for that in the battle and run
 * memories. Talents whose rules are worked out elsewhere are registered with a handler that does
 * nothing.
 */
#include <string>

#include "game/battle/BattleTalentHooks.h"
#include "game/skill/StatusFilter.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

// Deep-sea, fish, trap, hunt, silk-breaking, regeneration, troll, blood, storm, claw, form,
// construct and dead-wood talents.

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct DeepSeaBattleMemory {
  // Counts how many OnRoaringCombo calls are nested for a player at this moment. It is back at its
  // old value when the outermost call returns.
  TalentMap<playerattributes, int> roaringComboDepth;
};
DeepSeaBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<DeepSeaBattleMemory>(); }

// This family's re-entry guards: set only while one of its handlers runs.
struct DeepSeaRunMemory {
  TalentSet<Combatant> _stormWingsProcessing;
};
DeepSeaRunMemory& ThisRun() { return TalentSystem::Run().Part<DeepSeaRunMemory>(); }

using TS = TalentSystem;

// Reads the enemy without a null test, so handlers check owner.IsEnemy() before building the tag.
std::string EnemyTag(const EnemyData* enemy) { return "敌人【" + enemy->EnemyName + "】"; }

// --- Depths and fish ---

void OnDeepSeaGaze(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  // The target may be either side, which is why the line is worded through Word(target).
  if (!e.IsDamageDealt() || !owner.IsEnemy() || target.IsEmpty() || !bm) return;
  if (!Chance(0.25f)) return;
  if (ApplyCopy(bm, target, "麻痹")) bm->AddBattleInfo("深海凝视：" + Word(target) + " 麻痹！");
}

void OnIronScale(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsEnemy() || !bm) return;
  // The gain and the loss are two records, and either may be refused on its own. Landed builds the
  // text from the parts whose flag is true, and an empty text means that no line is told.
  const bool def = Apply(bm, owner, Buff("铁骨鱼鳞-防", -1, 0, 0.25f));
  const bool spd = Apply(bm, owner, Debuff("铁骨鱼鳞-速", 0, 0.1f, 0, 0, 0, -1));
  if (const std::string told = Landed({{def, "防御+25%"}, {spd, "速度-10%"}}); !told.empty())
    bm->AddBattleInfo(EnemyTag(owner.enemy) + "铁骨鱼鳞：" + told);
}

// Named by the round, it grants at the round's start (the round loop calls it once, after the
// round's countdowns): the round's bonus holds through both turns, and its speed counts in the
// round's order.
void OnReverseFlow(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsNull() || !owner.IsEnemy() || !bm) return;
  // These records last the whole battle (-1), so last round's set has to be taken off before the
  // new one goes on. Otherwise the odd and even bonuses would hold together.
  for (const char* name : {"逆流-攻速", "逆流-防速", "逆流-速减"})
    BattleManager::RemoveAllStatuses(bm->enemyStatuses, name);
  // Round 3 gives attack +20% and speed +10%; round 4 gives defence +20% and speed -10%.
  if (bm->currentRound % 2 != 0) {
    if (Apply(bm, owner, Buff("逆流-攻速", -1, 0.2f, 0, 0.1f)))
      bm->AddBattleInfo(EnemyTag(owner.enemy) + "逆流（单数回合）：攻击+20%，速度+10%");
  } else {
    const bool def = Apply(bm, owner, Buff("逆流-防速", -1, 0, 0.2f));
    const bool spd = Apply(bm, owner, Debuff("逆流-速减", 0, 0.1f, 0, 0, 0, -1));
    if (const std::string told = Landed({{def, "防御+20%"}, {spd, "速度-10%"}}); !told.empty())
      bm->AddBattleInfo(EnemyTag(owner.enemy) + "逆流（双数回合）：" + told);
  }
}

// --- Traps and hunting ---

void OnTrapMaster(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  if (!Chance(0.5f)) return;
  Combatant enemy(bm->currentEnemy.get());
  // The draw picks one of three traps. Each pairs a catalogue status with a debuff built here, and
  // the two are applied separately, so one can land without the other.
  int k = engine::Random::Range(0, 2);
  Status trap;
  bool marked = false;
  const char* kind = "";
  const char* mark = "";
  const char* lowered = "";
  if (k == 2) {
    marked = ApplyCopy(bm, enemy, "弱点");
    trap = Status::Bonus("陷阱·虚弱", StatusType::Debuff, 3);
    trap.AttackReduction = 0.2f;
    kind = "干扰陷阱";
    mark = "获得[弱点]";
    lowered = "攻击降低20%";
  } else if (k == 1) {
    marked = ApplyCopy(bm, enemy, "伤口");
    trap = Status::Bonus("陷阱·减速", StatusType::Debuff, 3);
    trap.SpeedReduction = 0.2f;
    kind = "尖刺陷阱";
    mark = "获得[伤口]";
    lowered = "速度降低20%";
  } else {
    marked = ApplyCopy(bm, enemy, "束缚");
    trap = Status::Bonus("陷阱·破防", StatusType::Debuff, 3);
    trap.DefenseReduction = 0.2f;
    kind = "束缚陷阱";
    mark = "获得[束缚]";
    lowered = "防御降低20%";
  }
  // The trap is moved away here and must not be read afterwards. The text below uses the strings
  // set in the branch instead.
  const bool trapped = Apply(bm, enemy, std::move(trap));
  if (const std::string told = Landed({{marked, mark}, {trapped, lowered}}, "和"); !told.empty())
    bm->AddBattleInfo(std::string("陷阱大师：") + kind + "！敌人" + told + "！");
}

void OnWeaknessInsight(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsDamageDealt() && target.IsEnemy()) {
    // The roll comes first, so on a failed roll no status is applied at all.
    if (Chance(0.75f) && ApplyCopy(bm, target, "弱点")) bm->AddBattleInfo("弱点洞察：敌人获得[弱点]！");
  } else if (e.IsBattleStart()) {
    // Keeps the permanent bonus from being granted twice if the battle-start event reaches this
    // handler again.
    if (BattleManager::HasStatus(bm->playerStatuses, "弱点洞察增益")) return;
    if (Apply(bm, owner, Buff("弱点洞察增益", -1, 0, 0, 0, 0, 0, 0, 0.3f, 0.3f)))
      bm->AddBattleInfo("弱点洞察：自身暴击率和暴击伤害永久提升30%！");
  }
}

void OnPursuit(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  // Both speeds are taken after statuses, so speed changes already in place at battle start decide
  // whether the talent works.
  int enemySpd = bm->GetSpeedAfterStatus(bm->currentEnemy->EnemySpd, bm->enemyStatuses);
  int playerSpd = bm->GetSpeedAfterStatus(owner.player->playerspd, bm->playerStatuses);
  // Equal speeds give nothing: the enemy must be strictly faster.
  if (enemySpd <= playerSpd) return;
  const bool roused = Apply(bm, owner, Buff("追猎·振奋", -1, 0.2f, 0.1f, 0.5f));
  Status snare = Status::Bonus("追猎·束缚", StatusType::Debuff, -1);
  // Evasion is lowered through a negative bonus.
  snare.EvasionBonus = -0.3f;
  const bool snared = Apply(bm, Combatant(bm->currentEnemy.get()), std::move(snare));
  if (const std::string told = Landed({{roused, "自身攻击+20%、防御+10%、速度+50%"}, {snared, "敌人闪避-30%"}});
      !told.empty())
    bm->AddBattleInfo("追猎：速度低于敌人，" + told + "！");
}

void OnStomp(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsEnemy() || !target.IsPlayer() || !bm) return;
  // The roll is made for each hit dealt to the player, and a refused stun tells no line.
  if (!Chance(0.25f)) return;
  if (ApplyStun(bm, target)) bm->AddBattleInfo(EnemyTag(owner.enemy) + "的震踏使玩家眩晕！");
}

void OnSelfHeal(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsEnemy() || !bm) return;
  // 3% of 200 maximum health is 6. A maximum of 10 gives 0.3, which rounds to 0.
  int heal = Round(0.03f * static_cast<float>(owner.enemy->EnemyMaxHp));
  // The line is told from the callback because it needs the amount really gained, and a heal that
  // gains nothing stays silent. The captures are copies, so the callback does not depend on this
  // function's locals.
  bm->HealTarget(owner, heal, false, [bm, owner](int gained) {
    if (gained > 0)
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的自我修复回复了 " + std::to_string(gained) + " 点生命！");
  });
}

// --- Silk-breaking and regeneration ---

// False when the bonus was refused.
bool AddPermanentAttackBonus(playerattributes* player, BattleManager* bm) {
  // The bonus grows inside one record instead of adding a new one for each clear: 3%, then 6%,
  // then 9%. Only the first grant goes through Apply and can be refused.
  if (auto held = BattleManager::FindStatus(bm->playerStatuses, "破法之丝·攻")) {
    held->AttackBonus += 0.03f;
    return true;
  }
  return Apply(bm, Combatant(player), Buff("破法之丝·攻", -1, 0.03f));
}

// What one cleared status gives the player, told as it was gained: "，攻击力+3%，精神力+3", a gain
// that did not come (a refused bonus, mental power already full) left out.
std::string SilkGains(playerattributes* player, BattleManager* bm) {
  const bool raised = AddPermanentAttackBonus(player, bm);
  // ChangeIn measures how far the value really moved, so the text shows the true gain and not the
  // 3 that was asked for.
  const int mny = ChangeIn(player->playermny, [&] { player->ModifyMny(3); });
  const std::string told = Landed({{raised, "攻击力+3%"}, {mny > 0, "精神力+" + std::to_string(mny)}});
  // The leading comma is added only when there is something to tell, so callers can append the
  // result directly.
  return told.empty() ? told : "，" + told;
}

// At each turn start, clears at most one debuff from the player and one buff from the enemy. Each
// clear pays its own gains, so a turn with both pays twice.
void OnBreakingSilk(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  playerattributes* p = owner.player;
  // Takes the first match in list order, passing over null entries and statuses marked
  // unremovable. The whole record goes, whatever its stacks.
  auto firstRemovable = [](BattleManager::StatusList& list, StatusType type) {
    return std::find_if(list.begin(), list.end(), [type](const auto& s) {
      return s && s->Type == type && !StatusFilter::IsUnremovable(s->StatusName);
    });
  };
  auto& mine = bm->playerStatuses;
  if (auto it = firstRemovable(mine, StatusType::Debuff); it != mine.end()) {
    // The erase must come before SilkGains, which may add the attack bonus to this same list and
    // so make the iterator invalid.
    mine.erase(it);
    bm->AddBattleInfo("破法之丝：清除了自身负面状态" + SilkGains(p, bm) + "。");
  }
  auto& theirs = bm->enemyStatuses;
  if (auto it = firstRemovable(theirs, StatusType::Buff); it != theirs.end()) {
    theirs.erase(it);
    bm->AddBattleInfo("破法之丝：清除了敌人的正面状态" + SilkGains(p, bm) + "。");
  }
}

void OnWebDomain(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  bm->ActivateWebField(owner.player);
}

void OnActiveRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  playerattributes* p = owner.player;
  // Read once, before anything is restored. At 60 of 100 the player regains the two pools; at 35
  // of 100 health as well.
  float ratio = HealthRatio(owner);
  if (ratio < 0.75f) {
    const int vit = ChangeIn(p->playervit, [&] { p->ModifyVit(7); });
    const int mny = ChangeIn(p->playermny, [&] { p->ModifyMny(7); });
    // The first argument is 0 because health is healed and reported separately below.
    const std::string gains = BattleManager::GainsText(0, vit, mny);
    if (!gains.empty()) bm->AddBattleInfo("活性再生：回复" + gains + "。");
  }
  if (ratio < 0.4f) {
    int heal = Round(0.03f * static_cast<float>(p->playermaxhp));
    bm->HealTarget(owner, heal, false, [bm](int gained) {
      if (gained > 0) bm->AddBattleInfo("活性再生：回复" + std::to_string(gained) + "生命。");
    });
  }
}

// --- Trolls and blood ---

void OnPyroMadness(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  // Brings the buff into line with the burning status at each turn start. Burning without the buff
  // grants it, the buff without burning removes it, and the other two cases change nothing. A burn
  // gained in mid-turn therefore counts from the next turn start.
  bool burning = BattleManager::HasStatus(bm->playerStatuses, "灼烧");
  bool held = BattleManager::HasStatus(bm->playerStatuses, "惧火狂乱增益");
  if (burning && !held) {
    if (Apply(bm, owner, Buff("惧火狂乱增益", -1, 0.3f, 0, 0.3f)))
      bm->AddBattleInfo("惧火狂乱：灼烧状态激发，攻击+30%，速度+30%！");
  } else if (!burning && held) {
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "惧火狂乱增益");
    bm->AddBattleInfo("惧火狂乱：灼烧消失，属性恢复。");
  }
}

void OnTrollBlood(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  if (Apply(bm, owner, Buff("巨魔之血", -1, 0.5f, 0.5f, 0.5f)))
    bm->AddBattleInfo("巨魔之血：攻击、防御、速度提升50%！");
}

void OnCorruptedBlood(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsDamageTaken()) {
    // Being hit makes the player bleed, and that bleeding is what the damage-dealt branch below
    // requires.
    ApplyCopy(bm, owner, "流血", 2);
    if (bm->currentEnemy) {
      if (ApplyCopy(bm, Combatant(bm->currentEnemy.get()), "侵蚀")) bm->AddBattleInfo("腐血：敌人获得1层[侵蚀]！");
    }
  } else if (e.IsDamageDealt() && target.IsEnemy()) {
    if (!BattleManager::HasStatus(bm->playerStatuses, "流血")) return;
    bool applied = ApplyCopy(bm, target, "侵蚀", 2);
    // The call stands before the || on purpose. With applied first, a successful 侵蚀 would
    // short-circuit and 污染 would not be tried.
    applied = ApplyCopy(bm, target, "污染", 2) || applied;
    if (applied) bm->AddBattleInfo("腐血：敌人获得2层[侵蚀]和2层[污染]！");
  }
}

void OnRoaringCombo(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm || Amount(e) <= 0) return;
  playerattributes* p = owner.player;
  EnemyData* enemy = target.enemy;
  // At the limit the call ends before either roll. With a limit of 2, depths 0 and 1 would go on
  // and depth 2 would stop.
  if (ThisBattle().roaringComboDepth.Get(p, 0) >= TS::maxComboDepth) return;
  int d = Amount(e);
  // This hit repeats the full amount, so 40 dealt brings another 40. Its roll is separate from the
  // one for the added attack below.
  if (Chance(0.8f)) ExtraHit(bm, owner, target, d, "咆哮连击：伤害提升100%，额外造成", "点伤害！");
  // Health is read after the extra hit, which may already have brought the enemy to 0.
  if (!Chance(0.5f) || enemy->EnemyHp <= 0) return;
  // Must be matched by the decrement at the end. Both the dodge and the hit branch reach it, and
  // an early return between the two would leave the depth raised for the rest of the battle.
  ++ThisBattle().roaringComboDepth.GetOrAdd(p, 0);
  SkillData plain;
  bool crit = false, dodged = false;
  int strike = BattleManager::CalculateDamage(owner, target, &plain, bm, crit, dodged);
  if (dodged) {
    bm->AddBattleInfo("咆哮连击追加攻击被闪避！");
  } else {
    // A strike of 30 against defence 12 hits for 18, and one that defence would swallow still hits
    // for 1.
    int hit = std::max(1, strike - enemy->EnemyDef);
    const BattleManager::HitResult added = ExtraHit(bm, owner, target, hit, "咆哮连击：追加攻击造成", "点伤害！");
    // The combo's own chain (at most maxComboDepth deep) goes on from the added attack.
    if (added.landed) OnRoaringCombo(owner, target, bm, TalentEvent::Tagged(added.damage, TalentEvent::kDamageDealt));
  }
  --ThisBattle().roaringComboDepth.GetOrAdd(p, 0);
}

void OnTrollTotem(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  bm->ActivateTrollTotem(owner.player);
}

// --- Storm and claws ---

void OnStormWings(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsEnemy() || !target.IsPlayer() || !bm) return;
  // The owner is in this set while its blades are striking, so a blade hit that leads back here
  // starts no new pair.
  if (ThisRun()._stormWingsProcessing.Contains(owner)) return;
  if (!Chance(0.7f)) return;
  ThisRun()._stormWingsProcessing.Add(owner);
  // Each blade is rolled for dodging by itself. A dodged one uses continue, not return, so the
  // second still flies and the guard is taken off after the loop.
  for (int blade = 0; blade < 2; ++blade) {
    bool dodged = false;
    int strike = Strike(owner, target, bm, 0.5f, dodged);
    if (dodged) {
      bm->AddBattleInfo("风暴之翼风刃被闪避！");
      continue;
    }
    // Defence is worked out again for each blade, so a status change caused by the first counts
    // for the second.
    int damage = std::max(1, strike - bm->GetDefenseAfterStatus(target.player->playerdef, bm->playerStatuses));
    ExtraHit(bm, owner, target, damage, "风暴之翼风刃造成 ", " 点伤害！");
  }
  ThisRun()._stormWingsProcessing.Remove(owner);
}

void OnFortressClaw(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsEnemy() || !bm) return;
  if (Apply(bm, owner, Buff("破城钢爪", -1, 0.2f, 0, 0.15f)))
    bm->AddBattleInfo(EnemyTag(owner.enemy) + "破城钢爪：攻击+20%，速度+15%");
}

void OnMileEagleEye(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsEnemy() || !bm) return;
  Status eye = Buff("千里鹰眼", -1, 0, 0, 0, 0, 0, 0, 0.25f);
  // The hit rate is set on the record directly, after Buff has filled in the critical rate and
  // before the record is moved into Apply.
  eye.HitRateBonus = 0.3f;
  if (Apply(bm, owner, std::move(eye))) bm->AddBattleInfo(EnemyTag(owner.enemy) + "千里鹰眼：命中+30%，暴击+25%");
}

// --- Forms and constructs ---

// Granted at the round's start, as 逆流 is: a one-round form lasts the round it names.
void OnFormSwitch(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsNull() || !owner.IsEnemy() || !bm) return;
  // Clears the records of both forms, so attack and defence forms cannot overlap if one is still
  // listed.
  for (const char* name : {"形态切换-攻击", "形态切换-防御", "形态切换-防御削弱", "形态切换-减速"})
    BattleManager::RemoveAllStatuses(bm->enemyStatuses, name);
  // Round 1 gives attack +50% and defence -50%; round 2 gives defence +70% and speed -30%. Unlike
  // 逆流, these records are given a length of 1.
  if (bm->currentRound % 2 != 0) {
    const bool atk = Apply(bm, owner, Buff("形态切换-攻击", 1, 0.5f));
    const bool def = Apply(bm, owner, Debuff("形态切换-防御削弱", 0, 0, 0.5f, 0, 0, 1));
    if (const std::string told = Landed({{atk, "攻击+50%"}, {def, "防御-50%"}}); !told.empty())
      bm->AddBattleInfo(EnemyTag(owner.enemy) + "形态切换：" + told + "（单数回合）");
  } else {
    const bool def = Apply(bm, owner, Buff("形态切换-防御", 1, 0, 0.7f));
    const bool spd = Apply(bm, owner, Debuff("形态切换-减速", 0, 0.3f, 0, 0, 0, 1));
    if (const std::string told = Landed({{def, "防御+70%"}, {spd, "速度-30%"}}); !told.empty())
      bm->AddBattleInfo(EnemyTag(owner.enemy) + "形态切换：" + told + "（双数回合）");
  }
}

void OnActivatedConstruct(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsEnemy() || !bm) return;
  // Empties the whole list, buffs included, so anything an earlier battle-start handler gave this
  // enemy is lost as well.
  bm->enemyStatuses.clear();
  bm->AddBattleInfo(EnemyTag(owner.enemy) + "活化构装体：免疫所有状态！");
}

// --- Dead wood ---

void OnDeadwoodBody(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm) return;
  if (Apply(bm, owner, Buff("死木之躯", -1, 0, 0.15f))) bm->AddBattleInfo("死木之躯：防御增加15%，免疫伤口和中毒！");
}

void OnDecayAura(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  // The debuff has a length of 1 and is applied anew at each of the player's turn starts.
  if (Apply(bm, Combatant(bm->currentEnemy.get()), Debuff("朽败气息", 0, 0, 0.02f, 0, 0.01f, 1)))
    bm->AddBattleInfo("朽败气息：敌人攻击降低1%，防御降低2%！");
}

void OnRevivalInSpring(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!IsLowHealthCheck(e) || !owner.IsPlayer() || !bm) return;
  // Works below 20% health, so exactly 20 of 100 is not enough, and once per battle for each
  // player.
  if (TS::Battle().revivalUsed.Contains(owner.player) || HealthRatio(owner) >= 0.2f) return;
  // Marked before the buff and the heal, so a further low-health check raised by them cannot fire
  // the talent again. The use is spent even when the buff is refused.
  TS::Battle().revivalUsed.Add(owner.player);
  // The buff goes on first, so that the line naming both is told as the heal lands.
  const bool raised = Apply(bm, owner, Buff("枯木逢春", -1, 0.15f));
  // Heals 60 for a maximum of 200. The callback ignores the amount gained, and its text depends on
  // whether the buff landed.
  bm->HealTarget(owner, Round(0.3f * static_cast<float>(owner.player->playermaxhp)), false, [bm, raised](int) {
    bm->AddBattleInfo(raised ? "枯木逢春：回复30%生命，攻击增加15%！" : "枯木逢春：回复30%生命！");
  });
}

void DoesNothing(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// Returns a pointer into the battle's memory, or null when nothing is held for the player. Callers
// must test it and must not keep it beyond the battle.
const std::set<std::string>* BattleTalentHooks::GetResistanceImmunity(const playerattributes* player) {
  if (!player) return nullptr;
  return TalentSystem::Battle()._resistanceImmunity.Find(player);
}

void RegisterDeepSeaFamily() {
  // Takes a plain function pointer, so a handler must have exactly this signature and cannot be a
  // lambda with captures.
  auto reg = [](const char* name, void (*fn)(Combatant, Combatant, BattleManager*, const TalentEvent&)) {
    TalentSystem::RegisterTalent(name, fn);
  };
  reg("深海凝视", OnDeepSeaGaze);
  reg("铁骨鱼鳞", OnIronScale);
  reg("逆流", OnReverseFlow);
  reg("陷阱大师", OnTrapMaster);
  reg("弱点洞察", OnWeaknessInsight);
  reg("追猎", OnPursuit);
  reg("震踏", OnStomp);
  reg("自我修复", OnSelfHeal);
  reg("破法之丝", OnBreakingSilk);
  reg("网中领域", OnWebDomain);
  reg("活性再生", OnActiveRegeneration);
  // The name is the key shared with other code: DamageDealtChain asks HasTalent for this same
  // string, so a change here must be made there too.
  reg("惧火狂乱", OnPyroMadness);
  reg("巨魔之血", OnTrollBlood);
  reg("腐血", OnCorruptedBlood);
  reg("咆哮连击", OnRoaringCombo);
  reg("巨魔图腾", OnTrollTotem);
  reg("风暴之翼", OnStormWings);
  reg("破城钢爪", OnFortressClaw);
  reg("千里鹰眼", OnMileEagleEye);
  reg("形态切换", OnFormSwitch);
  reg("活化构装体", OnActivatedConstruct);
  reg("死木之躯", OnDeadwoodBody);
  reg("朽败气息", OnDecayAura);
  reg("枯木逢春", OnRevivalInSpring);
  reg("不可撼动", DoesNothing);  // speed reductions are ignored in the status sums
  reg("益反摄命", DoesNothing);  // the enemy's heals turn to damage in the healing step
  reg("能量过载", DoesNothing);  // cost and bonus live in the default skill effect
}

}  // namespace game
