/*
 * Holds the battle reactions of a large group of talents and enters them in TalentSystem under
 * their names. A handler gets the owner, the other side, the battle and an event; it turns away
 * events and owners it does not serve, then acts through the talent kit and the battle, and tells
 * the outcome in the battle log. What must last between events sits in tables keyed by combatant,
 * in the battle's or the run's memory. RegisterBeastFamily has to run before a talent name can
 * lead to its handler; the per-round leaf growth enters separately, through
 * BattleTalentHooks::OnTurnStartFallenLeaves.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/skill/StatusFilter.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

// Bird, desperation, acid, insect, spider, fire-breath, plant, goblin, undead, trickster and
// snake talents.

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct BeastBattleMemory {
  // Owners whose 绝境 has already gone off. As battle memory it needs no reset here: the next battle
  // starts with an empty set.
  TalentSet<Combatant> desperateTriggered;
};
// Looks the part up anew on every call. Do not keep the reference past the battle, since the
// memory behind it ends there.
BeastBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<BeastBattleMemory>(); }

using TS = TalentSystem;

// --- Birds ---

void OnSharpEyeLock(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || !owner.IsEnemy() || !bm) return;
  Status eye = Buff("锐眼锁定", -1, 0, 0, 0, 0, 0, 0, 0.25f);
  eye.HitRateBonus = 0.3f;
  if (Apply(bm, owner, std::move(eye)))
    bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】锐眼锁定：命中+30%，暴击+25%");
}

// Serves two events: the battle start puts on the speed buff, and later each damaging hit on the
// player adds a second hit worth 30% of the first.
void OnFeatherStorm(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsEnemy() || !bm) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("翎羽风暴", -1, 0, 0, 0.2f)))
      bm->AddBattleInfo("敌人【" + owner.enemy->EnemyName + "】的翎羽风暴：速度+20%");
  } else if (e.IsDamageDealt() && target.IsPlayer()) {
    int extra = Round(0.3f * static_cast<float>(Amount(e)));
    // Small hits can round down to nothing: a hit of 2 gives 0.6 and so 1 extra point, while a hit
    // of 1 gives 0.3 and so 0, and then no extra hit is made.
    if (extra > 0) ExtraHit(bm, owner, target, extra, "翎羽风暴追加", "点伤害！");
  }
}

void OnSoaring(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsEnemy() || target.IsEmpty() || !bm) return;
  // A failed roll leaves the owner out of the set, so a later hit in the same turn may roll again;
  // once a roll succeeds, the owner is turned away here.
  if (TS::Battle().soaringUsedThisTurn.Contains(owner)) return;
  if (!Chance(0.3f)) return;
  // Entered before the strike, so that a damage event raised by the extra attack itself is stopped
  // by the check above instead of starting another attack. A dodged attack uses up the chance as
  // well.
  TS::Battle().soaringUsedThisTurn.Add(owner);
  bool dodged = false;
  // Strike works out the damage and reports a dodge through the last argument; the damage is dealt
  // by ExtraHit further down, so a dodge must leave before that.
  int d = Strike(owner, target, bm, 1.0f, dodged);
  if (dodged) {
    bm->AddBattleInfo("扶摇直上额外攻击被闪避！");
    return;
  }
  ExtraHit(bm, owner, target, d, "扶摇直上额外攻击造成", "伤害！");
}

// --- Desperation and regrowth ---

void OnRegrow(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!IsLowHealthCheck(e) || !owner.IsEnemy() || !bm) return;
  // The threshold is strict: with 1000 maximum health, 299 triggers the regrowth and 300 does not.
  if (TS::Battle().regenerationUsed.Contains(owner) || HealthRatio(owner) >= 0.3f) return;
  TS::Battle().regenerationUsed.Add(owner);
  EnemyData* enemy = owner.enemy;
  // 45% of the maximum: an enemy at 200 of 1000 gains 450 and stands at 650.
  int heal = Round(0.45f * static_cast<float>(enemy->EnemyMaxHp));
  // SatAdd stops at the integer limit instead of wrapping round, and the minimum then caps the
  // result at the maximum health. The difference across the lambda is what gets told, not the
  // amount asked for.
  const int gained = ChangeIn(
      enemy->EnemyHp, [&] { enemy->EnemyHp = std::min(enemy->EnemyMaxHp, engine::SatAdd(enemy->EnemyHp, heal)); });
  if (gained > 0) bm->AddBattleInfo("断体重生：敌人恢复了" + std::to_string(gained) + "生命！");
}

// Works for either side, once per owner and battle, when health falls below 7%. It strips the
// debuffs first and then tries the five-turn buff; the cleansing stands even if the buff is
// refused, which is why the log line has two endings.
void OnDesperate(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!IsLowHealthCheck(e) || owner.IsEmpty() || !bm) return;
  if (ThisBattle().desperateTriggered.Contains(owner) || HealthRatio(owner) >= 0.07f) return;
  ThisBattle().desperateTriggered.Add(owner);
  auto& list = bm->StatusesOf(owner);
  // Entries are tested for null before their type is read. Buffs and other types stay in the list,
  // including those other talents have put there.
  std::erase_if(list, [](const auto& s) { return s && s->Type == StatusType::Debuff; });
  const bool raised = Apply(bm, owner, Buff("绝境", 5, 0.25f, 0.2f, 0.15f));
  bm->AddBattleInfo(Word(owner) +
                    (raised ? "触发绝境，清除所有负面状态，攻防速提升！" : "触发绝境，清除所有负面状态！"));
}

void OnDeepRockSleep(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!IsLowHealthCheck(e) || owner.IsEmpty() || !bm) return;
  if (TS::Battle().rockSleepActive.Contains(owner) || HealthRatio(owner) >= 0.25f) return;
  // Marked before the status is tried, so a refused 岩眠 still counts as used until the mark is
  // taken out again.
  TS::Battle().rockSleepActive.Add(owner);
  Status sleep = Debuff("岩眠", 1.0f, 0, 0);
  // The helper builds the status with its own duration, so the three turns are written over it
  // before Apply takes the status.
  sleep.RemainingTurns = 3;
  sleep.DefenseBonus = 0.3f;
  if (Apply(bm, owner, std::move(sleep)))
    bm->AddBattleInfo(Word(owner) + "进入岩眠状态，防御+30%，每回合回复25%生命并造成地震伤害！");
}

void OnStoneArmor(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsBattleStart() || owner.IsEmpty() || !bm) return;
  Status armor = Buff("石甲", -1, 0, 0, 0, 0, 0, 0.7f);
  armor.DamageReflectRatio = 0.1f;
  // The layers are set before Apply because the status is moved away there; afterwards armor no
  // longer holds anything to change.
  armor.Stacks = 4;
  if (Apply(bm, owner, std::move(armor))) bm->AddBattleInfo(Word(owner) + "获得4层石甲！");
}

// --- Acid and insects ---

void OnAcidSpit(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsEnemy() || target.IsEmpty() || !bm) return;
  bool applied = ApplyCopy(bm, target, "中毒");
  // ApplyCopy stands left of the || on purpose: the other way round, a 中毒 that landed would
  // short-circuit and 碎甲 would never be tried. The line is told if either one landed.
  applied = ApplyCopy(bm, target, "碎甲") || applied;
  if (applied) bm->AddBattleInfo("强酸喷吐：你获得中毒和碎甲！");
}

void OnSandBurrow(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsEnemy() || !bm) return;
  if (!Chance(0.4f)) return;
  // The victim is read from the battle, not from the event's target, which this turn-start handler
  // does not use. Nothing is told when the status is refused.
  if (bm->player && ApplyCopy(bm, Combatant(bm->player), "束缚")) bm->AddBattleInfo("噬沙掘土：你被束缚！");
}

void OnTear(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || owner.IsEmpty() || target.IsEmpty() || !bm) return;
  if (!Chance(0.3f)) return;
  // Owner and target may be on either side here; Word picks the fitting name for each of them.
  if (ApplyCopy(bm, target, "伤口")) bm->AddBattleInfo(Word(owner) + "的撕裂：" + Word(target) + "获得伤口！");
}

void OnParalyzeTongue(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || target.IsEmpty() || !bm) return;
  if (!Chance(0.3f)) return;
  if (ApplyCopy(bm, target, "麻痹")) bm->AddBattleInfo("麻痹舌击：敌人麻痹！");
}

void OnCorrosiveSaliva(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || target.IsEmpty() || !bm) return;
  if (!Chance(0.6f)) return;
  // The last argument asks for three layers at once, so one successful roll brings 碎甲 to a useful
  // depth without repeated hits.
  if (ApplyCopy(bm, target, "碎甲", 3)) bm->AddBattleInfo("腐蚀唾液：敌人获得3层碎甲！");
}

void OnSkinDetox(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  auto& list = bm->playerStatuses;
  // Takes the first 中毒 entry that is not null; with none in the list the handler ends silently,
  // without a line.
  auto it = std::find_if(list.begin(), list.end(), [](const auto& s) { return s && s->StatusName == "中毒"; });
  if (it == list.end()) return;
  int left = 0;
  // A last layer removes the whole entry, so no status with zero layers stays behind. With 3
  // layers the line says 2 are left; with 1 the entry goes and left keeps its 0.
  if ((*it)->Stacks <= 1) {
    list.erase(it);
  } else {
    left = --(*it)->Stacks;
  }
  bm->AddBattleInfo("皮肤排毒：清除1层中毒，剩余" + std::to_string(left) + "层");
}

// --- Spiders ---

void OnPerceptionWeb(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || owner.IsEmpty() || target.IsEmpty() || !bm) return;
  if (!Chance(0.75f)) return;
  if (auto web = BattleManager::FindStatus(bm->enemyStatuses, "丝网")) {
    ++web->Stacks;
    // Told at 5 points a layer, in step with the 0.05 for speed and hit rate that a new web is put
    // on with: at 2 layers the line reads 10%, at 3 it reads 15%.
    std::string pct = std::to_string(web->Stacks * 5);
    bm->AddBattleInfo("丝网层数增加至" + std::to_string(web->Stacks) + "，速度-" + pct + "%，命中-" + pct + "%");
  } else {
    Apply(bm, target, Debuff("丝网", 0, 0.05f, 0, 0.05f));
  }
}

// The owner's side gets the buff at the battle start; from then on damaging hits try to slow the
// target. The target is tested in the second branch alone, because the first one does not need it.
void OnHardenedSilk(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (owner.IsEmpty() || !bm) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("硬化蛛丝", -1, 0.4f, 0.3f)))
      bm->AddBattleInfo(owner.IsPlayer() ? "你的硬化蛛丝：攻击+40%，防御+30%" : "敌人获得硬化蛛丝：攻+40%，防+30%");
  } else if (e.IsDamageDealt() && !target.IsEmpty()) {
    if (Apply(bm, target, Debuff("蛛丝减速", 0, 0.3f, 0)))
      bm->AddBattleInfo("硬化蛛丝：" + Word(target) + "速度降低30%！");
  }
}

// Answers damage taken by the owner. An enemy's trap catches the battle's player, and a player's
// trap catches the enemy named as the other side of the event.
void OnGroundTrap(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageTaken() || owner.IsEmpty() || !bm) return;
  Combatant trapped;
  if (owner.IsEnemy())
    trapped = bm->player ? Combatant(bm->player) : Combatant();
  else if (target.IsEnemy())
    trapped = target;
  // Reached with nobody trapped when the player took damage that names no enemy, or when the
  // battle has no player. Leaving before the roll keeps such events from using a random number.
  if (trapped.IsEmpty()) return;
  if (!Chance(0.75f)) return;
  // Both bounds belong to the range, so 0, 1 and 2 can all come up: 2 takes away the action, 1
  // lowers the hit rate by 40% and 0 halves the speed.
  int k = engine::Random::Range(0, 2);
  if (k == 2) {
    // Put on in the trapped side's own turn, it has to outlast the next round start to reach the
    // turn it takes away, and goes at the round start after it.
    Status after = Status::Bonus("陷阱后遗症", StatusType::Debuff, 2);
    after.ProbabilityUnableAct = 1;
    if (Apply(bm, trapped, std::move(after)))
      bm->AddBattleInfo(std::string("地网陷阱：") + (trapped.IsPlayer() ? "你的攻击被取消" : "敌人的攻击被取消") +
                        "，下回合无法行动！");
  } else if (k == 1) {
    if (Apply(bm, trapped, Debuff("失明", 0, 0, 0, 0.4f)))
      bm->AddBattleInfo("地网陷阱：" + Word(trapped) + "命中率降低40%！");
  } else {
    if (Apply(bm, trapped, Debuff("地网减速", 0, 0.5f, 0)))
      bm->AddBattleInfo("地网陷阱：" + Word(trapped) + "速度降低50%！");
  }
}

// --- Fire breaths ---

int BaseAttack(Combatant owner) { return owner.IsPlayer() ? owner.player->playeratk : owner.enemy->EnemyAtk; }

// A breath of X at the opponent, through its defence, on the opponent's one hit path. The damage
// it did (0 when it did not land, or a guard took it whole: such a breath carries no rider).
int Breathe(BattleManager* bm, Combatant owner, Combatant opponent, int x) {
  // Defence is subtracted, but a breath is worth at least 1 before it goes to the hit path: 130
  // against 50 defence gives 80, against 200 it gives 1.
  const int d = std::max(1, x - DefenceOf(bm, opponent));
  const BattleManager::HitResult hit = ExtraHit(bm, owner, opponent, d);
  // The damage is read from the hit result instead of d, since guards on the hit path may change
  // it. Callers take 0 as the sign to stop without riders or a line.
  return hit.landed ? hit.damage : 0;
}

// Riders go only to a side still standing after the blow.
bool Standing(BattleManager* bm, Combatant side) {
  // The declared death is asked about first, as a side counts as fallen from then on whatever its
  // health field says.
  if (bm->IsDeclaredDead(side)) return false;
  return side.IsPlayer() ? side.player->playerhp > 0 : side.enemy->EnemyHp > 0;
}

// The breath's line once its riders were tried: "造成N伤害" and what of the riders landed.
void TellBreath(BattleManager* bm, const std::string& name, int dealt, const std::string& riders,
                const std::string& joiner) {
  // With no riders the joiner is left out too, so the line ends straight after the damage: 80
  // damage with a burn gives "熔岩喷吐：造成80伤害并附加灼烧！", without it "熔岩喷吐：造成80伤害！".
  bm->AddBattleInfo(name + "：造成" + std::to_string(dealt) + "伤害" + (riders.empty() ? "" : joiner + riders) + "！");
}

// A 45% chance at the owner's turn start. The order matters: the blow first, then the rider on a
// side still standing, then one line that can name both.
void OnLavaSpit(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || owner.IsEmpty() || !bm) return;
  Combatant opponent = Opponent(owner, {}, bm);
  if (opponent.IsEmpty()) return;
  if (!Chance(0.45f)) return;
  const int dealt = Breathe(bm, owner, opponent, Round(1.3f * static_cast<float>(BaseAttack(owner))));
  if (dealt <= 0) return;
  // Standing is evaluated first, so && keeps the burn off an opponent the breath has just felled.
  const bool burnt = Standing(bm, opponent) && ApplyCopy(bm, opponent, "灼烧");
  TellBreath(bm, "熔岩喷吐", dealt, burnt ? "附加灼烧" : "", "并");
}

void OnDragonBreath(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || owner.IsEmpty() || !bm) return;
  Combatant opponent = Opponent(owner, {}, bm);
  if (opponent.IsEmpty()) return;
  if (!Chance(0.75f)) return;
  // At 100 attack the breath starts from 150, before the opponent's defence is taken off.
  const int dealt = Breathe(bm, owner, opponent, Round(1.5f * static_cast<float>(BaseAttack(owner))));
  if (dealt <= 0) return;
  const bool standing = Standing(bm, opponent);
  // The three riders are tried in separate statements, so a refused one does not hold back the
  // others; the shared standing check was made once, right after the blow.
  const bool burnt = standing && ApplyCopy(bm, opponent, "灼烧", 3);
  const bool frozen = standing && ApplyCopy(bm, opponent, "冰冻", 3);
  const bool poisoned = standing && ApplyCopy(bm, opponent, "中毒", 3);
  const std::string landed = Landed({{burnt, "灼烧"}, {frozen, "冰冻"}, {poisoned, "中毒"}}, "、");
  // With burn and poison landed, the line ends in "，附加3层灼烧、中毒！"; the prefix is added here because
  // an empty list must stay empty for TellBreath.
  TellBreath(bm, "龙息", dealt, landed.empty() ? "" : "附加3层" + landed, "，");
}

// --- Plants ---

void OnFragrantIllusion(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  if (!Chance(0.3f)) return;
  if (bm->currentEnemy) ApplyCopy(bm, Combatant(bm->currentEnemy.get()), "迷幻");
  bm->AddBattleInfo("芬芳幻境：敌人陷入迷幻！");
}

void OnLifeFruit(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageTaken() || !owner.IsPlayer() || !bm) return;
  // Fruit is kept in the run's memory, so layers gathered in one battle count on in the next. The
  // first hit taken finds no entry and makes 0 + 1.
  int count = TS::Run().fruitStacks.Get(owner, 0) + 1;
  if (count >= 3) {
    // Three layers at 3% each: a player with 1000 maximum health is healed for 90.
    int heal = Round(0.03f * static_cast<float>(owner.player->playermaxhp) * 3.0f);
    // The line is told from the callback because the real gain is known there; at full health the
    // layers are still spent and the healing part is left out. The pointer is captured by value,
    // so the callback does not lean on this frame.
    bm->HealTarget(owner, heal, false, [bm](int gained) {
      bm->AddBattleInfo("生命果实：消耗3层果实" +
                        (gained > 0 ? "，回复" + std::to_string(gained) + "生命！" : std::string("！")));
    });
    TS::Run().fruitStacks.Set(owner, 0);
  } else {
    bm->AddBattleInfo("生命果实：获得1层果实（" + std::to_string(count) + "/3）");
    TS::Run().fruitStacks.Set(owner, count);
  }
}

void OnThornVine(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsBattleStart()) {
    if (Apply(bm, owner, Buff("荆棘藤曼", -1, 0.3f))) bm->AddBattleInfo("荆棘藤曼：攻击+30%");
  } else if (e.IsDamageTaken() && target.IsEnemy()) {
    // In a damage-taken event the target is the one who struck. 30% of the hit goes back: 50 taken
    // returns 15, and a hit of 1 rounds to 0 and returns nothing.
    int r = Round(0.3f * static_cast<float>(Amount(e)));
    if (r > 0) Reflect(bm, owner, target, r, "荆棘藤曼反伤", "点伤害！");
  }
}

void OnAncientBlessing(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  static const char* kinds[] = {"流转", "扎根", "滋生"};
  std::string b = kinds[engine::Random::Range(0, 2)];
  Status blessing = Buff("古老赐福-" + b, 1);
  if (b == "流转") {
    // No bonus is set for 流转 here: the mark in CustomData is what tells it apart for the code that
    // acts on it. 扎根 has its mark and 40% defence on the same status.
    blessing.CustomData = std::string("Flowing");
  } else if (b == "扎根") {
    blessing.CustomData = std::string("Rooting");
    blessing.DefenseBonus = 0.4f;
  } else {
    // 滋生 becomes two statuses: this one carries the attack bonus and the mark, and the plain
    // blessing below is still put on under its own name.
    Status breeding = Buff("滋生增益", 1, 0.4f);
    breeding.CustomData = std::string("Breeding");
    if (Apply(bm, owner, std::move(breeding)))
      bm->AddBattleInfo("古老赐福：获得滋生，攻击+40%，下次攻击额外造成两次80%伤害");
  }
  if (Apply(bm, owner, std::move(blessing))) bm->AddBattleInfo("古老赐福：获得" + b + "效果，持续1回合");
}

void OnFallenLeavesLegacy(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  // Puts down the first layer on both sides; OnTurnStartFallenLeaves adds the later ones. Without
  // an enemy nothing is placed on the player either.
  if (!e.IsBattleStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  bool applied = ApplyCopy(bm, owner, "绿叶", 1);
  applied = ApplyCopy(bm, Combatant(bm->currentEnemy.get()), "落叶", 1) || applied;
  if (applied) bm->AddBattleInfo("落叶之遗：己方获得绿叶，敌人获得落叶");
}

// A held status grows in place, without passing through ApplyCopy, so its remaining turns stay as
// they are. A side that lost the status gets a new one with a single layer.
void GrowOrApply(BattleManager* bm, Combatant side, const std::string& name) {
  if (auto held = BattleManager::FindStatus(bm->StatusesOf(side), name))
    ++held->Stacks;
  else
    ApplyCopy(bm, side, name, 1);
}

void OnLeafWhisper(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsTurnStart()) {
    EnemyData* enemy = bm->currentEnemy.get();
    if (!enemy) return;
    // Both values are floored at 0, so an enemy with 2 points left ends at 0 and not at -1.
    enemy->EnemyVit = std::max(0, enemy->EnemyVit - 3);
    enemy->EnemyMny = std::max(0, enemy->EnemyMny - 3);
    bm->AddBattleInfo("叶低语：敌人损失3点体力、3点精神力");
  } else if (e.IsDamageTaken() && target.IsEnemy()) {
    if (!Chance(0.8f)) return;
    // The target is the enemy that struck the player, so 凋零 answers its attack.
    if (ApplyCopy(bm, target, "凋零")) bm->AddBattleInfo("叶低语：敌人攻击时获得[凋零]！");
  }
}

// --- Goblins ---

void OnRaceSuppression(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm) return;
  const std::string& race = target.enemy->Enemyrace;
  // The race must match one of the two names exactly; such enemies are cowed in 70% of the hits,
  // others in 30%.
  float chance = (race == "哥布林" || race == "大型哥布林") ? 0.7f : 0.3f;
  if (!Chance(chance)) return;
  if (ApplyCopy(bm, target, "畏惧")) bm->AddBattleInfo("种族压制：敌人陷入畏惧！");
}

void OnCommand(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm || Amount(e) <= 0) return;
  EnemyData* enemy = target.enemy;
  // A std::function is used so that the lambda can call itself by reference; it stays alive on
  // this frame for the whole chain.
  std::function<void(float, int)> RecursivelyCall = [&](float p, int d) {
    // Halving p and the floor of 1 on the damage hardly ever end the chain by themselves; the
    // failed roll, a missed hit or the enemy's death does.
    if (p <= 0 || d <= 0 || enemy->EnemyHp <= 0) return;
    if (!(p > engine::Random::Value())) return;
    // From a hit of 100 the goblins start from 70, 49 and 34, with chances of 80%, 40% and 20%.
    // Defence is applied to each hit, but the next step continues from the value before defence.
    int next = std::max(1, Round(0.7f * static_cast<float>(d)));
    int hit = ThroughDefence(static_cast<float>(next), enemy);
    if (!ExtraHit(bm, owner, target, hit, "小哥布林攻击，造成 ", " 点伤害！").landed) return;
    RecursivelyCall(p * 0.5f, next);
  };
  RecursivelyCall(0.8f, Amount(e));
}

}  // namespace

namespace {

// Brings the buff in line with the enemy's 弱点. It acts when the two disagree, so repeated calls
// neither stack the buff nor repeat the line; with no current enemy the mark counts as gone and
// the buff is taken off.
void UpdateCunningInsightBuff(playerattributes* player, BattleManager* bm) {
  if (!player || !bm) return;
  bool marked = bm->currentEnemy && BattleManager::HasStatus(bm->enemyStatuses, "弱点");
  bool held = BattleManager::HasStatus(bm->playerStatuses, "狡诈洞察·增益");
  if (marked && !held) {
    if (Apply(bm, Combatant(player), Buff("狡诈洞察·增益", -1, 0.4f, 0, 0, 0, 0, 0, 0.4f, 0.4f)))
      bm->AddBattleInfo("狡诈洞察：敌人存在[弱点]，自身攻击、暴击率、暴伤+40%！");
  } else if (!marked && held) {
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "狡诈洞察·增益");
    bm->AddBattleInfo("狡诈洞察：敌人[弱点]消失，属性加成已移除。");
  }
}

void OnCunningInsight(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsBattleStart()) {
    bm->AddBattleInfo("狡诈洞察：攻击时敌人闪避-60%，敌人拥有[弱点]时自身攻击、双暴+40%且敌人无法闪避。");
  } else if (e.IsDamageDealt()) {
    // The mark is tried before the buff is refreshed, so the hit that places 弱点 also brings the
    // bonus at once. The refresh at turn start catches a mark that ran out in between.
    if (target.IsEnemy() && ApplyCopy(bm, target, "弱点")) bm->AddBattleInfo("狡诈洞察：敌人获得[弱点]！");
    UpdateCunningInsightBuff(owner.player, bm);
  } else if (e.IsTurnStart()) {
    UpdateCunningInsightBuff(owner.player, bm);
  }
}

// --- Undead ---

void OnDeathDust(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm || !bm->currentEnemy) return;
  if (!Chance(0.7f)) return;
  if (ApplyCopy(bm, Combatant(bm->currentEnemy.get()), "死气")) bm->AddBattleInfo("死气之尘：敌人获得死气");
}

void OnUndyingObsession(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsNull() || !owner.IsPlayer() || !bm) return;
  // The mark lives in the run's memory under the player, whose entries a new battle does not drop,
  // so a new battle alone does not give the talent back.
  if (TS::Run().undyingUsed.Contains(owner) || HealthRatio(owner) >= 0.1f) return;
  TS::Run().undyingUsed.Add(owner);
  playerattributes* p = owner.player;
  int cost = Round(0.5f * static_cast<float>(p->playermny));
  if (cost <= 0) return;
  p->ConsumeMny(cost);
  // The heal follows the share of maximum spirit that was spent: 80 of 100 spirit costs 40, and
  // 40% of 1000 maximum health heals 400. SafeRatio covers a maximum of 0.
  int heal = Round(engine::SafeRatio(static_cast<float>(cost), static_cast<float>(p->playermaxmny)) *
                   static_cast<float>(p->playermaxhp));
  bm->HealTarget(owner, heal, false, [bm, cost](int gained) {
    bm->AddBattleInfo("未亡执念：消耗" + std::to_string(cost) + "精神力" +
                      (gained > 0 ? "，回复" + std::to_string(gained) + "生命" : std::string()));
  });
}

void OnSummonBoneServant(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageTaken() || !owner.IsPlayer() || !target.IsEnemy() || !bm || Amount(e) <= 0) return;
  int hit = ThroughDefence(static_cast<float>(owner.player->playeratk), target.enemy);
  // The servant strikes with the player's full attack through the enemy's defence. When the blow
  // does not land, neither rider is rolled; when it does, the two rolls are independent.
  if (!ExtraHit(bm, owner, target, hit, "唤骨仆从：小骨蛇造成", "点伤害").landed) return;
  if (Chance(0.4f)) ApplyCopy(bm, target, "束缚");
  if (Chance(0.3f)) ApplyCopy(bm, target, "死气");
}

// --- Tricksters ---

void OnAbnormalAttachment(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsDamageDealt() || !owner.IsPlayer() || !target.IsEnemy() || !bm || Amount(e) <= 0) return;
  static const char* kinds[] = {"灼烧", "冰冻", "束缚", "失明", "麻痹", "中毒", "眩晕"};
  std::string name = kinds[engine::Random::Range(0, 6)];
  // Burn, freeze and poison are asked for with one layer; the rest pass 0 and name no layer count.
  // 眩晕 takes its own path through ApplyStun below.
  int stacks = (name == "灼烧" || name == "冰冻" || name == "中毒") ? 1 : 0;
  const bool landed = name == "眩晕" ? ApplyStun(bm, target) : ApplyCopy(bm, target, name, stacks);
  if (landed) bm->AddBattleInfo("异常附着：敌人获得" + name);
}

// One kind of forged sword. The multiplier applies to the player's attack, and a null status means
// the sword carries no rider.
struct Sword {
  const char* name;
  float multiplier;
  const char* status;
  int stacks;
};
constexpr Sword kSwords[] = {
    {"爆裂剑", 1.8f, nullptr, 0}, {"火魔剑", 1.5f, "灼烧", 3}, {"冰魔剑", 1.5f, "冰冻", 3},
    {"雷魔剑", 1.6f, "麻痹", 0},  {"毒魔剑", 1.5f, "中毒", 3},
};

void OnDemonSwordForging(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsTurnStart()) {
    // The bounds cover the five rows of kSwords, both ends included, so a new row needs a new
    // upper bound.
    const Sword& sword = kSwords[engine::Random::Range(0, 4)];
    auto& list = TS::Battle().demonSwords.GetOrAdd(owner);
    list.push_back(sword.name);
    bm->AddBattleInfo(std::string("魔剑炼成：炼制了 ") + sword.name + "，当前共有" + std::to_string(list.size()) +
                      "把魔剑");
  } else if (e.IsDamageDealt() && target.IsEnemy()) {
    auto* list = TS::Battle().demonSwords.Find(owner);
    if (!list || list->empty()) return;
    // The loop walks a copy, because the hits run battle code that may touch the stored list. For
    // the same reason the list is looked up again before it is cleared.
    std::vector<std::string> swords = *list;
    for (const auto& name : swords) {
      const Sword* sword = nullptr;
      for (const auto& s : kSwords)
        if (name == s.name) sword = &s;
      // Swords are stored by name and matched to their row here; a name without a row is passed
      // over.
      if (!sword) continue;
      int hit = ThroughDefence(sword->multiplier * static_cast<float>(owner.player->playeratk), target.enemy);
      const BattleManager::HitResult cut = ExtraHit(bm, owner, target, hit, name + "造成", "点额外伤害");
      if (!cut.landed) continue;
      if (sword->status) ApplyCopy(bm, target, sword->status, sword->stacks);
      if (name == "爆裂剑") {
        // The blast is half of what the cut really did, not of the planned hit, and defence is not
        // taken off again: a cut of 60 blasts for 30.
        const int blast = Round(0.5f * static_cast<float>(cut.damage));
        if (blast > 0) ExtraHit(bm, owner, target, blast, "爆裂剑爆炸造成", "点伤害");
      }
    }
    if (auto* again = TS::Battle().demonSwords.Find(owner)) again->clear();
  }
}

void OnTrickery(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& e) {
  if (!owner.IsPlayer() || !bm) return;
  if (e.IsTurnStart()) {
    // A reference into the table, so the increment is stored without a Set.
    int& n = TS::Battle().trickeryStacks.GetOrAdd(owner, 0);
    ++n;
    bm->AddBattleInfo("诡术：层数增加至" + std::to_string(n));
  } else if (e.IsDamageDealt() && target.IsEnemy() && Amount(e) > 0) {
    int n = TS::Battle().trickeryStacks.Get(owner, 0);
    if (n <= 0) return;
    float bonus = 1.0f + 0.05f * static_cast<float>(n);
    // 5% a layer: with 4 layers a hit of 100 adds 20, and the line names a total of 120%.
    int extra = Round((bonus - 1.0f) * static_cast<float>(Amount(e)));
    if (extra > 0)
      ExtraHit(bm, owner, target, extra, "诡术：额外造成", "点伤害（总加成" + engine::FormatF0(bonus * 100.0f) + "%）");
    // The layers are spent even when the extra damage rounded to 0, as with 1 layer on a hit of 5.
    TS::Battle().trickeryStacks.Set(owner, 0);
  }
}

// --- Snake ---

void OnSnakeShedScale(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  if (!e.IsTurnStart() || !owner.IsPlayer() || !bm) return;
  bool held = BattleManager::HasStatus(bm->playerStatuses, "蛇蜕化鳞");
  float ratio = HealthRatio(owner);
  // Tested at turn start, so a heal or a wound within a turn shows its effect at the next one.
  // Exactly half health counts as recovered.
  if (ratio < 0.5f && !held) {
    if (Apply(bm, owner, Buff("蛇蜕化鳞", -1, 0.2f, 0.2f, 0.1f)))
      bm->AddBattleInfo("蛇蜕化鳞：生命低于50%，攻防速提升！");
  } else if (ratio >= 0.5f && held) {
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "蛇蜕化鳞");
    bm->AddBattleInfo("蛇蜕化鳞：生命恢复50%以上，加成消失。");
  }
}

}  // namespace

// The per-round growth of "落叶之遗", called once per round by the turn-start step.
void BattleTalentHooks::OnTurnStartFallenLeaves(Combatant owner, BattleManager* bm) {
  // Needs no earlier layer: GrowOrApply starts the status if it is not there. The player's side
  // grows even when there is no current enemy.
  if (!owner.IsPlayer() || !bm) return;
  GrowOrApply(bm, owner, "绿叶");
  if (bm->currentEnemy) GrowOrApply(bm, Combatant(bm->currentEnemy.get()), "落叶");
}

// Handlers have internal linkage, so registering is the one way for the system to reach them. The
// string is the lookup key and must equal the talent's name character for character.
void RegisterBeastFamily() {
  auto reg = [](const char* name, void (*fn)(Combatant, Combatant, BattleManager*, const TalentEvent&)) {
    TalentSystem::RegisterTalent(name, fn);
  };
  reg("锐眼锁定", OnSharpEyeLock);
  reg("翎羽风暴", OnFeatherStorm);
  reg("扶摇直上", OnSoaring);
  reg("断体重生", OnRegrow);
  reg("绝境", OnDesperate);
  reg("深岩之眠", OnDeepRockSleep);
  reg("石甲", OnStoneArmor);
  reg("强酸喷吐", OnAcidSpit);
  reg("噬沙掘土", OnSandBurrow);
  reg("撕裂", OnTear);
  reg("麻痹舌击", OnParalyzeTongue);
  reg("腐蚀唾液", OnCorrosiveSaliva);
  reg("皮肤排毒", OnSkinDetox);
  reg("感知罗网", OnPerceptionWeb);
  reg("硬化蛛丝", OnHardenedSilk);
  reg("地网陷阱", OnGroundTrap);
  reg("熔岩喷吐", OnLavaSpit);
  reg("龙息", OnDragonBreath);
  reg("芬芳幻境", OnFragrantIllusion);
  reg("生命果实", OnLifeFruit);
  reg("荆棘藤曼", OnThornVine);
  reg("古老赐福", OnAncientBlessing);
  reg("落叶之遗", OnFallenLeavesLegacy);
  reg("叶低语", OnLeafWhisper);
  reg("种族压制", OnRaceSuppression);
  reg("号令", OnCommand);
  reg("狡诈洞察", OnCunningInsight);
  reg("死气之尘", OnDeathDust);
  reg("未亡执念", OnUndyingObsession);
  reg("唤骨仆从", OnSummonBoneServant);
  reg("异常附着", OnAbnormalAttachment);
  reg("魔剑炼成", OnDemonSwordForging);
  reg("诡术", OnTrickery);
  reg("蛇蜕化鳞", OnSnakeShedScale);
}

}  // namespace game
