#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/skill/Combatant.h"
#include "game/talent/TalentEvent.h"
#include "game/talent/TalentMap.h"
#include "game/talent/TalentMemoryParts.h"
#include "game/talent/TalentSet.h"

namespace game {

class BattleManager;
class EnemyData;
class Status;
class playerattributes;

// A talent's battle behaviour: called with the talent's holder, the other side when the event
// has one (else nobody), the running battle controller and the event.
using TalentEffectHandler =
    std::function<void(Combatant owner, Combatant target, BattleManager* battleManager, const TalentEvent& extraData)>;

// A before-damage talent's behaviour: called with the talent's holder, the attacker (or nobody),
// the running battle controller and the hit about to land, whose damage it may change.
using BeforeDamageHandler =
    std::function<void(Combatant owner, Combatant attacker, BattleManager* battleManager, const IncomingHit& hit)>;

// A talent family's registration: registers each talent name of the family with its handler.
using TalentFamily = void (*)();

// The moments a talent is asked at besides the events every talent of a side hears (battle
// start, turn start, damage dealt, damage taken, heal). A talent declares them when its family
// registers it; a talent declaring none hears only those events and the calls made by name. The
// before-damage moments come only with a before-damage handler (BeforeDamageHooks).
struct TalentHooks {
  enum class BeforeDamage {
    None,
    // Asked first, in the order of the defender's talent list, each with the damage as it came
    // in; the last one to set a damage wins.
    AsItCame,
    // Asked after those, by ascending chainOrder, each with the damage the ones before it left,
    // while any is left.
    Chained,
  };
  BeforeDamage beforeDamage = BeforeDamage::None;
  // The place in the chain. The chain runs reductions first, caps next and full blocks last, so
  // that no later cap ever raises a hit a block brought to 0.
  int chainOrder = 0;
  // Counts a hit, or spends a stack or a cooldown on it: sits out a tick (a damage field's round).
  bool perHit = false;
  // Asked once at a won battle's end, with the defeated enemy as target (player only).
  bool battleEnd = false;

  // The chain's stages, for chainOrder.
  static constexpr int kChainReduction = 100;
  static constexpr int kChainCap = 200;
  static constexpr int kChainBlock = 300;

  static TalentHooks AtBattleEnd() { return {BeforeDamage::None, 0, false, true}; }
};

// How a before-damage talent is asked about a hit. Made only by these two, and taken only by
// TalentSystem::RegisterBeforeDamageTalent together with the handler of the hit, so that a talent
// cannot be declared before-damage without a handler that changes the hit, nor the other way.
class BeforeDamageHooks {
 public:
  static BeforeDamageHooks AsItCame(bool perHit = false) { return {{TalentHooks::BeforeDamage::AsItCame, 0, perHit}}; }
  static BeforeDamageHooks Chained(int order, bool perHit = false) {
    return {{TalentHooks::BeforeDamage::Chained, order, perHit}};
  }
  const TalentHooks& Hooks() const { return hooks_; }

 private:
  BeforeDamageHooks(TalentHooks hooks) : hooks_(hooks) {}
  TalentHooks hooks_;
};

// Makes the talents held by the player and by enemies react to battle events. A class of static
// members only: the handler table by talent name (filled once per program, never saved), the
// dispatchers the battle calls, and the talents' memory: what they count, remember or fire once
// in a battle (one record per battle, Battle()) and the little they keep for the run (Run()).
// ResetAll ends everything.
class TalentSystem {
 public:
  TalentSystem() = delete;

  using StatusList = std::vector<std::shared_ptr<Status>>;

  // --- Registry ---

  // Fills the handler table from every talent family, once; later calls do nothing. Safe to call
  // before anything of a battle runs.
  static void EnsureRegistered();
  // The battle controller's name for EnsureRegistered.
  static void Initialize() { EnsureRegistered(); }
  // Adds the talent with its handler and the hooks it declares, unless the name has a handler
  // already (the first registration wins, hooks and all). Hooks declaring a before-damage moment
  // are refused with an error in the log, and the talent stays without a handler (the start-up
  // table check then names it): such a talent is registered with RegisterBeforeDamageTalent.
  static void RegisterTalent(const std::string& talentName, TalentEffectHandler handler, TalentHooks hooks = {});
  // Adds a talent that changes a hit before it lands: `onHit` is asked as `how` says, and
  // `otherEvents` (when given) hears the talent's other events. The first registration of a name
  // wins, whatever its kind.
  static void RegisterBeforeDamageTalent(const std::string& talentName, BeforeDamageHooks how,
                                         BeforeDamageHandler onHit, TalentEffectHandler otherEvents = {});
  // The hooks the named talent declared; none for a talent without a handler.
  static TalentHooks HooksOf(std::string_view talentName);
  // True when the name has a handler.
  static bool HasHandler(std::string_view talentName) {
    return talentHandlers.find(talentName) != talentHandlers.end();
  }
  // Runs each family's registration in order (EnsureRegistered does this with the game's list).
  static void RegisterFamilies(std::span<const TalentFamily> families);
  // Forgets every handler and follow-up step, so that EnsureRegistered fills the table again
  // (tests).
  static void ResetRegistry();

