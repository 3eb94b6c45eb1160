// "朽木替身": the rotten-wood substitute and its bind "朽木之缚", which drains the bound enemy each
// round, records every loss and hands the recorded total back to the player when it ends.

#include <numeric>
#include <vector>

#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {
namespace {

using namespace talentkit;
using BindRecord = std::vector<int>;

// The bind is created and looked up by this one name; both hooks below do nothing if they can't
// find it.
constexpr const char* kBind = "朽木之缚";

// A new bind with an empty record; it also drains 3% a round as a damage-over-time status.
std::shared_ptr<Status> NewBind() {
  auto bind = std::make_shared<Status>(Status::Bonus(kBind, StatusType::Debuff, 3));
  bind->LifeReductionPerTurn = 0.03f;
  bind->Stacks = 1;
  bind->CustomData = BindRecord{};
  return bind;
}

// The bind goes on first and doesn't depend on the second status; the message speaks only for
// [束缚].
void BindEnemy(BattleManager* bm, EnemyData* enemy, std::shared_ptr<Status> bind) {
  bm->AddStatusToTarget(enemy, std::move(bind));
  if (ApplyCopy(bm, enemy, "束缚")) bm->AddBattleInfo("朽木替身：" + enemy->EnemyName + " 被束缚！");
}

// The substitute acts once per blow, as a guard on the hit path (TryRottenWoodSubstitute), before
// the blow lands: after it, a blow that landed is not to be called off.
void OnRottenWoodSubstitute(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

void BattleTalentHooks::TryRottenWoodSubstitute(playerattributes* player, EnemyData* attacker,
                                                BattleManager* battleManager, int& damage, bool& modified) {
  modified = false;
  if (!player || !attacker || !battleManager) return;
  if (!Chance(0.8f)) return;
  damage = 0;
  modified = true;
  battleManager->AddBattleInfo("朽木替身：免疫了本次伤害！");
  BindEnemy(battleManager, attacker, NewBind());
}

void BattleTalentHooks::ProcessRottenBindDamage(EnemyData* enemy, BattleManager* battleManager) {
  if (!enemy || !battleManager) return;
  auto bind = BattleManager::FindStatus(battleManager->enemyStatuses, kBind);
  if (!bind) return;
  // An enemy with 1000 maximum health loses 30; one with 10 would round to 0 and loses 1 instead.
  const int loss = std::max(1, Round(0.03f * static_cast<float>(enemy->EnemyMaxHp)));
  OffEnemy(enemy, loss);
  battleManager->AddBattleInfo("朽木之缚：" + enemy->EnemyName + " 损失 " + std::to_string(loss) + " 点生命。");
  // The pointer form of any_cast gives null on another type instead of throwing, so a bind without
  // a record starts one with this loss.
  if (auto* record = std::any_cast<BindRecord>(&bind->CustomData))
    record->push_back(loss);
  else
    bind->CustomData = BindRecord{loss};
  // Comes after the loss is recorded, so death handling finds the record complete.
  battleManager->HandleEnemyDeath();
}

void BattleTalentHooks::OnRottenBindRemoved(EnemyData* enemy, BattleManager* battleManager) {
  if (!enemy || !battleManager) return;
  auto bind = BattleManager::FindStatus(battleManager->enemyStatuses, kBind);
  if (!bind) return;
  const auto* record = std::any_cast<BindRecord>(&bind->CustomData);
  if (!record) return;
  const int total = std::accumulate(record->begin(), record->end(), 0);
  if (total <= 0 || !battleManager->player) return;
  battleManager->HealTarget(battleManager->player, total, false, [battleManager](int gained) {
    battleManager->AddBattleInfo("朽木替身：束缚解除" +
                                 (gained > 0 ? "，回复 " + std::to_string(gained) + " 点生命！" : std::string("！")));
  });
}

// Only the event handler is registered by name; the three hooks are called directly by the battle
// code.
void RegisterRottenWoodFamily() { TalentSystem::RegisterTalent("朽木替身", OnRottenWoodSubstitute); }

}  // namespace game
