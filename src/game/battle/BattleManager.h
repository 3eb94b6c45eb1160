#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyPassiveRuntime.h"
#include "game/battle/FieldInfo.h"
#include "game/passive/PlayerPassiveData.h"
#include "game/player/playerattributes.h"
#include "game/skill/Combatant.h"
#include "game/skill/SkillData.h"
#include "game/skill/Status.h"

namespace game {

// The battle controller: the one game component of "Battle Page". It owns everything that lasts
// for one battle (both status lists, the turn and end flags, the battlefield, the counters for the
// passive manager and the per-battle talent values), builds the fight from the enemy handed over
// by BattleDataTransfer, the run's player record and the carried skills, and runs the round loop.
// Every other battle step and every talent handler works through its fields and operations.
// A new controller is built on every visit of the battle scene and ends with the scene.
//
// The operations are split over several source files by subject: BattleManager.cpp (set-up,
// panels, log, input), BattleRound.cpp (round loop, player turn), BattleEnd.cpp (the exits),
// BattleStatusSums.cpp, BattleStatusApply.cpp, BattleDamage.cpp, BattleHealth.cpp,
// BattleRoundStatus.cpp, EnemyTurn.cpp, and BattleLaterHooks.cpp (passives, fields, items).
class BattleManager : public engine::Component {
 public:
  using StatusList = std::vector<std::shared_ptr<Status>>;

  BattleManager();
  ~BattleManager() override;

  // --- 1. Scene references (any may be missing; every use is skipped then) ---
  engine::Ref<engine::Text> playerNameText, playerRaceText, playerLevelText, playerHpText, playerAtkText, playerDefText,
      playerVitText, playerMnyText, playerSpdText, playerBuffText;
  engine::Ref<engine::Slider> playerHpSlider, playerVitSlider, playerMnySlider;
  engine::Ref<engine::Text> enemyNameText, enemyRaceText, enemyHpText, enemyAtkText, enemyDefText, enemyVitText,
      enemyMnyText, enemySpdText, enemyBuffText;
  engine::Ref<engine::Slider> enemyHpSlider, enemyVitSlider, enemyMnySlider;
  engine::Ref<engine::Text> battleInfoText;
  engine::Ref<engine::ScrollRect> battleInfoScrollView;
  engine::Ref<engine::Text> roundNumberText;
  engine::Ref<engine::GameObject> skillButtonContainer;
  engine::Prefab skillButtonTemplate;
  engine::Ref<engine::Button> escapeButton;
  engine::Ref<engine::Text> fieldNameText;

  // --- 2. Tuning values ---
  float baseEscapeRate = 0.5f;
  float maxDodgeRate = 0.7f;
  float speedDodgeFactor = 0.002f;

  // --- 3. The two sides ---
  // Taken out of BattleDataTransfer when the controller is created; all enemy values change in
  // place.
  std::shared_ptr<EnemyData> currentEnemy;
  // The run state's player record; every change outlives the battle.
  playerattributes* player = nullptr;
  // The carried skills of the skill inventory (the same objects), in their order.
  std::vector<std::shared_ptr<SkillData>> playerSkills;
  StatusList playerStatuses;
  StatusList enemyStatuses;
  // The passive manager's own list when there is one, else an empty list of this controller.
  std::vector<PlayerPassiveData>* playerPassives = nullptr;
  // The enemy's own runtime passives when it has any, else an empty list of this controller.
  std::vector<EnemyPassiveRuntime>* enemyPassives = nullptr;
  std::vector<int> sealedEnemyPassiveIndices;

  // --- 4. Battlefield ---
  std::unique_ptr<FieldInfo> currentField;
  Combatant currentFieldCaster;

  // --- 5. Flow state ---
  int currentRound = 0;
  bool isPlayerTurn = true;
  bool isBattleEnd = false;
  bool isWaitingForAction = false;
  bool isSyncing = false;
  bool firstRoundExecuted = false;
  bool hasUsedPotionThisTurn = false;
  bool isApplyingExtraStatus = false;

  // --- 6. Start snapshots ---
  int enemyInitialHp = 0;
  int enemyInitialVit = 0;

