// Regeneration, survival and turn-start talents, the hit procs of both sides and the enemy
// talents aimed at the player; also the turn-start state of "疯狂".
#include <cmath>

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// What this family's talents remember in the running battle: ends with it.
struct RegenerationBattleMemory {
  // Holds either side's combatants; being listed means the one cocoon of this battle is spent.
  TalentSet<Combatant> cocoonUsed;
};
RegenerationBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<RegenerationBattleMemory>(); }

using StatusList = BattleManager::StatusList;

// --- Regeneration and survival ---

void OnSeveredRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  // The event kind is not looked at: any event delivered to the enemy leads to the health check
  // below.
  EnemyData* enemy = owner.enemy;
  if (!enemy || !bm || enemy->EnemyMaxHp <= 0) return;
  // Starts at 5 on first use and is a reference, so changes to it are stored at once.
  int& remaining = TalentSystem::Battle()._severedRegenerationRemaining.GetOrAdd(enemy, 5);
  if (remaining <= 0) return;
  // The cast keeps the quotient fractional; whole-number division would give 0 for any wounded
  // enemy. Exactly a quarter does not trigger.
  if (static_cast<float>(enemy->EnemyHp) / enemy->EnemyMaxHp >= 0.25f) return;
  // The last count is a death, not a regeneration. Starting from 5, four triggers regenerate and
  // leave 4, 3, 2 and 1; the fifth kills.
  if (remaining == 1) {
    // The counter stays at 0 (not removed), so a revived enemy does not start over with five.
    remaining = 0;
    enemy->EnemyHp = 0;
    bm->AddBattleInfo("截肢再生：" + enemy->EnemyName + " 已无再生能力，直接死亡！");
    bm->DeclareDead(owner);
    bm->HandleEnemyDeath();
    return;
  }
  // Maximum health shrinks first, and the heal is half of the new maximum. An enemy at 40 of 200
  // drops to a maximum of 180 and is healed by 90, to 130.
  enemy->EnemyMaxHp = std::max(1, Round(0.9f * enemy->EnemyMaxHp));
  // The maximum has just fallen, so current health is held to it before the heal is added.
  enemy->EnemyHp = std::min(enemy->EnemyHp, enemy->EnemyMaxHp);
  const int heal = Round(0.5f * enemy->EnemyMaxHp);
  // Lowered before the heal, so if healing leads back into this handler the count is already
  // right.
  --remaining;
  // A plain copy for the callback, which captures by value and must not depend on the map entry.
  const int left = remaining;
  bm->HealTarget(enemy, heal, false, [bm, enemy, left](int gained) {
    bm->AddBattleInfo("截肢再生：" + enemy->EnemyName + " 最大生命减少10%至" + S(enemy->EnemyMaxHp) +
                      (gained > 0 ? "，回复" + S(gained) + "生命" : std::string()) + "。剩余再生次数：" + S(left));
  });
}

void OnTenacious(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.player || !bm) return;
  if (Apply(bm, owner, Status::Bonus("坚韧不屈", StatusType::Buff, -1, 0, 0.3f)))
    bm->AddBattleInfo("坚韧不屈：防御增加30%！");
}

// "首次被击倒时化茧求生", for whichever side holds it: the first time its health reaches 0 it keeps 1,
// loses every status and lies in a cocoon that heals it and keeps it from acting for 3 rounds.
void OnCocoonMetamorphosis(Combatant owner, Combatant, BattleManager* bm, const TalentEvent&) {
  if (owner.IsEmpty() || !bm || ThisBattle().cocoonUsed.Contains(owner)) return;
  // A reference to the holder's real health field, so the assignment below revives whichever side
  // it is.
  int& hp = owner.IsPlayer() ? owner.player->playerhp : owner.enemy->EnemyHp;
  if (hp > 0) return;
  // Marked before anything is applied: the one use is spent even if the cocoon status is refused.
  ThisBattle().cocoonUsed.Add(owner);
  hp = 1;
  // Must come before the cocoon is applied, or the cocoon would be cleared along with the rest.
  bm->StatusesOf(owner).clear();
  Status cocoon = Status::Bonus("茧", StatusType::Debuff, 3, 0, 0, 0, 0, 0.1f);
  // A probability of 1 makes the holder miss every action while the cocoon lasts.
  cocoon.ProbabilityUnableAct = 1;
  if (Apply(bm, owner, std::move(cocoon)))
    bm->AddBattleInfo("蜕变之茧：" + Word(owner) + "变为茧，每回合回复10%生命，无法行动，持续3回合");
}

