/*
 * Keeps the registry of talent handlers and carries battle moments to them. Families fill the
 * registry once; after that a typical trigger builds an event, takes the holder's talent names in
 * list order and calls the handlers found under them, with follow-up steps set by the families run
 * before or after. A hit about to land goes a separate way, through handlers that may change its
 * damage. State lives in two records, one replaced at each battle and one at each run, and the
 * battle record's `declaredDead` set keeps a fallen side's handlers from being called.
 */
#include "game/talent/TalentSystem.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/Status.h"
#include "game/talent/TalentFamilies.h"

namespace game {

namespace {

// The player is looked at first, and an empty combatant gives null. The pointer leads into the
// owner's own record, so code that runs handlers works from TalentNamesOf instead.
const std::vector<TalentRef>* TalentListOf(Combatant owner) {
  if (owner.player) return &owner.player->playerTalents;
  if (owner.enemy) return &owner.enemy->EnemyTalents;
  return nullptr;
}

bool ListHolds(const TalentSystem::StatusList& statuses, std::string_view name) {
  return std::any_of(statuses.begin(), statuses.end(),
                     [&](const std::shared_ptr<Status>& status) { return status && status->StatusName == name; });
}

}  // namespace

// --- Registry ---

void TalentSystem::EnsureRegistered() {
  if (familiesRegistered_) return;
  // Set before the families run, so that a call made from inside a registration returns at once
  // instead of starting the whole round again.
  familiesRegistered_ = true;
  RegisterFamilies(TalentFamilies::All());
  engine::Log::Info("[天赋系统] 已注册所有天赋效果");
}

void TalentSystem::RegisterTalent(const std::string& talentName, TalentEffectHandler handler, TalentHooks hooks) {
  if (!handler) return;
  if (hooks.beforeDamage != TalentHooks::BeforeDamage::None) {
    engine::Log::Error("[天赋系统] 天赋「" + talentName + "」声明了伤害前时机却没有伤害前处理函数，未注册");
    return;
  }
  // The first registration of a name wins. Returning here also keeps a later one from replacing
  // the hooks that belong to the handler already stored.
  if (!talentHandlers.try_emplace(talentName, std::move(handler)).second) return;
  talentHooks_[talentName] = hooks;
}

void TalentSystem::RegisterBeforeDamageTalent(const std::string& talentName, BeforeDamageHooks how,
                                              BeforeDamageHandler onHit, TalentEffectHandler otherEvents) {
  if (!onHit) return;
  // A talent with only a hit handler still takes its place in `talentHandlers`: that one table
  // decides who owns a name, for both ways of registering.
  if (!otherEvents) otherEvents = [](Combatant, Combatant, BattleManager*, const TalentEvent&) {};
  if (!talentHandlers.try_emplace(talentName, std::move(otherEvents)).second) return;
  beforeDamageHandlers_[talentName] = std::move(onHit);
  const TalentHooks hooks = how.Hooks();
  talentHooks_[talentName] = hooks;
  if (hooks.beforeDamage != TalentHooks::BeforeDamage::Chained) return;
  // Kept sorted by order; a talent of the same order as one before it comes after it.
  auto at = std::upper_bound(chainedBeforeDamage_.begin(), chainedBeforeDamage_.end(), hooks.chainOrder,
                             [](int order, const std::string& name) { return order < HooksOf(name).chainOrder; });
  // With orders 10, 20 and 30 in the list, a new 20 is placed just before the 30. The search reads
  // the order of listed names from `talentHooks_`, so their hooks must stay there as long as they
  // are listed.
  chainedBeforeDamage_.insert(at, talentName);
}

TalentHooks TalentSystem::HooksOf(std::string_view talentName) {
  auto it = talentHooks_.find(talentName);
  return it == talentHooks_.end() ? TalentHooks{} : it->second;
}

void TalentSystem::RegisterFamilies(std::span<const TalentFamily> families) {
  for (TalentFamily family : families) {
    if (family) family();
  }
}

// With the flag down, the next EnsureRegistered runs the families again. The tables have to be
// emptied with it, because a leftover name would make its new registration be ignored.
void TalentSystem::ResetRegistry() {
  talentHandlers.clear();
  talentHooks_.clear();
  beforeDamageHandlers_.clear();
  chainedBeforeDamage_.clear();
  familiesRegistered_ = false;
  followUps_ = FollowUpSteps{};
}

// --- Dispatch ---

std::vector<std::string> TalentSystem::TalentNamesOf(Combatant owner) {
  // The names are copied, so a handler may change the owner's talent list during a walk. A talent
  // held twice is listed twice, and an empty owner gives an empty list.
  std::vector<std::string> names;
  if (const std::vector<TalentRef>* list = TalentListOf(owner)) {
    names.reserve(list->size());
    for (const TalentRef& talent : *list) {
      if (talent) names.push_back(talent->TalentName);
    }
  }
  return names;
}

void TalentSystem::WalkTalents(Combatant owner, Combatant target, BattleManager* battleManager,
                               const TalentEvent& event) {
  // The names are fixed when the walk starts: a talent gained on the way is not asked, and one
  // lost on the way is turned away by TriggerTalent, which checks the holder again.
  for (const std::string& name : TalentNamesOf(owner)) {
    // A side felled by a talent before this one ends the walk: the fight is over.
    if (!Battle().declaredDead.empty()) return;
    TriggerTalent(owner, target, battleManager, name, TalentEvent(event));
  }
}

bool TalentSystem::HasTalent(Combatant owner, std::string_view talentName) {
  const std::vector<TalentRef>* list = TalentListOf(owner);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(),
                     [&](const TalentRef& talent) { return talent && talent->TalentName == talentName; });
}

