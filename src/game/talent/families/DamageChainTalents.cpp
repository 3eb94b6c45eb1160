// The fixed follow-ups after a landed hit (assists, extra hits, field hooks, bursts) and the
// low-health talents with their once-guards.
#include "engine/Scene.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

using StatusList = BattleManager::StatusList;

// Matches by pointer, not by name, so another record with the same name stays in the list.
void RemoveRecord(StatusList& list, const std::shared_ptr<Status>& status) { std::erase(list, status); }

// An assist status of the player ("影爪", "藤鞭") strikes once and leaves.
void PlayerAssist(BattleManager& bm, playerattributes& player, EnemyData& enemy, std::string_view name,
                  const std::string& line, bool bindRoll) {
  // This is a reference to the live list, so the removal at the end acts on the battle's own
  // statuses. A missing record, or one already marked as having struck, ends the call here.
  StatusList& list = bm.GetPlayerStatuses();
  auto assist = BattleManager::FindStatus(list, name);
  if (!assist || assist->HasAssistedAttack) return;
  // The mark is set before the hit because the record stays listed until the end. If the hit led
  // back here, the test above would stop a second strike.
  assist->HasAssistedAttack = true;
  const int damage = ThroughDefence(0.7f * player.playeratk, &enemy);
  const bool landed = ExtraHit(&bm, &player, &enemy, damage, line, "点伤害！").landed;
  // The 30% bind roll is drawn only for a hit that landed and a caller that asked for it: 影爪
  // passes true, 藤鞭 false.
  if (landed && bindRoll && Chance(0.3f)) {
    if (ApplyCopy(&bm, &enemy, "束缚")) bm.AddBattleInfo("影爪使敌人[束缚]！");
  }
  // Removal does not depend on the result, so an assist that misses is spent too.
  RemoveRecord(list, assist);
}

// A burst status in the attacker's own list fires once per attacker and round.
void Burst(BattleManager& bm, Combatant attacker, Combatant target, std::string_view name, TalentSet<Combatant>& used,
           float multiplier, const std::string& linePrefix, bool burn) {
  // StatusesOf picks the list by attacker, which lets one function serve both sides. When the
  // attacker is already in the used set, the status stays in the list unspent.
  StatusList& own = bm.StatusesOf(attacker);
  auto status = BattleManager::FindStatus(own, name);
  if (!status || used.Contains(attacker)) return;
  // The attacker is marked and the status removed before any damage is dealt, so a chain started
  // by this hit finds nothing left to fire.
  used.Add(attacker);
  RemoveRecord(own, status);
  // The enemy pointer is read without a test. This relies on DamageDealtChain having turned away
  // an empty attacker.
  const int attack = attacker.player ? attacker.player->playeratk : attacker.enemy->EnemyAtk;
  int defence = 0;
  if (target.player)
    defence = PlayerDefence(&bm, *target.player);
  else if (target.enemy)
    defence = target.enemy->EnemyDef;
  // With multiplier 1.5, attack 40 and defence 15 this gives 60 - 15 = 45. With attack 10 and
  // defence 20 it would be 15 - 20, which is raised to 1.
  const int damage = std::max(1, Round(multiplier * attack) - defence);
  const bool landed =
      ExtraHit(&bm, attacker, target, damage, linePrefix, std::string(" 点") + (burn ? "额外伤害！" : "伤害！")).landed;
  if (landed && burn) ApplyCopy(&bm, target, "灼烧", 3);
}