// Rebuilds the bonus from current health on each wound or heal, so it grows with injuries and
// shrinks with recovery.
void OnBattleScar(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!(event.IsDamageTaken() || event.IsHeal()) || !owner.player || !bm) return;
  const playerattributes& player = *owner.player;
  if (player.playermaxhp <= 0) return;
  // Whole 5% steps of lost health, counted in integers so that exactly 40% lost gives 8 steps
  // (a float quotient lands just below the step).
  const long long missing = static_cast<long long>(player.playermaxhp) - player.playerhp;
  // At 120 of 200 health, 80 is missing and 80 * 20 / 200 gives 8 steps, worth 8%. The wide type
  // keeps the multiplication from overflowing, and the clamp covers health below 0 or above the
  // maximum.
  const int n = static_cast<int>(std::clamp<long long>(missing * 20 / player.playermaxhp, 0, 20));
  const double lost = static_cast<double>(missing) / player.playermaxhp;
  // The old bonus goes first, even when no new one follows, so bonuses never add up and full
  // health leaves none.
  BattleManager::RemoveAllStatuses(bm->GetPlayerStatuses(), "战痕加成");
  const float bonus = n * 0.01f;
  if (bonus <= 0) return;
  if (Apply(bm, owner, Status::Bonus("战痕加成", StatusType::Buff, -1, bonus, bonus, bonus)))
    bm->AddBattleInfo("战痕：生命损失" + engine::FormatF1(lost * 100) + "%，获得" + S(n) + "层加成（攻防速+" + S(n) +
                      "%）");
}

// --- Hit procs of the player on the enemy ---

// The player hitting the enemy with a damage-dealt event; the enemy, else null.
EnemyData* PlayerHitEnemy(Combatant owner, Combatant target, const TalentEvent& event) {
  // Does not test the target: if it is not an enemy, the returned pointer is null, and callers
  // check for that.
  if (!event.IsDamageDealt() || !owner.player) return nullptr;
  return target.enemy;
}

void OnWitheringTouch(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm) return;
  // 40% of the player's attack, passed through the enemy's defence by ThroughDefence.
  const int damage = ThroughDefence(0.4f * owner.player->playeratk, enemy);
  // An extra hit that did not land ends the proc, so the withering roll is tied to a real blow.
  if (!ExtraHit(bm, owner, target, damage, "凋零之触额外造成", "点伤害！").landed) return;
  if (Chance(0.5f)) {
    if (ApplyCopy(bm, enemy, "凋零")) bm->AddBattleInfo("凋零之触使敌人获得[凋零]！");
  }
}

void OnSporeSymbiosis(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm || !Chance(0.75f)) return;
  if (ApplyCopy(bm, enemy, "腐孢")) bm->AddBattleInfo("腐孢共生：敌人获得[腐孢]！");
}