  // Fixed steps the dispatchers run beside their walk over the talent list (after it, except
  // the heal counts, which come first). They belong to the talent families that own those
  // talents, which fill them in when they register; a step left empty is skipped (a low-health
  // check then reports that nothing fired).
  struct FollowUpSteps {
    // After the damage-dealt walk: the chain of extra strikes and hooks.
    std::function<void(Combatant attacker, Combatant target, BattleManager* battleManager, int finalDamage)>
        damageDealtChain;
    // The low-health talents; true when a guarded one fired.
    std::function<bool(Combatant owner, BattleManager* battleManager, int currentHp, int maxHp)> lowHpChain;
    // "枯荣转换" counts a hit an enemy dealt to the player.
    std::function<void(playerattributes* player, int damage, BattleManager* battleManager)> rotFulDamageTaken;
    // "枯荣转换" reacts to a hit the player dealt to the enemy (a step of the damage-dealt chain).
    std::function<void(playerattributes* player, EnemyData* enemy, int finalDamage, BattleManager* battleManager)>
        rotFulDamageDealt;
    // "枯荣转换" counts a heal of the player (once for every such entry of the talent list).
    std::function<void(playerattributes* player, int healAmount, BattleManager* battleManager)> rotFulHeal;
    // "枯荣复生" recomputes its bonus.
    std::function<void(playerattributes* player, BattleManager* battleManager)> rotRestorationUpdate;
  };
  static FollowUpSteps& FollowUps() { return followUps_; }

  // --- Dispatch ---

  // True when the owner's talent list holds a talent of that name.
  static bool HasTalent(Combatant owner, std::string_view talentName);
  // Calls the named talent's handler once, if the owner holds the talent and it has a handler.
  static void TriggerTalent(Combatant owner, Combatant target, BattleManager* battleManager,
                            std::string_view talentName, const TalentEvent& extraData = {});
  // "BattleStart" to every talent of the owner in list order; then marks the battle's first round.
  static void TriggerBattleStartTalents(Combatant owner, BattleManager* battleManager);
  // "TurnStart" to every talent of the owner in list order.
  static void TriggerTurnStartTalents(Combatant owner, BattleManager* battleManager);
  // The damage-dealt event to every talent of the attacker, then the damage-dealt chain.
  static void TriggerOnDamageDealt(Combatant attacker, Combatant target, BattleManager* battleManager, int finalDamage);
  // The damage-taken event to every talent of the defender; for the player then the rot-flourish
  // hit count (hit by an enemy) and the rot-restoration bonus.
  static void TriggerOnTakeDamage(Combatant defender, Combatant attacker, BattleManager* battleManager, int damage);
  // Player only: the rot-flourish heal counts and bonus, then the heal event to every talent.
  static void TriggerOnHeal(Combatant target, int healAmount, BattleManager* battleManager);
  // Offers the incoming damage to the defender's damage-changing talents (TalentHooks): first
  // those asked as it came, in list order, each with the damage as it came in (the last setter
  // call wins); then the chained ones by their order ("蛇发之舞", "厚实鳞片", "幽脉", "绝对防御"),
  // each with the damage left so far. Returns the damage the hit does. A tick (a damage field's
  // round) is no hit: the per-hit talents sit it out.
  static int TriggerBeforeTakeDamage(Combatant defender, Combatant attacker, BattleManager* battleManager,
                                     int incomingDamage, bool tick = false);
  // The low-health chain; true when one of its guarded talents fired.
  static bool TriggerOnLowHp(Combatant owner, BattleManager* battleManager, int currentHp, int maxHp);
  // Player only: the talents declaring the battle-end hook ("吞噬"), in list order, with the
  // defeated enemy as target.
  static void TriggerBattleEndTalents(Combatant owner, BattleManager* battleManager, Combatant enemy);
  // Runs "截肢再生" for an enemy whose health changed outside the damage events.
  static void CheckSeveredRegeneration(EnemyData* enemy, BattleManager* battleManager);

  // A talent asked before damage as the damage came in ("狡诈", "鳞片护甲", "硬化树皮", "厚蛇皮",
  // "坚韧体魄"), in the order of the defender's list (the chained ones follow them).
  static bool IsBeforeDamageTalent(std::string_view talentName);
  // A before-damage talent that counts a hit or spends a stack or a cooldown on it ("坚韧体魄",
  // "蛇发之舞", "绝对防御"), and so acts on hits only, never on a tick.
  static bool IsPerHitTalent(std::string_view talentName);