void TalentSystem::TriggerTalent(Combatant owner, Combatant target, BattleManager* battleManager,
                                 std::string_view talentName, const TalentEvent& extraData) {
  if (owner.IsEmpty()) return;
  // A side the battle log has declared dead acts no more.
  if (Battle().declaredDead.Contains(owner)) return;
  auto it = talentHandlers.find(talentName);
  // A talent without a handler is passed over in silence, and so is a direct call for a talent the
  // owner does not hold.
  if (it == talentHandlers.end()) return;
  if (!HasTalent(owner, talentName)) return;
  // A copy, so that the handler stays whole even if the table changes while it runs.
  TalentEffectHandler handler = it->second;
  handler(owner, target, battleManager, extraData);
}

// Looks only in `beforeDamageHandlers_`, so a talent's ordinary handler is not run for a hit about
// to land. The handler answers through the setter inside `hit`; one that sets nothing leaves the
// damage as it was.
void TalentSystem::AskBeforeDamage(Combatant owner, Combatant attacker, BattleManager* battleManager,
                                   std::string_view talentName, const IncomingHit& hit) {
  if (owner.IsEmpty() || Battle().declaredDead.Contains(owner)) return;
  auto it = beforeDamageHandlers_.find(talentName);
  if (it == beforeDamageHandlers_.end() || !HasTalent(owner, talentName)) return;
  BeforeDamageHandler handler = it->second;
  handler(owner, attacker, battleManager, hit);
}

void TalentSystem::TriggerBattleStartTalents(Combatant owner, BattleManager* battleManager) {
  if (owner.IsEmpty()) return;
  WalkTalents(owner, nullptr, battleManager, TalentEvent::Text(TalentEvent::kBattleStart));
  // The mark is set after the walk, so this owner's battle-start handlers run before it. A
  // repeated call for the same controller changes nothing.
  if (battleManager) Battle().firstRoundFlag.Add(battleManager);
}

void TalentSystem::TriggerTurnStartTalents(Combatant owner, BattleManager* battleManager) {
  WalkTalents(owner, nullptr, battleManager, TalentEvent::Text(TalentEvent::kTurnStart));
}

void TalentSystem::TriggerOnDamageDealt(Combatant attacker, Combatant target, BattleManager* battleManager,
                                        int finalDamage) {
  if (attacker.IsEmpty()) return;
  WalkTalents(attacker, target, battleManager, TalentEvent::Tagged(finalDamage, TalentEvent::kDamageDealt));
  // The chain is skipped when the walk has felled a side. Otherwise it runs whatever talents the
  // attacker holds.
  if (!Battle().declaredDead.empty()) return;
  if (auto chain = followUps_.damageDealtChain) chain(attacker, target, battleManager, finalDamage);
}

void TalentSystem::TriggerOnTakeDamage(Combatant defender, Combatant attacker, BattleManager* battleManager,
                                       int damage) {
  if (defender.IsEmpty()) return;
  WalkTalents(defender, attacker, battleManager, TalentEvent::Tagged(damage, TalentEvent::kDamageTaken));
  // Only a player goes on to the follow-up steps, in a fixed order: first the damage step, and
  // that just for a hit from an enemy, then the restoration update, which also follows damage
  // without an enemy attacker.
  playerattributes* player = defender.player;
  if (!player) return;
  if (attacker.IsEnemy() && HasTalent(player, "枯荣转换")) {
    if (auto step = followUps_.rotFulDamageTaken) step(player, damage, battleManager);
  }
  if (HasTalent(player, "枯荣复生")) {
    if (auto step = followUps_.rotRestorationUpdate) step(player, battleManager);
  }
}

