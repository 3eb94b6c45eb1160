// "月光恩赐" (the moonlight field) and "逆鳞再生" (the scale armour growing back), with the
// battle hooks the round loop and the enemy turn call for them.
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"
#include "game/talent/families/TalentKit.h"

namespace game {

using namespace talentkit;

namespace {

// The announcement in ActivateMoonlightField spells out the same 10 rounds as fixed text, so the
// two must change together.
constexpr int kMoonlightRounds = 10;
// Set when the armour is consumed, this counts 3, 2, 1 and the armour returns on the third update.
constexpr int kScaleArmorRegrowRounds = 3;

void OnMoonlightGrace(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.player || !bm) return;
  TalentSystem::ActivateMoonlightField(bm, owner.player);
}

void OnScaleArmorRegeneration(Combatant owner, Combatant, BattleManager* bm, const TalentEvent& event) {
  if (!event.IsBattleStart() || !owner.player || !bm) return;
  if (ApplyCopy(bm, owner, "鳞甲")) bm->AddBattleInfo("逆鳞再生：获得[鳞甲]！");
  // Zero means no regrowth is pending. The count starts from OnScaleArmorConsumed, so a new battle
  // waits for the armour to be used up first.
  TalentSystem::Battle().scaleArmorCooldown.Set(owner.player, 0);
}

// Their effects live in status application.
void OnAntiFire(Combatant, Combatant, BattleManager*, const TalentEvent&) {}
void OnResistFreezeBurn(Combatant, Combatant, BattleManager*, const TalentEvent&) {}

}  // namespace

void TalentSystem::ActivateMoonlightField(BattleManager* bm, playerattributes*) {
  // A moonlight field that is already running keeps its remaining rounds: a second activation
  // neither refreshes nor announces it.
  if (!bm || BattleTalentHooks::IsMoonlightFieldActive(bm)) return;
  bm->CancelCurrentField();
  Battle()._moonlightRemaining.Set(bm, kMoonlightRounds);
  bm->AddBattleInfo("月光恩赐：月光领域展开！攻击、防御、速度、双暴增加50%，持续10回合。每次造成伤害附加1层流血。");
}

bool BattleTalentHooks::IsMoonlightFieldActive(const BattleManager* battleManager) {
  return GetMoonlightRemaining(battleManager) > 0;
}

int BattleTalentHooks::GetMoonlightRemaining(const BattleManager* battleManager) {
  return TalentSystem::Battle()._moonlightRemaining.Get(battleManager, 0);
}

// Zero or less drops the entry instead of storing it. The getter reads a missing entry as 0, so an
// expired field and one that never opened look the same.
void BattleTalentHooks::SetMoonlightRemaining(const BattleManager* battleManager, int value) {
  if (value <= 0)
    TalentSystem::Battle()._moonlightRemaining.Remove(battleManager);
  else
    TalentSystem::Battle()._moonlightRemaining.Set(battleManager, value);
}

void BattleTalentHooks::OnScaleArmorConsumed(playerattributes* player) {
  if (player && TalentSystem::HasTalent(player, "逆鳞再生"))
    TalentSystem::Battle().scaleArmorCooldown.Set(player, kScaleArmorRegrowRounds);
}

void BattleTalentHooks::UpdateScaleArmorCooldown(playerattributes* player, BattleManager* battleManager) {
  if (!player || !TalentSystem::HasTalent(player, "逆鳞再生")) return;
  // A reference into the stored map, so the decrement below is saved without another Set.
  int& cooldown = TalentSystem::Battle().scaleArmorCooldown.GetOrAdd(player, 0);
  if (cooldown <= 0) return;
  const int before = cooldown--;
  // Regrowth belongs to the step from 1 to 0 alone. Later calls find 0 and return above, so the
  // armour is not granted again each round.
  if (before != 1 || !battleManager) return;
  if (BattleManager::HasStatus(battleManager->GetPlayerStatuses(), "鳞甲")) return;
  if (ApplyCopy(battleManager, player, "鳞甲")) battleManager->AddBattleInfo("逆鳞再生：鳞甲重新凝聚！");
}

void RegisterMoonlightScaleFamily() {
  TalentSystem::RegisterTalent("月光恩赐", OnMoonlightGrace);
  TalentSystem::RegisterTalent("反火", OnAntiFire);
  TalentSystem::RegisterTalent("耐热抗寒", OnResistFreezeBurn);
  TalentSystem::RegisterTalent("逆鳞再生", OnScaleArmorRegeneration);
}

}  // namespace game
