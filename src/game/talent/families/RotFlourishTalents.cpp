// "枯荣转换" (the flourish/wither switch) and "枯荣复生" (the lost-health bonus).

#include <cmath>

#include "engine/Format.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {
namespace {

using namespace talentkit;

// What this family's talents remember in the running battle: ends with it.
struct RotFlourishBattleMemory {
  // Holds a fraction, not a percentage: 0.25 means a quarter of full health was missing at the
  // worst moment. It only rises, so healing does not lower the bonus.
  TalentMap<playerattributes, float> rotRestorationMaxLostPercent;
  // The same pointer that was handed to the battle, kept so that later updates can write the new
  // bonus into it instead of adding a second status.
  TalentMap<playerattributes, std::shared_ptr<Status>> rotRestorationBuff;
  TalentSet<Combatant> rotRestorationUsed;
};
RotFlourishBattleMemory& ThisBattle() { return TalentSystem::Battle().Part<RotFlourishBattleMemory>(); }

// The name must match the string CheckRotFulSwitch passes to RemoveAllStatuses, or the old buff
// would stay on after a flip.
Status RongBuff() { return Status::Bonus("荣", StatusType::Buff, -1, 0.4f, 0.4f); }
Status KuBuff() { return Status::Bonus("枯", StatusType::Buff, -1); }

// Between 50% and 90% health only the counters can cause a flip, and one call flips at most once.
// A flourishing player at 95% health whose AttackCount reaches 10 still withers; the next call
// turns them back if health is still above 90%.
void CheckRotFulSwitch(playerattributes* player, BattleManager* bm, TalentSystem::RotFulState& state) {
  if (!player || !bm) return;
  const float ratio = HealthRatio(player);
  if ((ratio > 0.9f || state.HealCount >= 10) && !state.IsRong) {
    state.IsRong = true;
    // Both counters restart on a flip, so heals and attacks gathered in one state do not count
    // toward leaving the next.
    state.AttackCount = 0;
    state.HealCount = 0;
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "枯");
    // A refused buff only silences the message; the state has flipped already.
    if (Apply(bm, player, RongBuff()))
      bm->AddBattleInfo("枯荣转换：生命高于90%或治疗10次，进入[荣]状态，攻击、防御+40%");
  } else if (state.IsRong && (ratio < 0.5f || state.AttackCount >= 10)) {
    state.IsRong = false;
    state.AttackCount = 0;
    state.HealCount = 0;
    BattleManager::RemoveAllStatuses(bm->playerStatuses, "荣");
    if (Apply(bm, player, KuBuff())) bm->AddBattleInfo("枯荣转换：生命低于50%或受到10次攻击，进入[枯]状态");
  }
}

void OnRotFulSwitch(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm || !e.IsBattleStart()) return;
  if (TalentSystem::Battle()._rotFulStates.Contains(player)) return;
  // This entry also marks the player as taking part: the damage and heal handlers return when they
  // find none.
  TalentSystem::Battle()._rotFulStates.Set(player, TalentSystem::RotFulState{});
  if (Apply(bm, player, RongBuff())) bm->AddBattleInfo("枯荣转换：战斗开始，进入[荣]状态，攻击、防御+40%");
}

void OnRotFulSwitchDamageDealt(playerattributes* player, EnemyData* enemy, int damage, BattleManager* bm) {
  if (!player || !enemy || !bm) return;
  if (!TalentSystem::Battle()._rotFulStates.Contains(player)) return;
  std::string line;
  if (TalentSystem::Battle()._rotFulStates.Find(player)->IsRong) {
    if (ApplyCopy(bm, enemy, "凋零")) line = "枯荣转换·荣：敌人获得[凋零]";
  } else {
    // Withered hits give back 40% of their damage: 50 dealt asks for a heal of 20.
    const int heal = Round(0.4f * static_cast<float>(damage));
    // The 寄生 goes on first, so that the line naming both is told as the heal lands.
    const bool parasite = ApplyCopy(bm, enemy, "寄生");
    // The heal raises the heal event, which may flip the state before this hit is counted.
    bm->HealTarget(player, heal, false, [&](int gained) {
      const std::string told =
          Landed({{gained > 0, "回复" + std::to_string(gained) + "生命"}, {parasite, "敌人获得[寄生]"}});
      if (!told.empty()) bm->AddBattleInfo("枯荣转换·枯：" + told);
    });
  }
  if (!line.empty()) bm->AddBattleInfo(line);
  auto* state = TalentSystem::Battle()._rotFulStates.Find(player);
  if (!state) return;
  state->AttackCount += 1;
  CheckRotFulSwitch(player, bm, *state);
}