void TalentSystem::TriggerOnHeal(Combatant target, int healAmount, BattleManager* battleManager) {
  playerattributes* player = target.player;
  if (!player) return;
  // Here the follow-up steps come before the walk, the reverse of TriggerOnTakeDamage. This loop
  // runs its step once for each listed copy of the talent.
  for (const std::string& name : TalentNamesOf(player)) {
    if (name != "枯荣转换") continue;
    if (auto step = followUps_.rotFulHeal) step(player, healAmount, battleManager);
  }
  if (HasTalent(player, "枯荣复生")) {
    if (auto step = followUps_.rotRestorationUpdate) step(player, battleManager);
  }
  WalkTalents(player, nullptr, battleManager, TalentEvent::Tagged(healAmount, TalentEvent::kHeal));
}

// True only for talents that are offered the hit as it came. A chained talent gets false here,
// although it too acts before damage.
bool TalentSystem::IsBeforeDamageTalent(std::string_view talentName) {
  return HooksOf(talentName).beforeDamage == TalentHooks::BeforeDamage::AsItCame;
}

bool TalentSystem::IsPerHitTalent(std::string_view talentName) { return HooksOf(talentName).perHit; }

// Two passes over one hit. In the first, in the holder's list order, each talent is offered the
// full incoming damage and the last offer wins; in the second, in chain order, each is offered
// what is left. For a hit of 30, offers of 20 and then 25 leave 25; a chained talent that takes 10
// off is offered 25 and leaves 15, which is returned if nothing follows.
int TalentSystem::TriggerBeforeTakeDamage(Combatant defender, Combatant attacker, BattleManager* battleManager,
                                          int incomingDamage, bool tick) {
  if (defender.IsEmpty()) return incomingDamage;
  // Shared with the setters, so that a setter outliving this call writes nowhere harmful.
  auto working = std::make_shared<int>(incomingDamage);
  for (const std::string& name : TalentNamesOf(defender)) {
    if (!IsBeforeDamageTalent(name) || (tick && IsPerHitTalent(name))) continue;
    AskBeforeDamage(defender, attacker, battleManager, name,
                    IncomingHit(incomingDamage, [working](int damage) { *working = damage; }));
  }
  // A copy, so that a registration while the chain runs cannot disturb the walk.
  const std::vector<std::string> chained = chainedBeforeDamage_;
  for (const std::string& name : chained) {
    // Once the damage is zero or below, the chained talents still to come are not asked.
    if (*working <= 0) break;
    if (!HasTalent(defender, name) || (tick && IsPerHitTalent(name))) continue;
    AskBeforeDamage(defender, attacker, battleManager, name,
                    IncomingHit(*working, [working](int damage) { *working = damage; }));
  }
  return *working;
}

bool TalentSystem::TriggerOnLowHp(Combatant owner, BattleManager* battleManager, int currentHp, int maxHp) {
  if (owner.IsEmpty()) return false;
  // Without a registered chain the answer is false; otherwise it is the chain's own.
  auto chain = followUps_.lowHpChain;
  return chain ? chain(owner, battleManager, currentHp, maxHp) : false;
}

void TalentSystem::TriggerBattleEndTalents(Combatant owner, BattleManager* battleManager, Combatant enemy) {
  if (!owner.player) return;
  // This is not a WalkTalents: a fallen enemy would end a walk but does not end this loop. A
  // player declared dead is still turned away, by TriggerTalent.
  for (const std::string& name : TalentNamesOf(owner)) {
    if (HooksOf(name).battleEnd) TriggerTalent(owner, enemy, battleManager, name);
  }
}

void TalentSystem::CheckSeveredRegeneration(EnemyData* enemy, BattleManager* battleManager) {
  if (!enemy) return;
  TriggerTalent(enemy, nullptr, battleManager, "截肢再生");
}

// --- Battle moments and resets ---

TalentSystem::BattleMemory& TalentSystem::Battle() {
  // Made on first use, so a call before the first battle finds an empty record. BeginBattle and
  // ResetAll replace the record, so a reference from here must not be held across them.
  if (!battle_) battle_ = std::make_unique<BattleMemory>();
  return *battle_;
}

TalentSystem::RunMemory& TalentSystem::Run() {
  if (!run_) run_ = std::make_unique<RunMemory>();
  return *run_;
}

// The new serial alone would not be enough: a player's key follows the run, so the player's
// entries in the battle record go because the whole record is replaced. The last call drops the
// battle-bound entries of the tables that remain and leaves the player's entries there standing.
void TalentSystem::BeginBattle() {
  TalentKey::NextBattle();
  battle_ = std::make_unique<BattleMemory>();
  TalentTable::DropAllBattleEntries();
}

// Both serials move on and both records are replaced. The registry is left as it is, so handlers
// need not be registered again.
void TalentSystem::ResetAll() {
  TalentKey::NextRun();
  battle_ = std::make_unique<BattleMemory>();
  run_ = std::make_unique<RunMemory>();
}