// Adds poison that grows with each success, until the total reaches 6; then the layers above 5 are
// turned into damage. From a clean enemy the first success leaves 1 layer, the second 3, and the
// third would make 6, so one layer is settled and 5 remain.
void OnVenomGlandRefining(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm || !Chance(0.8f)) return;
  // One more than the stored bonus, so the first success adds a single layer.
  const int n = TalentSystem::Battle().venomBonusStacks.Get(owner, 0) + 1;
  auto poison = BattleManager::FindStatus(bm->GetEnemyStatuses(), "中毒");
  // The total the enemy would have after this proc; it decides between adding layers and settling
  // them.
  const int t = engine::SatAdd(n, poison ? poison->Stacks : 0);
  if (t < 6) {
    if (ApplyCopy(bm, enemy, "中毒", n)) bm->AddBattleInfo("毒腺淬炼：附加" + S(n) + "层中毒！");
  } else {
    // 3% of maximum health for each layer above 5: a total of 7 against 500 maximum health deals
    // 30.
    const int damage = Round(0.03f * enemy->EnemyMaxHp * (t - 5));
    if (!ExtraHit(bm, owner, target, damage, "毒腺淬炼：结算" + S(t - 5) + "层中毒，造成", "伤害！").landed) return;
    // Whatever was settled, 5 layers stay. Without existing poison the new layers alone reached 6,
    // so a fresh status has to be applied.
    if (poison)
      poison->Stacks = 5;
    else
      ApplyCopy(bm, enemy, "中毒", 5);
  }
  // Reached after both adding and settling, but not after a settling hit that failed to land,
  // which leaves the bonus as it was.
  TalentSystem::Battle().venomBonusStacks.Set(owner, n);
}

void OnScaleBlade(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm) return;
  const int damage = ThroughDefence(1.5f * owner.player->playeratk, enemy);
  if (!ExtraHit(bm, owner, target, damage, "鳞刃飞射额外造成", "点伤害！").landed) return;
  bool applied = ApplyCopy(bm, enemy, "伤口");
  // ApplyCopy comes first in the expression so that the bleeding is tried even when the wound
  // already succeeded.
  applied = ApplyCopy(bm, enemy, "流血") || applied;
  if (applied) bm->AddBattleInfo("鳞刃飞射使敌人获得[伤口]和1层[流血]！");
}

// Works in two stages. Until the health stolen in this battle reaches the player's maximum, hits
// heal 30% of their damage; after that they take a further 40% from the enemy and heal by the same
// figure.
void OnLifeSteal(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm) return;
  playerattributes& player = *owner.player;
  const int d = event.Amount();
  const int stolen = TalentSystem::Battle().lifeStealAccumulated.Get(owner, 0);
  if (stolen < player.playermaxhp) {
    const int h = Round(0.3f * d);
    if (h <= 0) return;  // a blow this small steals nothing
    // What is stolen is what the player gained: nothing at full health.
    bm->HealTarget(owner, h, false, [bm, owner, stolen, &player](int gained) {
      if (gained <= 0) return;
      // Adds to the total read before the heal, and counts what was gained, not what was asked
      // for. A hit of 50 asks for 15, but with 10 health missing the total rises by 10.
      TalentSystem::Battle().lifeStealAccumulated.Set(owner, engine::SatAdd(stolen, gained));
      bm->AddBattleInfo("窃取生机：回复" + S(gained) + "生命（累计" + S(engine::SatAdd(stolen, gained)) + "/" +
                        S(player.playermaxhp) + "）。");
    });
  } else {
    const int h = Round(0.4f * d);
    if (h <= 0) return;
    // ChangeIn reports the difference in the enemy's health, which is negative for a loss; the
    // sign is turned so the message gets the amount really taken.
    const int lost = -ChangeIn(enemy->EnemyHp, [&] { OffEnemy(enemy, h); });
    bm->HealTarget(owner, h, false, [bm, lost](int gained) {
      if (const std::string line = DrainLine("窃取生机：", "吸取", lost, gained); !line.empty()) bm->AddBattleInfo(line);
    });
    // Left until after the player's heal, so the drain is complete before the enemy's possible
    // death is followed up.
    AfterEnemyDamage(bm);
  }
}