// Runs the follow-ups of one hit in a fixed order: the attacker's stored assists first, then the
// player's talents and field effects, then the two bursts for either side, and last the bonus
// against a frightened enemy. Steps that scale with damage use finalDamage, the hit that started
// the chain, and not the extra hits made on the way.
void DamageDealtChain(Combatant attacker, Combatant target, BattleManager* bm, int finalDamage) {
  if (!bm || attacker.IsEmpty()) return;
  EnemyData* enemy = target.enemy;

  if (playerattributes* player = attacker.player) {
    StatusList& list = bm->GetPlayerStatuses();
    if (enemy) {
      // Two hits are made from one record, each passing 0.8 of the player's attack through the
      // enemy's defence. The record leaves after both.
      if (auto growth = BattleManager::FindStatus(list, "滋生增益")) {
        for (int i = 0; i < 2; ++i) {
          const int damage = ThroughDefence(0.8f * player->playeratk, enemy);
          ExtraHit(bm, attacker, target, damage, "滋生额外攻击造成", "点伤害！");
        }
        RemoveRecord(list, growth);
      }
      PlayerAssist(*bm, *player, *enemy, "影爪", "影爪协助攻击，造成", true);
      PlayerAssist(*bm, *player, *enemy, "藤鞭", "藤鞭协助攻击，造成", false);
      TalentSystem::TriggerFragrantBlessingHeal(attacker, finalDamage);
    }
  } else if (EnemyData* foe = attacker.enemy; foe && target.player) {
    // The enemy's vine mirrors PlayerAssist but subtracts the player's defence after statuses.
    // Attack 30 against defence 8 gives 21 - 8 = 13, and the result is at least 1.
    StatusList& list = bm->GetEnemyStatuses();
    auto vine = BattleManager::FindStatus(list, "藤鞭");
    if (vine && !vine->HasAssistedAttack) {
      vine->HasAssistedAttack = true;
      const int damage = std::max(1, Round(0.7f * foe->EnemyAtk) - PlayerDefence(bm, *target.player));
      ExtraHit(bm, attacker, target, damage, "敌人的藤鞭协助攻击，造成", "点伤害！");
      RemoveRecord(list, vine);
    }
  }

  // Fetched again because the pointer above exists only inside its own branch. The steps that
  // follow need a player attacker and an enemy target.
  playerattributes* player = attacker.player;
  if (player && enemy) {
    bm->TryFlowerBurialInstantKill(attacker, target);
    if (TalentSystem::HasTalent(attacker, "惧火狂乱") && BattleManager::HasStatus(bm->GetPlayerStatuses(), "灼烧"))
      TalentSystem::OnPyroMadnessExtraHit(attacker, target, bm, finalDamage);
    if (BattleTalentHooks::IsMoonlightFieldActive(bm)) {
      if (ApplyCopy(bm, target, "流血")) bm->AddBattleInfo("月光恩赐：敌人获得1层流血！");
    }
    if (TalentSystem::HasTalent(attacker, "魔影"))
      TalentSystem::TriggerTalent(attacker, target, bm, "魔影", TalentEvent::Boxed(finalDamage));
    if (TalentSystem::HasTalent(attacker, "死亡之握"))
      TalentSystem::TriggerTalent(attacker, target, bm, "死亡之握", TalentEvent::Boxed(finalDamage));
    // This follow-up is a slot that another family may fill, so it is tested before the call and
    // skipped when empty.
    if (TalentSystem::HasTalent(attacker, "枯荣转换")) {
      if (auto step = TalentSystem::FollowUps().rotFulDamageDealt) step(player, enemy, finalDamage, bm);
    }
    bm->TriggerPuppetTheaterAttack(player, enemy, finalDamage);
    bm->CheckLifeTreePercentChange(enemy);
  }

  Burst(*bm, attacker, target, "充能爆发", TalentSystem::Battle()._chargedBurstUsed, 1.5f, "日光充能爆炸造成 ", true);
  Burst(*bm, attacker, target, "鼓舞爆发", TalentSystem::Battle()._inspiredBurstUsed, 0.8f, "鼓舞爆发额外造成 ", false);

  if (player && enemy && TalentSystem::HasTalent(attacker, "亡者之姿") &&
      BattleManager::HasStatus(bm->GetEnemyStatuses(), "惊吓")) {
    // Amounts that round to 0 are dropped instead of being raised to 1: a hit of 1 gives 0.3 and
    // no extra hit, while a hit of 2 gives 0.6 and an extra 1. Defence is not subtracted in this
    // step.
    const int extra = Round(0.3f * finalDamage);
    if (extra >= 1) ExtraHit(bm, attacker, target, extra, "亡者之姿：[惊吓]状态使伤害提升30%，额外造成 ", " 点伤害！");
  }
}