void OnRotFulSwitchDamageTaken(playerattributes* player, int, BattleManager* bm) {
  auto* state = TalentSystem::Battle()._rotFulStates.Find(player);
  if (!state) return;
  // Shares its counter with hits dealt, so six dealt and four taken make ten.
  state->AttackCount += 1;
  CheckRotFulSwitch(player, bm, *state);
}

void OnRotFulSwitchHeal(playerattributes* player, int, BattleManager* bm) {
  auto* state = TalentSystem::Battle()._rotFulStates.Find(player);
  if (!state) return;
  state->HealCount += 1;
  CheckRotFulSwitch(player, bm, *state);
}

void UpdateRotRestorationBuff(playerattributes* player, BattleManager* bm) {
  if (!player || !bm || !TalentSystem::HasTalent(player, "枯荣复生")) return;
  const float lost = 1.0f - HealthRatio(player);
  float& largest = ThisBattle().rotRestorationMaxLostPercent.GetOrAdd(player, 0.0f);
  if (lost > largest) largest = lost;
  // Each full 3% lost gives 2%: a worst loss of 10% holds three full steps, so the bonus is 6%.
  const float bonus = std::floor(largest / 0.03f) * 0.02f;
  if (auto* stored = ThisBattle().rotRestorationBuff.Find(player); stored && *stored) {
    (*stored)->AttackBonus = bonus;
    (*stored)->DefenseBonus = bonus;
    (*stored)->SpeedBonus = bonus;
  } else {
    // Created even at a bonus of 0, in which case nothing is told.
    auto buff = std::make_shared<Status>(Status::Bonus("枯荣复生·增益", StatusType::Buff, -1, bonus, bonus, bonus));
    // A refused buff is not kept: it would be raised and told while the player holds nothing.
    if (!bm->AddStatusToTarget(player, buff)) return;
    ThisBattle().rotRestorationBuff.Set(player, buff);
  }
  if (bonus > 0) {
    bm->AddBattleInfo("枯荣复生：历史最大生命损失" + engine::FormatF1(largest * 100.0f) + "%，提供攻防速+" +
                      engine::FormatF0(bonus * 100.0f) + "%");
  }
}

void OnRotRestoration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& e) {
  playerattributes* player = owner.player;
  if (!player || !bm || !e.IsNull()) return;
  if (ThisBattle().rotRestorationUsed.Contains(player)) return;
  if (HealthRatio(player) >= 0.05f) return;
  // Marked before the heal, so a nested call raised by it stops at the check above.
  ThisBattle().rotRestorationUsed.Add(player);
  // Asks for exactly the missing health: 40 left of 1000 requests 960.
  bm->HealTarget(player, player->playermaxhp - player->playerhp, false,
                 [bm](int) { bm->AddBattleInfo("枯荣复生：生命低于5%，恢复至满血！"); });
}

}  // namespace

void RegisterRotFlourishFamily() {
  TalentSystem::RegisterTalent("枯荣转换", OnRotFulSwitch);
  TalentSystem::RegisterTalent("枯荣复生", OnRotRestoration);
  auto& steps = TalentSystem::FollowUps();
  // These steps run outside the talent table, so each handler checks for itself whether the player
  // has the talent or a state entry.
  steps.rotFulDamageDealt = OnRotFulSwitchDamageDealt;
  steps.rotFulDamageTaken = OnRotFulSwitchDamageTaken;
  steps.rotFulHeal = OnRotFulSwitchHeal;
  steps.rotRestorationUpdate = UpdateRotRestorationBuff;
}

}  // namespace game