bool TalentSystem::IsFirstRound(const BattleManager* battleManager) {
  return Battle().firstRoundFlag.Contains(battleManager);
}

// Read from the run record, so a victory carries over from one battle to the next.
bool TalentSystem::HasDevouringVictory(const playerattributes* player) {
  return Run().devouringVictory.Contains(player);
}

void TalentSystem::ResetPlayerForNewBattle(playerattributes* player, StatusList* playerStatuses) {
  if (!player || !playerStatuses) return;
  // Works on the list alone, as `player` is only checked for null. Empty entries in the list are
  // kept.
  std::erase_if(*playerStatuses, [](const std::shared_ptr<Status>& status) {
    return status && (status->StatusName == SHADOW_DEVOUR_BUFF || status->StatusName == "控影");
  });
}

void TalentSystem::ClearDevouringCurseStacks() { Battle().devouringCurseStacks.Clear(); }

void TalentSystem::SetFirstRound(const BattleManager* battleManager, bool isFirst) {
  if (isFirst) {
    Battle().firstRoundFlag.Add(battleManager);
  } else {
    Battle().firstRoundFlag.Remove(battleManager);
  }
}

void TalentSystem::ResetVenomBonusStacks(Combatant owner) {
  // An enemy passed in is ignored, and its stacks stay.
  if (owner.player) Battle().venomBonusStacks.Remove(owner);
}

void TalentSystem::ClearFirstRound(const BattleManager* battleManager) {
  Battle().firstRoundFlag.Remove(battleManager);
}

void TalentSystem::CleanupPerTurn(EnemyData* currentEnemy, const StatusList& playerStatuses,
                                  const StatusList& enemyStatuses) {
  if (currentEnemy) Battle().soaringUsedThisTurn.Remove(currentEnemy);
  const bool playerAsleep = ListHolds(playerStatuses, "岩眠");
  const bool enemyAsleep = ListHolds(enemyStatuses, "岩眠");
  // The mark follows the status: a side's mark stays only while its list holds 岩眠. With the player
  // asleep and the enemy awake, the player's key stays and the others go.
  Battle().rockSleepActive.RemoveIf(
      [&](const TalentKey& key) { return key.IsPlayer() ? !playerAsleep : !enemyAsleep; });
  // These two are emptied whole, whoever their keys belong to, while the marks removed by name go
  // for the current enemy alone.
  Battle()._chargedBurstUsed.Clear();
  Battle()._inspiredBurstUsed.Clear();
  if (currentEnemy) Battle()._deathlyStanceProcessedThisTurn.Remove(currentEnemy);
}

void TalentSystem::UpdateAbsoluteDefenseCooldown(const playerattributes* player) {
  // Find adds no entry, so a player without a cooldown stays without one. A cooldown of 2 goes to
  // 1, then to 0, and remains there as an entry.
  int* cooldown = Battle().absoluteDefenseCooldown.Find(player);
  if (cooldown && *cooldown > 0) --*cooldown;
}

void TalentSystem::ResetLeafStormProcessed(const BattleManager* battleManager) {
  Battle().leafStormProcessed.Remove(battleManager);
}

void TalentSystem::ClearSturdyBodyCount(Combatant unit) { Battle().sturdyBodyHitCount.Remove(unit); }

void TalentSystem::ClearDevouringVictory(const playerattributes* player) { Run().devouringVictory.Remove(player); }

void TalentSystem::ClearLastTurnDamageForEnemy(const EnemyData* enemy) {
  if (enemy) Battle().lastTurnDamageTaken.Remove(enemy);
}

// These tables are in the run record and outlast a battle, so they are removed by hand, all three
// together; IsArmyOfShadowActive looks only at the last.
void TalentSystem::CancelArmyOfShadow(const playerattributes* player) {
  if (!player) return;
  Run()._armyOfShadowSoldiers.Remove(player);
  Run()._remainingSoldiers.Remove(player);
  Run()._armyOfShadowActive.Remove(player);
}

// The pollution, the active mark and the turn count end together, so that a domain begun later
// finds no old values.
void TalentSystem::CancelShadowDomain(const playerattributes* player) {
  if (!player) return;
  Run()._shadowDomainPollution.Remove(player);
  Run()._shadowDomainActive.Remove(player);
  Run()._shadowDomainTurnCount.Remove(player);
}

bool TalentSystem::IsArmyOfShadowActive(const playerattributes* player) {
  return player && Run()._armyOfShadowActive.Contains(player);
}

bool TalentSystem::IsShadowDomainActive(const playerattributes* player) {
  return player && Run()._shadowDomainActive.Contains(player);
}

void TalentSystem::ClearMoonlightField(const BattleManager* battleManager) {
  Battle()._moonlightRemaining.Remove(battleManager);
}

}  // namespace game