// Checks the owner's low-health talents from the wider thresholds down and returns whether one of
// the counted ones fired. The ratio is worked out once from the arguments, so a heal by an early
// talent does not change which later ones qualify in the same call. 完美再生 and 不灭之魂 are triggered
// without counting towards the result.
bool LowHpChain(Combatant owner, BattleManager* bm, int currentHp, int maxHp) {
  if (owner.IsEmpty() || maxHp <= 0) return false;
  const float r = static_cast<float>(currentHp) / static_cast<float>(maxHp);
  bool fired = false;
  auto has = [&](std::string_view name) { return TalentSystem::HasTalent(owner, name); };
  auto trigger = [&](std::string_view name) { TalentSystem::TriggerTalent(owner, {}, bm, name); };

  if (r < 0.1f && has("完美再生")) trigger("完美再生");
  if (r < 0.4f && owner.enemy && !owner.enemy->hasMoltingRenewalUsed && has("蜕皮新生")) {
    trigger("蜕皮新生");
    owner.enemy->hasMoltingRenewalUsed = true;
    fired = true;
  }
  // The used set is only read here; this function adds nothing to it.
  if (r < 0.3f && !TalentSystem::Battle().moltingHealUsed.Contains(owner) && has("蜕皮疗伤")) {
    trigger("蜕皮疗伤");
    fired = true;
  }
  // Everything below needs less than 20%. At 25 of 100 the two checks above may fire and the
  // function ends here; exactly 20 of 100 ends here as well.
  if (r >= 0.2f) return fired;

  const bool ecdysisDone = owner.player ? owner.player->hasEcdysisTriggered : owner.enemy->hasEcdysisTriggered;
  if (!ecdysisDone && has("蜕皮")) {
    trigger("蜕皮");
    fired = true;
  }
  // 断尾再生 and 坚韧不屈 share one used set. An owner with both gets the first, and its entry then blocks
  // the second.
  if (!TalentSystem::Battle().regenerationUsed.Contains(owner) && has("断尾再生")) {
    trigger("断尾再生");
    TalentSystem::Battle().regenerationUsed.Add(owner);
    fired = true;
  }
  if (!TalentSystem::Battle().regenerationUsed.Contains(owner) && has("坚韧不屈") && bm) {
    // The guard is set only when the status was accepted, so a refused one can be tried again at a
    // later check.
    if (ApplyCopy(bm, owner, "坚韧", 3)) {
      bm->AddBattleInfo(Word(owner) + "的坚韧不屈触发，获得3层[坚韧]！");
      TalentSystem::Battle().regenerationUsed.Add(owner);
      fired = true;
    }
  }
  // This guard lies in the run memory, not in the battle memory used by the checks around it.
  if (r < 0.1f && !TalentSystem::Run().undyingUsed.Contains(owner) && has("未亡执念")) {
    trigger("未亡执念");
    fired = true;
  }
  if (r < 0.1f && !TalentSystem::Battle().scatteredBoneUsed.Contains(owner) && has("散骨重组")) {
    trigger("散骨重组");
    fired = true;
  }
  // Once per battle each; their handlers check the health and keep the guard.
  if (r < 0.1f && !TalentSystem::Run()._sleepUsed.Contains(owner) && has("睡眠")) {
    trigger("睡眠");
    // The handler may decline, so firing is judged by whether it put the owner into the used set.
    fired = fired || TalentSystem::Run()._sleepUsed.Contains(owner);
  }
  if (r < 0.03f && !TalentSystem::Battle().wolfSoulUsed.Contains(owner) && has("不灭狼魂")) {
    trigger("不灭狼魂");
    fired = fired || TalentSystem::Battle().wolfSoulUsed.Contains(owner);
  }
  // No guard is tested here, so the handler is called on each check below 20%.
  if (has("不灭之魂")) trigger("不灭之魂");
  return fired;
}

}  // namespace

void TalentSystem::TriggerFragrantBlessingHeal(Combatant owner, int damage) {
  if (!owner.player || !BattleManager::IsNight() || !HasTalent(owner, "芬芳祝福")) return;
  // The signature carries no battle manager, so it is looked up in the scene. Without one there is
  // no heal.
  auto* bm = engine::SceneManager::FindObjectOfType<BattleManager>();
  if (!bm) return;
  bm->HealTarget(owner, Round(0.5f * damage), false);
}

// Tests the burning status itself although DamageDealtChain has done so, which keeps the rule in
// force for other callers. Half of the given damage goes through the enemy's defence.
void TalentSystem::OnPyroMadnessExtraHit(Combatant owner, Combatant target, BattleManager* battleManager, int damage) {
  if (!owner.player || !target.enemy || !battleManager) return;
  if (!BattleManager::HasStatus(battleManager->GetPlayerStatuses(), "灼烧")) return;
  EnemyData& enemy = *target.enemy;
  const int extra = ThroughDefence(0.5f * damage, &enemy);
  ExtraHit(battleManager, owner, target, extra, "惧火狂乱：额外造成", "点伤害！");
}

// Both chains are private to this file, so these two slots are how other code reaches them.
void RegisterDamageChainFamily() {
  TalentSystem::FollowUps().damageDealtChain = DamageDealtChain;
  TalentSystem::FollowUps().lowHpChain = LowHpChain;
}

}  // namespace game