  // --- 7. Values reported to the passive manager ---
  bool mercyTriggered = false;
  bool enduranceTriggered = false;
  int lastEnduranceOriginalDamage = 0;
  int currentFreezeTurns = 0;
  int currentParalyzeUnableCount = 0;
  int currentEnemyUnableTurns = 0;
  int currentLowMnyTurns = 0;
  int currentLowHpTurns = 0;
  float battleTotalDmgTaken = 0;
  bool hasDealtHighDmg = false;
  bool playerSpeedHigher = false;
  bool enemyStatsAllAbove30Percent = false;
  bool enemyPassiveCountMore = false;
  bool startHpBelow40 = false;
  bool usedLowResource = false;

  // --- 8. Enemy-passive values ---
  float playerConsumeMultiplier = 1;
  bool enemyMercyTriggered = false;
  float enemyDodgeAccum = 0;

  // --- 9. Talent and item values kept for one battle ---
  int mimicryBonusAtk = 0;
  int mimicryBonusDef = 0;
  int mimicryBonusSpd = 0;
  std::map<const playerattributes*, int> scaleWrathStacks;
  std::map<const playerattributes*, int> waterSpiritStoredDamage;
  std::set<const EnemyData*> leafWhisperAttackedThisTurn;
  std::set<const EnemyData*> warChargeTriggeredThisTurn;
  bool _divineRamUsedThisTurn = false;
  bool _hasUsedSacrificeSting = false;
  bool _cocoonTriggered = false;
  bool _soulFireUsed = false;
  int cachedHpForMoment = -1;
  int cachedVitForMoment = -1;
  int cachedMnyForMoment = -1;
  int momentRemainingTurns = 0;
  int extraArmorBreakOnNextHit = 0;
  int extraFreezeOnNextHit = 0;

  // --- 10. Talent field state ---
  bool isFlowerBurialActive = false;
  int flowerBurialStacks = 0;
  bool isRainFieldActive = false;
  Combatant rainFieldCaster;
  bool isWebFieldActive = false;
  Combatant webFieldCaster;
  int webFieldStacks = 0;
  bool isTrollTotemActive = false;
  int trollTotemRemaining = 0;
  bool isSpiderNestActive = false;
  int spiderNestRemainingTurns = 0;
  std::map<EnemyData*, int> spiderNestSilkStacks;
  int puppetDurability = 0;
  int puppetBrokenCooldown = 0;
  bool isPuppetSuitActive = false;
  bool puppetSuitBroken = false;
  bool isPuppetTheaterActive = false;
  int puppetTheaterDurability = 0;
  bool isLifeTreeActive = false;
  Combatant lifeTreeCaster;
  int lastEnemyHpPercentForLifeTree = -1;
  int tempMaxHpBonus = 0;

  // --- 11. Name constants ---
  static constexpr std::string_view FLOWER_BURIAL_FIELD_NAME = "花葬";
  static constexpr std::string_view RAIN_FIELD_NAME = "雨幕";
  static constexpr std::string_view WEB_FIELD_NAME = "灵网";
  static constexpr std::string_view SPIDER_NEST_FIELD_NAME = "蛛巢";
  static constexpr std::string_view PUPPET_THEATER_NAME = "人偶剧场";
  static constexpr std::string_view LIFE_TREE_FIELD_NAME = "生命树";

  // --- 12. Stack-based status names (their bonuses or reductions count once per stack) ---
  static const std::set<std::string, std::less<>> StackBasedPositiveStatus;
  static const std::set<std::string, std::less<>> StackBasedNegativeStatus;