// Settles all poison at once without needing a minimum, then leaves 3 layers. With 4 layers and
// 500 maximum health the enemy takes a hit of 60 and the player is healed by up to 60.
void OnLethalVenom(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !bm) return;
  auto poison = BattleManager::FindStatus(bm->GetEnemyStatuses(), "中毒");
  const int k = poison ? poison->Stacks : 0;
  if (k <= 0) return;
  const int damage = Round(0.03f * enemy->EnemyMaxHp * k);
  if (!ExtraHit(bm, owner, target, damage, "致死毒液：结算" + S(k) + "层中毒，造成", "伤害！").landed) return;
  // Taken from the enemy's maximum health again and not from the damage the hit caused, so
  // whatever reduces the hit does not reduce the heal.
  const int heal = Round(0.03f * enemy->EnemyMaxHp * k);
  bm->HealTarget(owner, heal, false, [bm](int gained) {
    if (gained > 0) bm->AddBattleInfo("回复" + S(gained) + "生命。");
  });
  // The settled layers are removed before the new ones go on, so the enemy ends with a fresh 3
  // instead of adding to the old count.
  BattleManager::RemoveAllStatuses(bm->GetEnemyStatuses(), "中毒");
  ApplyCopy(bm, enemy, "中毒", 3);
}

// Turn start may put 死气 on the enemy and brings the player's buff in line with it. Hits then drain
// health for as long as the enemy carries the status.
void OnDeathAura(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!owner.player || !bm) return;
  if (event.IsTurnStart()) {
    EnemyData* enemy = bm->GetCurrentEnemy();
    if (!enemy) return;
    if (Chance(0.8f)) {
      if (ApplyCopy(bm, enemy, "死气")) bm->AddBattleInfo("死亡气息：敌人获得了死气！");
    }
    // Read after the roll above, so a status that has just been applied already counts this turn.
    const bool enemyHas = BattleManager::HasStatus(bm->GetEnemyStatuses(), "死气");
    const bool selfHas = BattleManager::HasStatus(bm->GetPlayerStatuses(), "死亡气息增益");
    // The buff is given when it is missing and taken back when its cause is gone; if both or
    // neither are present, nothing changes.
    if (enemyHas && !selfHas) {
      if (Apply(bm, owner, Status::Bonus("死亡气息增益", StatusType::Buff, 1, 0.3f, 0.3f, 0.3f)))
        bm->AddBattleInfo("死亡气息：敌人有死气，自身属性提升30%！");
    } else if (!enemyHas && selfHas) {
      BattleManager::RemoveAllStatuses(bm->GetPlayerStatuses(), "死亡气息增益");
      bm->AddBattleInfo("死亡气息：敌人死气消失，属性恢复。");
    }
    return;
  }
  EnemyData* enemy = PlayerHitEnemy(owner, target, event);
  if (!enemy || !BattleManager::HasStatus(bm->GetEnemyStatuses(), "死气")) return;
  // With 1000 maximum health this takes 10; at 40 it rounds to 0 and the drain is skipped.
  const int h = Round(0.01f * enemy->EnemyMaxHp);
  if (h <= 0) return;  // a hundredth of a small enemy's health is nothing
  OffEnemy(enemy, h);
  bm->HandleEnemyDeath();
  bm->HealTarget(owner, h, false, [bm, h](int gained) {
    // The enemy's loss is told whatever the heal brought; the player's part is added when health
    // was really gained.
    bm->AddBattleInfo("死亡气息触发，敌人损失" + S(h) + "生命" + (gained > 0 ? "，自身回复" + S(gained) + "生命。" : "。"));
  });
}

// --- Procs of either side (the status goes to the side that was hit) ---

void OnParalyzeKiss(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageDealt() || !owner || !target || !bm || !Chance(0.3f)) return;
  if (ApplyCopy(bm, target, "麻痹")) bm->AddBattleInfo("麻痹之吻：敌人麻痹！");
}

void OnFreezePoisonDouble(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageDealt() || !owner || !target || !bm || !Chance(0.4f)) return;
  // A second, separate draw picks the element, so each hit has about a 20% chance of either one.
  const std::string name = engine::Random::Value() < 0.5f ? "冰冻" : "中毒";
  if (ApplyCopy(bm, target, name, 3)) bm->AddBattleInfo("冻毒双重：附加3层" + name + "！");
}