  // --- Battle moments and resets ---

  // A battle begins: a new, empty battle memory replaces the last one, and the run memory's entries
  // about an enemy record or a battle controller end, so a new enemy or controller never reads
  // them, whatever its address. The battle controller calls it first in its start step.
  static void BeginBattle();
  // Ends all talent state of the run: both memories replaced by empty ones, and no record of the
  // ended run, nor a later one at its address, matches an old entry. New game, load and exit to
  // the menu call it (the save game's teardown). The handler table stays.
  static void ResetAll();

  static bool IsFirstRound(const BattleManager* battleManager);
  static bool HasDevouringVictory(const playerattributes* player);

  // Battle start, before the battle-start events: takes "影子吞噬·增益" and "控影" off the
  // controller's player status list when one is given (nothing without a player).
  static void ResetPlayerForNewBattle(playerattributes* player, StatusList* playerStatuses);
  // Victory.
  static void ClearDevouringCurseStacks();
  static void SetFirstRound(const BattleManager* battleManager, bool isFirst);
  // Battle start, after round 1 has opened: the player's 毒腺淬炼 stacks end.
  static void ResetVenomBonusStacks(Combatant owner);
  // Round end of round 1.
  static void ClearFirstRound(const BattleManager* battleManager);
  // Each round start, after the turn-start talents: clears the per-round marks. The status lists
  // are the controller's; "岩眠" marks end for sides no longer holding "岩眠".
  static void CleanupPerTurn(EnemyData* currentEnemy, const StatusList& playerStatuses,
                             const StatusList& enemyStatuses);
  // Each round end: one round less of "绝对防御" cooldown for the controller's player.
  static void UpdateAbsoluteDefenseCooldown(const playerattributes* player);
  // Each round end, last.
  static void ResetLeafStormProcessed(const BattleManager* battleManager);
  // The enemy died without a revival.
  static void ClearSturdyBodyCount(Combatant unit);
  // Victory, after the level rule.
  static void ClearDevouringVictory(const playerattributes* player);
  // Battle end (victory and defeat) and a successful escape.
  static void ClearLastTurnDamageForEnemy(const EnemyData* enemy);
  // The field in force was cancelled.
  static void CancelArmyOfShadow(const playerattributes* player);
  static void CancelShadowDomain(const playerattributes* player);
  static bool IsArmyOfShadowActive(const playerattributes* player);
  static bool IsShadowDomainActive(const playerattributes* player);
  static void ClearMoonlightField(const BattleManager* battleManager);

  // --- Operations of the core talent families ---

  // "月光恩赐": unfolds the moonlight field unless it is up already (ends the field in force).
  static void ActivateMoonlightField(BattleManager* battleManager, playerattributes* player);
  // "芬芳祝福": the player's night heal from a hit on the enemy.
  static void TriggerFragrantBlessingHeal(Combatant owner, int damage);
  // "惧火狂乱": the extra hit while the player burns.
  static void OnPyroMadnessExtraHit(Combatant owner, Combatant target, BattleManager* battleManager, int damage);

  // --- Talent records ---

  // The switch state of "枯荣转换" for one player.
  struct RotFulState {
    bool IsRong = true;
    int AttackCount = 0;
    int HealCount = 0;
  };

  // One soldier of "影之军势".
  struct ShadowSoldier {
    std::string Name;
    float DamageMultiplier = 0;
    std::function<void(EnemyData* enemy, BattleManager* battleManager)> OnHitEffect;
    bool IgnoreDefense = false;
  };

  // The weapon of "异形肢刃" for the current turn.
  enum class WeaponType { 无 = 0, 触手 = 1, 镰刃 = 2, 骨钻 = 3 };

  // --- Fixed values ---

  static constexpr int maxComboDepth = 3;
  static constexpr int MAX_SHADOW_DEVOUR = 10;
  static constexpr std::string_view SHADOW_DEVOUR_BUFF = "影子吞噬·增益";
  static constexpr std::string_view SHADOW_DEVOUR_DEBUFF = "影子吞噬·衰减";
  static constexpr std::string_view SUN_INCARNATION_BUFF = "烈日化身增益";
  static constexpr std::string_view WOLF_SOUL_BUFF = "不灭狼魂·魂";

  // --- Talent memory ---

  // What the talents remember during one battle. One record: BeginBattle replaces it whole, so
  // nothing a talent counted, stacked or marked once in a battle reaches the next one, whatever
  // its key. The tables here are the ones the dispatchers, the battle moments, the battle code or
  // more than one family read; a family's other tables are its own part (Part<T>()), declared
  // beside its handlers.
  struct BattleMemory : TalentMemoryParts {
    // Keyed by the player record.
    TalentMap<playerattributes, int> absoluteDefenseCooldown;
    TalentMap<playerattributes, std::set<std::string>> _resistanceImmunity;
    TalentMap<playerattributes, RotFulState> _rotFulStates;
    TalentMap<playerattributes, int> scaleArmorCooldown;
    TalentMap<playerattributes, int> snakeHairStacks;
    TalentSet<playerattributes> revivalUsed;