  // ===== Queries and small operations (BattleManager.cpp) =====
  StatusList& GetPlayerStatuses() { return playerStatuses; }
  StatusList& GetEnemyStatuses() { return enemyStatuses; }
  EnemyData* GetCurrentEnemy() const { return currentEnemy.get(); }
  playerattributes* GetPlayer() const { return player; }
  int GetCurrentRound() const { return currentRound; }
  void SetBattleEnd(bool isEnd) { isBattleEnd = isEnd; }
  bool HasUsedPotionThisTurn() const { return hasUsedPotionThisTurn; }
  bool IsSpiderNestActive() const { return isSpiderNestActive; }
  bool IsFlowerBurialActive() const { return isFlowerBurialActive; }
  int GetScaleWrathStacks(const playerattributes* who) const;
  void SetScaleWrathStacks(const playerattributes* who, int stacks);
  int GetWaterSpiritStoredDamage(const playerattributes* who) const;
  void SetWaterSpiritStoredDamage(const playerattributes* who, int value);
  // The mimicry talent has already added these to the player record.
  void SetMimicryBonus(int atk, int def, int spd);
  // Takes the mimicry bonuses back off the player record, with the log line.
  void ResetMimicryBonus();
  // The same without the log line (victory and defeat).
  void UndoMimicryBonusSilently();
  bool CheckIsNight() const;
  static bool IsNight();
  static bool IsDay();
  // One line of the battle log; also to the engine log.
  void AddBattleInfo(const std::string& message);
  // Shows the state on the page: both panels with their status texts and the field's name. The
  // page calls it itself at the end of every frame; the rules only change the state.
  void RefreshPage();
  void GenerateSkillButtons();
  void OnSkillSelected(std::shared_ptr<SkillData> skill);
  void OnEscapeButtonClick();
  void DebugPrintPlayerStats();
  void UpdateShadowArmamentAtEnd();
  // The status list of a side: the player's for the player, the enemy's otherwise.
  StatusList& StatusesOf(Combatant side);
  // Removes every status of that name from the list; the number removed.
  static int RemoveAllStatuses(StatusList& list, std::string_view name);
  // The first status of that name, or null.
  static std::shared_ptr<Status> FindStatus(const StatusList& list, std::string_view name);
  static bool HasStatus(const StatusList& list, std::string_view name) { return FindStatus(list, name) != nullptr; }
  // Whether the battle start refused the battle (no living enemy or no player).
  bool IsBattleRefused() const { return battleRefused; }

  // ===== Round loop and player turn (BattleRound.cpp) =====
  engine::Routine BattleRound();
  // Marks the battle's end when the player's health is gone (the clock drains it between turns too).
  bool MarkEndIfPlayerFell();
  engine::Routine PlayerTurn();
  engine::Routine ExecutePlayerAction(std::shared_ptr<SkillData> skill);

  // ===== Battle end, rewards and escape (BattleEnd.cpp) =====
  engine::Routine HandleBattleEnd();
  engine::Routine TryEscape();
  float CalculateEscapeRate() const;
  // Waits 0.5 s, then loads "SampleScene" (after a mercy save inside a skill).
  engine::Routine DelayedLoadScene();
  // Waits 0.5 s, then loads "SampleScene" (after the split).
  engine::Routine EscapeAfterSplit();
  // Takes the pre-battle maximum-health bonus back off the player record (logged when there was one).
  void RevertTempMaxHpBonus();

  // ===== Combat values derived from statuses (BattleStatusSums.cpp) =====
  float GetAttackBonus(const StatusList& list) const;
  float GetDefenseBonus(const StatusList& list) const;
  float GetSpeedBonus(const StatusList& list) const;
  float GetSpeedReduction(const StatusList& list) const;
  float GetEvasionBonus(const StatusList& list) const;
  float GetCriticalBonus(const StatusList& list) const;
  float GetCriticalDmgBonus(const StatusList& list) const;
  float GetDamageTakenIncrease(const StatusList& list) const;
  // (sum of hit-rate reductions, sum of hit-rate bonuses).
  std::pair<float, float> GetHitModifiers(const StatusList& list) const;
  int GetDefenseAfterStatus(int baseDef, const StatusList& list) const;
  int GetSpeedAfterStatus(int baseSpd, const StatusList& list) const;
  int GetPlayerAttack() const;
  bool CheckUnableAct(const StatusList& list) const;