// Usable by both sides: the holder gets a lasting 10% attack buff, and whoever it damages gets a
// layer of 碎甲.
void OnShatterJaw(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!owner || !bm) return;
  if (event.IsBattleStart()) {
    if (Apply(bm, owner, Status::Bonus("碎木巨颚", StatusType::Buff, -1, 0.1f)))
      bm->AddBattleInfo(Word(owner) + "的碎木巨颚：攻击提升10%");
  } else if (event.IsDamageDealt() && target) {
    if (ApplyCopy(bm, target, "碎甲")) bm->AddBattleInfo("碎木巨颚：目标获得1层碎甲");
  }
}

// Either side can hold this. The two are sorted into player and enemy for the comparison, while
// the fear still goes to the one who was hit.
void OnBully(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageDealt() || !bm) return;
  playerattributes* player = owner.player ? owner.player : target.player;
  EnemyData* enemy = owner.enemy ? owner.enemy : target.enemy;
  if (!player || !enemy) return;
  const StatusList& statuses = bm->GetPlayerStatuses();
  // The player's three values include statuses; the enemy's are read as plain fields.
  const int atk = Round((1.f + bm->GetAttackBonus(statuses)) * player->playeratk);
  const int def = bm->GetDefenseAfterStatus(player->playerdef, statuses);
  const int spd = bm->GetSpeedAfterStatus(player->playerspd, statuses);
  // All three stats must be strictly higher. A tie in one is enough to stop the talent.
  const bool stronger = owner.player ? atk > enemy->EnemyAtk && def > enemy->EnemyDef && spd > enemy->EnemySpd
                                     : enemy->EnemyAtk > atk && enemy->EnemyDef > def && enemy->EnemySpd > spd;
  if (!stronger || !Chance(0.4f)) return;
  if (ApplyCopy(bm, target, "畏惧")) bm->AddBattleInfo("欺凌：" + Word(target) + "陷入畏惧！");
}

// --- Enemy talents against the player ---

void OnNomadicHoof(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  EnemyData* enemy = owner.enemy;
  if (!enemy || !bm) return;
  if (event.IsBattleStart()) {
    if (Apply(bm, owner, Status::Bonus("游牧之蹄", StatusType::Buff, -1, 0, 0, 0.4f)))
      bm->AddBattleInfo("敌人【" + enemy->EnemyName + "】的游牧之蹄：速度永久提升40%");
  } else if (event.IsTurnStart()) {
    const int gained = ChangeIn(enemy->EnemyVit, [&] {
      // Adds 10 vitality up to the maximum: 95 of 100 becomes 100, a gain of 5. The outer max
      // keeps a value already above the maximum from being cut down to it.
      enemy->EnemyVit = std::max(enemy->EnemyVit, std::min(enemy->EnemyMaxVit, engine::SatAdd(enemy->EnemyVit, 10)));
    });
    if (gained > 0) bm->AddBattleInfo("游牧之蹄：敌人回复" + S(gained) + "点体力！");
  }
}

void OnWarStomp(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageDealt() || !owner.enemy || !target.player || !bm || !Chance(0.15f)) return;
  if (ApplyStun(bm, target)) bm->AddBattleInfo("战争践踏：你被眩晕！");
}

// For a damage-taken event the owner is the one hurt and the target is the attacker, so the
// counter goes back to the player.
void OnCentaurUnity(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageTaken() || !owner.enemy || !target.player || !bm) return;
  const float x = 0.8f * event.Amount();
  if (!Chance(0.45f)) return;
  // 80% of the damage received, at least 1: a blow of 50 is answered with 40.
  const int damage = std::max(1, Round(x));
  ExtraHit(bm, owner, target, damage, "人马一体反击造成", "点伤害！");
}