    // Keyed by an enemy record.
    TalentSet<EnemyData> _deathlyStanceProcessedThisTurn;
    TalentMap<EnemyData, int> lastTurnDamageTaken;
    TalentMap<EnemyData, int> devouringCurseStacks;
    TalentMap<EnemyData, int> _woodCurseAccumulated;
    TalentMap<EnemyData, int> hintStacks;
    TalentMap<EnemyData, int> _witheringCounter;
    TalentMap<EnemyData, int> _severedRegenerationRemaining;

    // Keyed by the battle controller.
    TalentSet<BattleManager> firstRoundFlag;
    TalentMap<BattleManager, int> _moonlightRemaining;
    TalentSet<BattleManager> leafStormProcessed;

    // Keyed by either side (the player record or an enemy record holding the talent).
    // The battle log has declared this side dead: none of its talents acts again.
    TalentSet<Combatant> declaredDead;
    TalentSet<Combatant> regenerationUsed;
    TalentMap<Combatant, int> venomBonusStacks;
    TalentMap<Combatant, int> lifeStealAccumulated;
    TalentSet<Combatant> _chargedBurstUsed;
    TalentSet<Combatant> _inspiredBurstUsed;
    TalentMap<Combatant, int> sturdyBodyHitCount;
    TalentSet<Combatant> moltingHealUsed;
    TalentMap<Combatant, std::vector<std::string>> demonSwords;
    TalentMap<Combatant, int> trickeryStacks;
    TalentSet<Combatant> undyingSoulTriggered;
    TalentSet<Combatant> soaringUsedThisTurn;
    TalentSet<Combatant> rockSleepActive;
    TalentSet<Combatant> scatteredBoneUsed;
    // "不灭狼魂" has revived its owner in this battle.
    TalentSet<Combatant> wolfSoulUsed;
  };

  // What the player's talents keep from one battle to the next for the whole run: a field still
  // up, a count carried over, a mark that serves once per run. ResetAll replaces it whole. An
  // enemy's entry here still ends with its battle (see TalentKey). The re-entry guards live here
  // too: they are set only while a handler runs. A family's other tables are its own part.
  struct RunMemory : TalentMemoryParts {
    // Keyed by the player record.
    TalentMap<playerattributes, std::vector<ShadowSoldier>> _armyOfShadowSoldiers;
    TalentMap<playerattributes, int> _remainingSoldiers;
    TalentSet<playerattributes> _armyOfShadowActive;
    TalentMap<playerattributes, int> _shadowDomainPollution;
    TalentSet<playerattributes> _shadowDomainActive;
    TalentMap<playerattributes, int> _shadowDomainTurnCount;
    // The enemy was killed through "吞噬诅咒": only a victory clears it.
    TalentSet<playerattributes> devouringVictory;

    // Keyed by either side.
    TalentSet<Combatant> undyingUsed;
    TalentMap<Combatant, int> fruitStacks;
    TalentSet<Combatant> _sleepUsed;

    // Re-entry flags: set while a handler's extra strike runs, so that the events it raises do not
    // start it again.
    bool _inFlowerRiot = false;
    bool _inElementalWolfShadow = false;
  };

  // The running battle's memory (an empty one before the first battle).
  static BattleMemory& Battle();
  // The run's memory.
  static RunMemory& Run();

 private:
  // The talent list of a player or enemy owner, copied, so that the walk is not disturbed by
  // changes to the list. Empty for nobody.
  static std::vector<std::string> TalentNamesOf(Combatant owner);
  // Sends the event, copied afresh for each talent, to every talent of the owner in list order.
  static void WalkTalents(Combatant owner, Combatant target, BattleManager* battleManager, const TalentEvent& event);
  // Asks the named before-damage talent about the hit, if the owner holds it and may still act.
  static void AskBeforeDamage(Combatant owner, Combatant attacker, BattleManager* battleManager,
                              std::string_view talentName, const IncomingHit& hit);

  static inline std::map<std::string, TalentEffectHandler, std::less<>> talentHandlers;
  static inline std::map<std::string, TalentHooks, std::less<>> talentHooks_;
  static inline std::map<std::string, BeforeDamageHandler, std::less<>> beforeDamageHandlers_;
  // The chained before-damage talents in the order they are asked.
  static inline std::vector<std::string> chainedBeforeDamage_;
  static inline bool familiesRegistered_ = false;
  static inline FollowUpSteps followUps_;
  static inline std::unique_ptr<BattleMemory> battle_;
  static inline std::unique_ptr<RunMemory> run_;
};

}  // namespace game