  // ===== Status application (BattleStatusApply.cpp) =====
  // False when the target refused the status (an immunity); true when it joined or merged.
  bool AddStatusToTarget(Combatant target, std::shared_ptr<Status> status);
  void AdjustFreezeByFrostResist(Status& freeze);
  void AdjustParalyzeByLightningResist(Status& paralyze);
  void AdjustEnemyStatusByResist(Status& status);
  void RemoveStatusStacks(StatusList& statusList, const std::string& statusName, int stacksToRemove);
  void ClearRandomDebuff(StatusList& statusList);
  int CountSameStatuses() const;

  // ===== Damage calculation (BattleDamage.cpp) =====
  // The damage of one hit; 0 when dodged. Sets the two flags.
  static int CalculateDamage(Combatant attacker, Combatant defender, const SkillData* skill,
                             BattleManager* battleManager, bool& isCritical, bool& isDodged);
  bool CalculateDodge(int attackerSpd, int defenderSpd, float evasionBonus, float attackerHitReduction,
                      float attackerHitBonus) const;

  // ===== The hit path (BattleHitPath.cpp) =====
  // Every hit either side takes in battle goes one way, whatever raised it, and meets every guard
  // of its defender there. The player's health is lowered only inside that file: by a hit on this
  // path, or by a tick (TickPlayer).
  enum class HitKind {
    Attack,   // the enemy's normal attack (the only hit 人偶剧场, 荒芜甲壳's absorption and 弱点 know)
    Skill,    // the hit of a skill: raises the attacker's damage-dealt event
    Special,  // 神力冲撞, 战争冲锋, 舍身蜂针, a failed escape, each blow of 三连击 or 快速打击
    Extra,    // a talent's or an assist's extra hit: raises no damage-dealt event, and no further
              // hit may start while it lands
    Reflect,  // damage sent back (荆棘, 石甲, 格挡反击): passes while an extra hit lands, sends
              // nothing back itself and starts no further hit
  };
  struct HitResult {
    int damage = 0;       // the health it took
    bool landed = false;  // false when it was refused or stopped whole (人偶剧场)
  };
  // A hit on the player from the enemy's side. `damage` is the blow after the defence; the path
  // asks the player's before-damage talents, the passives, the guards and shields, lowers the
  // health, runs onLanded (the caller's damage line) and then the reactions: damage taken, 荆棘,
  // the end of 飘影, the low-health talents, 伤口 and 诅咒, and the attacker's damage dealt.
  HitResult StrikePlayer(Combatant attacker, int damage, HitKind kind, const std::function<void(int)>& onLanded = {});
  // A hit on the enemy from the player's side: its before-damage talents and shields, the health,
  // onLanded, its reactions, its death check, then the attacker's damage-dealt event.
  HitResult StrikeEnemy(Combatant attacker, int damage, HitKind kind, const std::function<void(int)>& onLanded = {});
  // Damage to the player that is no hit: a status's round, a damage field's round, or a cost the
  // player pays in health. 不灭 and 无形 stop it; a field's round asks the before-damage talents as
  // a tick and then the low-health talents. Returns the health it took.
  enum class TickKind { Status, Field, Cost };
  int TickPlayer(int damage, TickKind kind, Combatant source = {});
  // A side the log has declared dead stays dead: no talent of its acts again, no heal reaches it,
  // and no hit is dealt to it.
  void DeclareDead(Combatant side);
  bool IsDeclaredDead(Combatant side) const;
  // Either side has fallen: the fight is over, and nothing more acts in it.
  bool AnySideDown() const { return playerDeclaredDead_ || enemyDeclaredDead_; }
  // The player's fall at the moment health reaches 0: the revival the player's talents promise is
  // asked when `revivalMayAct`, and a player still at 0 is declared dead and the battle marked
  // over. True when the player is down.
  bool SettlePlayerFall(bool revivalMayAct);
  // True while a reflection or a counter lands: what it does is never sent back again.
  bool IsReflecting() const { return inReflection_; }