// Acts on every event that names the player as target; no once-guard of its own. The sting is a
// hit of the enemy: the player's talents are asked before and after it lands.
void OnSacrificeSting(Combatant owner, Combatant target, BattleManager* bm, const TalentEvent&) {
  EnemyData* enemy = owner.enemy;
  if (!enemy || !target.player || !bm) return;
  // The sting needs the enemy at or below a tenth of its maximum health, 100 of 1000 for example.
  if (enemy->EnemyHp > 0.1f * enemy->EnemyMaxHp) return;
  // Twice the enemy's attack less the player's plain defence, at least 1: 60 attack against 50
  // defence gives 70.
  const int sting = std::max(1, engine::SatSub(engine::SatMul(2, enemy->EnemyAtk), target.player->playerdef));
  const bool stung = bm->StrikePlayer(owner, sting, BattleManager::HitKind::Special, [bm](int damage) {
                        if (damage > 0) bm->AddBattleInfo("舍身蜂针：造成" + S(damage) + "点伤害！");
                      }).landed;
  // The cost is the sting's own: a sting that was never dealt costs nothing.
  if (!stung) return;
  // Each sting that lands halves the stats again, so later ones hit less hard: 80 attack falls to
  // 40, then 20.
  enemy->EnemyAtk = Round(0.5f * enemy->EnemyAtk);
  enemy->EnemyDef = Round(0.5f * enemy->EnemyDef);
  bm->AddBattleInfo("舍身蜂针副作用：攻防降低50%！");
}

// The player as the enemy's opponent at turn start.
playerattributes* EnemyTurnStartTarget(Combatant owner, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsTurnStart() || !owner.enemy || !bm) return nullptr;
  // May be null, so callers test the result before rolling their chance.
  return bm->GetPlayer();
}

void OnHighFreqWing(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  playerattributes* player = EnemyTurnStartTarget(owner, bm, event);
  if (!player || !Chance(0.4f)) return;
  if (ApplyCopy(bm, player, "躁乱")) bm->AddBattleInfo("高频振翅：你陷入躁乱！");
}

void OnPollenBoost(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsTurnStart() || !owner.enemy || !bm) return;
  const int pick = engine::Random::Range(0, 2);
  // The order is tied to the comparisons with pick below: moving a name without its bonus would
  // announce the wrong stat.
  static const char* kNames[] = {"攻击增强", "防御增强", "速度增强"};
  if (Apply(bm, owner,
            Status::Bonus(kNames[pick], StatusType::Buff, 1, pick == 0 ? 0.25f : 0, pick == 1 ? 0.25f : 0,
                          pick == 2 ? 0.25f : 0)))
    bm->AddBattleInfo(std::string("花粉增益：") + kNames[pick] + "增加25%！");
}

void OnIridescentPowder(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  playerattributes* player = EnemyTurnStartTarget(owner, bm, event);
  if (!player || !Chance(0.4f)) return;
  // Three names for a draw from 0 to 2; a change in length needs the range changed as well.
  static const char* kNames[] = {"中毒", "失明", "麻痹"};
  const std::string name = kNames[engine::Random::Range(0, 2)];
  if (ApplyCopy(bm, player, name)) bm->AddBattleInfo("虹彩鳞粉：你获得" + name + "！");
}

// --- Battle-start buffs ---

void OnPrecision(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.enemy || !bm) return;
  // The bonus is chosen by its position in the argument list. One zero more or less would raise a
  // different stat without any compile error.
  if (Apply(bm, owner, Status::Bonus("精准", StatusType::Buff, -1, 0, 0, 0, 0, 0, 0, 0.3f)))
    bm->AddBattleInfo("豹子精准：暴击率增加30%！");
}

// Strength and slowness are two statuses, one a buff and one a debuff, so either can be refused or
// removed without the other.
void OnSturdy(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner || !bm) return;
  const bool raised = Apply(bm, owner, Status::Bonus("壮硕", StatusType::Buff, -1, 0.1f, 0.15f));
  Status slow = Status::Reduction("壮硕减速", StatusType::Debuff, 0, 0.2f, 0, 0, 0);
  // The factory call is followed by -1 to make the slowdown last, matching the -1 given to the
  // buff.
  slow.RemainingTurns = -1;
  const bool slowed = Apply(bm, owner, std::move(slow));
  if (const std::string told = Landed({{raised, "攻击+10%，防御+15%"}, {slowed, "速度-20%"}}); !told.empty())
    bm->AddBattleInfo(Word(owner) + "壮硕：" + told);
}