  // ===== Damage to the player, healing and death (BattleHealth.cpp) =====
  int ApplyShieldDamage(int incomingDamage, StatusList& statuses, bool& shieldConsumed);
  bool TryCounterOnPlayerBeforeDamage(int& damage, Combatant attacker);
  // A hit ends every 飘影 the player holds; the line is logged when there was one.
  void EndShadowsOnHit();
  // The same for the enemy.
  void EndEnemyShadowsOnHit();
  void CheckAncientBlessingOnTakeDamage(int damage, Combatant attacker);
  // Who tells the player of a heal: the heal itself ("恢复了 N 点生命！"), or the caller, whose own
  // line names the heal with its cause, so that one heal is never told as two.
  enum class HealLine { Said, Told };
  // Heals a side and returns the health it really gained: none at full health, and none when a
  // talent of the player's turns an enemy's heal into damage. A heal of nothing logs no line.
  int HealTarget(Combatant target, int healAmount, bool isCorruptionTransfer, HealLine line = HealLine::Said);
  // The caller's own line for a heal, given the health gained (0 when none).
  using HealTeller = std::function<void(int gained)>;
  // The same heal, told by the caller's line: `tell` runs once, the moment the heal is settled,
  // before anything it sets off (the rot spores' hand-over, the life tree's blow) is told. A heal
  // that gains nothing, or that a talent of the player's turns into damage, is told with 0 at once.
  int HealTarget(Combatant target, int healAmount, bool isCorruptionTransfer, const HealTeller& tell);
  // "12生命、3体力" for the gains of a heal line, a gain of nothing left out; empty when nothing was gained.
  static std::string GainsText(int hp, int vit = 0, int mny = 0);
  void ApplyThorns(Combatant defender, Combatant attacker, int damageTaken);
  void ApplyOnHitEffects(Combatant attacker, Combatant defender, int damage);
  void HandleEnemyDeath();
  bool TrySplit();

  // ===== Round status processing (BattleRoundStatus.cpp) =====
  void ProcessStatusesAtStart();
  void ProcessStatusEffect(StatusList& statuses, bool isPlayer);
  void ProcessStatusesAtEnd();
  float GetPassiveDamageReduction(int passiveID) const;
  int GetEnemyDamageReductionForType(const std::string& damageType, int originalDamage) const;

  // ===== Enemy turn (EnemyTurn.cpp) =====
  engine::Routine EnemyTurn();
  // The enemy's turn as the round runs it: a 飘影 the player held through the whole turn has done
  // its guarding and ends with the turn.
  engine::Routine EnemyTurnOfRound();
  // The player's turn as the round runs it: the enemy's 飘影 that stood through it ends with it.
  engine::Routine PlayerTurnOfRound();

  // ===== Player passives in battle and the turn-start step (BattlePlayerPassives.cpp) =====
  void ApplyBattleStartPassives();
  void ApplyTurnStartPassives();
  int ApplyDefensivePassives(int incomingDamage);
  void OnDealDamage(int rawDamage);
  void ApplyVictoryPassives(int baseExp, int baseSkillPoint);
  bool CheckAndApplyMercy();
  void RemoveDodgeBuff();

  // ===== Enemy passives in battle (BattleEnemyPassives.cpp) =====
  void ApplyEnemyPassive(EnemyPassiveRuntime& passive, const std::string& triggerType,
                         const std::vector<int>& args = {});
  void ApplyEnemyPassivesOnBattleStart();
  void ApplyEnemyPassivesOnTurnStart();
  void ApplyEnemyPassiveOnDamageTaken(int damage);
  void ApplyEnemyPassiveOnDodge();

  // ===== Battlefields and skill fields (BattleFields.cpp) =====
  bool TrySetPlayerField(const SkillData& skill, float value, int mnyCostPerTurn, const std::string& fieldType);
  bool TrySetEnemyField(const SkillData& skill, float value, int mnyCostPerTurn, const std::string& fieldType);
  bool TrySetFieldInternal(const SkillData& skill, Combatant caster, float value, int mnyCostPerTurn,
                           const std::string& fieldType);
  void ProcessCurrentField();
  void CancelCurrentField();
  bool HasAnyUniqueField() const;