void OnBeastRush(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner || !bm) return;
  if (Apply(bm, owner, Status::Bonus("兽突猛进", StatusType::Buff, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.7f)))
    bm->AddBattleInfo(Word(owner) + "兽突猛进：命中率+70%");
}

void OnWindDance(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.enemy || !bm) return;
  if (Apply(bm, owner, Status::Bonus("御风之舞", StatusType::Buff, -1, 0, 0, 0.15f, 0.15f)))
    bm->AddBattleInfo("御风之舞：速度+15%，闪避+15%");
}

void OnAdamantineShell(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.enemy || !bm) return;
  if (Apply(bm, owner, Status::Bonus("金刚甲壳", StatusType::Buff, -1, 0, 0.25f)))
    bm->AddBattleInfo("金刚甲壳：防御+25%");
}

// --- Turn-start talents of the player ---

void OnRottenWhisper(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsTurnStart() || !owner.player || !bm) return;
  EnemyData* enemy = bm->GetCurrentEnemy();
  if (!enemy) return;
  // 1% of the enemy's maximum health, with a minimum of 1 so that small enemies lose something
  // too.
  const int loss = std::max(1, Round(0.01f * enemy->EnemyMaxHp));
  OffEnemy(enemy, loss);
  enemy->EnemyMny = std::max(0, enemy->EnemyMny - 5);
  bm->AddBattleInfo("朽败低语：敌人损失" + S(loss) + "生命和5精神力！");
  AfterEnemyDamage(bm);
}

void OnSnakeEyeDeterrence(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsTurnStart() || !owner.player || !bm) return;
  EnemyData* enemy = bm->GetCurrentEnemy();
  if (!enemy || !Chance(0.75f)) return;
  if (ApplyCopy(bm, enemy, "畏惧")) bm->AddBattleInfo("蛇瞳震慑：敌人陷入[畏惧]！");
}

// Checked at each turn start, so the buff follows the time of day: it arrives with the first turn
// at night and goes with the first turn by day.
void OnPaleMoonlight(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsTurnStart() || !owner.player || !bm) return;
  const bool has = BattleManager::HasStatus(bm->GetPlayerStatuses(), "苍白月华");
  if (BattleManager::IsNight()) {
    // Already shining: applying it again every night turn would repeat the message and the bonus.
    if (has) return;
    if (Apply(bm, owner, Status::Bonus("苍白月华", StatusType::Buff, -1, 0.2f, 0.15f, 0.1f)))
      bm->AddBattleInfo("苍白月华：夜晚降临，攻击+20%，防御+15%，速度+10%");
  } else if (has) {
    BattleManager::RemoveAllStatuses(bm->GetPlayerStatuses(), "苍白月华");
    bm->AddBattleInfo("苍白月华：白天降临，加成消失");
  }
}

// --- Damage taken by the player ---

void OnBloodthirstyNature(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsDamageTaken() || !owner.player || !bm) return;
  if (ApplyCopy(bm, owner, "血性")) bm->AddBattleInfo("血性：获得1层[血性]！");
}