  // ===== Talent fields (BattleLaterHooks.cpp) =====
  void ActivateRainField(playerattributes* who);
  void CancelRainField();
  void ApplyRainFieldDebuff(EnemyData* enemy);
  // The rain's round-start heal.
  void ProcessRainField();
  void ActivateFlowerBurial();
  void ResetFlowerBurial();
  void IncreaseFlowerBurialStacks();
  void TryFlowerBurialInstantKill(Combatant attacker, Combatant target);
  void ActivateWebField(playerattributes* who);
  // `told` false at the battle's end: the field goes with the fight, unsaid.
  void CancelWebField(bool told = true);
  // The web's round-start growth.
  void ProcessWebField();
  void ActivateLifeTreeField(playerattributes* who);
  void CancelLifeTreeField();
  void CheckLifeTreePercentChange(EnemyData* enemy);
  void ActivateSpiderNest(playerattributes* who);
  void CancelSpiderNest();
  void AddSpiderNestSilk(EnemyData* enemy);
  void ProcessSpiderNest();
  void ActivateTrollTotem(playerattributes* who);
  void AddTrollTotemBuff(playerattributes* who);
  // The troll totem's round-start step.
  void ProcessTrollTotem();
  void ResetPuppetSpiderData();
  void ActivatePuppetSuit(playerattributes* who);
  void CheckPuppetSuitBreak(playerattributes* who);
  void ApplyPuppetTrickDamageReduction(playerattributes* who);
  int ReduceDamageByPuppet(int incomingDamage);
  void ActivatePuppetTheater(playerattributes* who);
  bool ReducePuppetTheaterDurability();
  void CancelPuppetTheater();
  void TriggerPuppetTheaterAttack(playerattributes* who, EnemyData* enemy, int baseDamage);
  // The broken puppet's per-round repair (part of the turn-start step).
  void ProcessPuppetRepair();

  // ===== Battle items (BattleItems.cpp) =====
  bool UsePotion(const ItemStorage::ItemData& potionData);
  // Why drinking the potion now would do nothing ("生命值已满"): it only refills meters, and
  // every one of them is full. Empty when it would do something.
  std::string PotionWastedReason(const ItemStorage::ItemData& potion) const;
  // The refusal of such a potion, told in the battle log and the message log.
  static std::string WastedPotionLine(const std::string& reason, const std::string& potionName) {
    return reason + "，" + potionName + " 不会有任何效果，没有使用。";
  }
  void ApplyPotionEffect(const ItemStorage::ItemData& potion);
  void ApplyPendingMiscEffect();
  void ApplySingleMiscEffect(const ItemStorage::ItemData& effect);
  void ApplyMiscItemStartEffects();
  void ApplyMiscItemTurnEffects();
  // The potion panel's turn start, when the scene has a potion panel.
  void NotifyPotionPanelTurnStart();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int Heal(Combatant target, int healAmount, bool isCorruptionTransfer, HealLine line, const HealTeller& tell);
  // The parts of RefreshPage.
  void UpdatePlayerUI();
  void UpdateEnemyUI();
  // The status panel of one side; `hints` is the count of 心灵支配's [暗示] on the enemy.
  void UpdateStatusUI(const StatusList& statuses, engine::Text* buffText, int hints = 0);
  void UpdateFieldUI();
  // True once an exit has been chosen (a scene load is on its way): the round loop stops.
  bool IsLeavingBattle() const;
  // True when the battle is marked over or being left: the round loop must stop.
  bool BattleOver() const { return isBattleEnd || IsLeavingBattle(); }

  std::vector<PlayerPassiveData> ownPlayerPassives_;
  std::vector<EnemyPassiveRuntime> ownEnemyPassives_;
  bool battleRefused = false;
  bool leavingBattle_ = false;
  // Set while an extra hit or a reflection lands: a further extra hit is refused then.
  bool inExtraHit_ = false;
  // Set while a reflection or a counter lands.
  bool inReflection_ = false;
  // What the blows of the skill the player is using deal, as a share (节制 lowers it).
  float playerSkillDamageFactor_ = 1.0f;
  // The enemy struck in its turn (a normal attack or a skill's strike): its 飘影 ends then.
  bool enemyAttackedThisTurn_ = false;
  bool playerDeclaredDead_ = false;
  bool enemyDeclaredDead_ = false;
  engine::RoutineHandle actionRoutine_;
  engine::RoutineHandle escapeRoutine_;
};

}  // namespace game