// Talents whose effect lives in battle code.
void NoEffect(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

// Brings the frenzy in line with current health, so it can be called after any change. It works
// for either side, through StatusesOf.
void BattleTalentHooks::UpdateCrazyState(Combatant owner, BattleManager* battleManager) {
  if (!owner || !battleManager || !TalentSystem::HasTalent(owner, "疯狂")) return;
  StatusList& list = battleManager->StatusesOf(owner);
  const float ratio = HealthRatio(owner);
  // The bonus status itself is the record of being in frenzy; no separate flag is kept.
  const bool active = BattleManager::HasStatus(list, "疯狂加成");
  // Entry is strictly below 20% and the way out is at 20% or more: 19 of 100 health starts the
  // frenzy, 20 of 100 ends it. While neither branch applies, nothing is renewed or announced.
  if (ratio < 0.2f && !active) {
    const bool raised =
        Apply(battleManager, owner, Status::Bonus("疯狂加成", StatusType::Buff, -1, 0.3f, 0, 0.3f, 0, 0, 0, 0.3f));
    Status cost = Status::Reduction("疯狂代价", StatusType::Debuff, 0, 0, 0.3f, 0, 0);
    cost.RemainingTurns = -1;
    const bool paid = Apply(battleManager, owner, std::move(cost));
    if (const std::string told = Landed({{raised, "攻击/速度/暴击+30%"}, {paid, "防御-30%"}}); !told.empty())
      battleManager->AddBattleInfo(Word(owner) + "触发了疯狂！" + told);
  } else if (ratio >= 0.2f && active) {
    // Gain and price leave together, or the holder would keep the defence loss after the frenzy
    // has ended.
    BattleManager::RemoveAllStatuses(list, "疯狂加成");
    BattleManager::RemoveAllStatuses(list, "疯狂代价");
    battleManager->AddBattleInfo(Word(owner) + "的疯狂状态解除");
  }
}

// Binds each talent name to its handler. HasTalent looks for the same strings, as UpdateCrazyState
// does with 疯狂, so a name must be spelled alike in every place.
void RegisterRegenerationFamily() {
  TalentSystem::RegisterTalent("截肢再生", OnSeveredRegeneration);
  TalentSystem::RegisterTalent("坚韧不屈", OnTenacious);
  TalentSystem::RegisterTalent("蜕变之茧", OnCocoonMetamorphosis);
  TalentSystem::RegisterTalent("战痕", OnBattleScar);
  TalentSystem::RegisterTalent("凋零之触", OnWitheringTouch);
  TalentSystem::RegisterTalent("腐孢共生", OnSporeSymbiosis);
  TalentSystem::RegisterTalent("毒腺淬炼", OnVenomGlandRefining);
  TalentSystem::RegisterTalent("鳞刃飞射", OnScaleBlade);
  TalentSystem::RegisterTalent("窃取生机", OnLifeSteal);
  TalentSystem::RegisterTalent("致死毒液", OnLethalVenom);
  TalentSystem::RegisterTalent("死亡气息", OnDeathAura);
  TalentSystem::RegisterTalent("麻痹之吻", OnParalyzeKiss);
  TalentSystem::RegisterTalent("冻毒双重", OnFreezePoisonDouble);
  TalentSystem::RegisterTalent("碎木巨颚", OnShatterJaw);
  TalentSystem::RegisterTalent("欺凌", OnBully);
  TalentSystem::RegisterTalent("游牧之蹄", OnNomadicHoof);
  TalentSystem::RegisterTalent("战争践踏", OnWarStomp);
  TalentSystem::RegisterTalent("人马一体", OnCentaurUnity);
  TalentSystem::RegisterTalent("舍身蜂针", OnSacrificeSting);
  TalentSystem::RegisterTalent("高频振翅", OnHighFreqWing);
  TalentSystem::RegisterTalent("花粉增益", OnPollenBoost);
  TalentSystem::RegisterTalent("虹彩鳞粉", OnIridescentPowder);
  TalentSystem::RegisterTalent("精准", OnPrecision);
  TalentSystem::RegisterTalent("壮硕", OnSturdy);
  TalentSystem::RegisterTalent("兽突猛进", OnBeastRush);
  TalentSystem::RegisterTalent("御风之舞", OnWindDance);
  TalentSystem::RegisterTalent("金刚甲壳", OnAdamantineShell);
  TalentSystem::RegisterTalent("朽败低语", OnRottenWhisper);
  TalentSystem::RegisterTalent("蛇瞳震慑", OnSnakeEyeDeterrence);
  TalentSystem::RegisterTalent("苍白月华", OnPaleMoonlight);
  TalentSystem::RegisterTalent("血性", OnBloodthirstyNature);
  // 突击: damage calculation; 神力冲撞: the ram of the enemy turn.
  TalentSystem::RegisterTalent("突击", NoEffect);
  TalentSystem::RegisterTalent("神力冲撞", NoEffect);
}

}  // namespace game
