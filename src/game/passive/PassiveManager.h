#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "game/passive/PassiveConfigData.h"
#include "game/passive/PlayerPassiveData.h"

namespace game {

class EnemyData;
class playerattributes;

// The player's passives and the passive table. The battle reports what happens in it; a tracker
// turns the reports into per-battle, consecutive-battle and whole-run counters, and after every
// report and every battle end each passive the player lacks is granted once its condition holds.
// A scene component that registers itself when created and survives scene loads; it is never
// created on demand, and the save game's teardown destroys it (the tracker is never saved).
class PassiveManager : public engine::Component {
 public:
  // The value that comes with a reported event: nothing, a flag, a count, a fraction or a name.
  class EventValue {
   public:
    EventValue() = default;
    EventValue(bool value) : value_(value) {}
    EventValue(int value) : value_(value) {}
    EventValue(float value) : value_(value) {}
    EventValue(double value) : value_(static_cast<float>(value)) {}
    EventValue(std::string value) : value_(std::move(value)) {}
    EventValue(const char* value) : value_(std::string(value ? value : "")) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    // Numbers convert between int and float (a float is cut toward zero); other kinds give nothing.
    bool AsInt(int& out) const;
    bool AsFloat(float& out) const;
    bool AsBool(bool& out) const;
    const std::string* AsString() const { return std::get_if<std::string>(&value_); }

   private:
    std::variant<std::monostate, bool, int, float, std::string> value_;
  };

  // The counters behind the acquisition conditions. Run counters live as long as the manager,
  // battle counters are zeroed at every battle start, consecutive counters move at every battle end.
  class AcquisitionTracker {
   public:
    int totalVitConsumed = 0;
    int totalMnyConsumed = 0;
    int consecutiveLowDmgBattles = 0;
    int consecutiveLowHpEndBattles = 0;
    int consecutiveLowHpStartAndWin = 0;
    int consecutiveOneHpEndBattles = 0;
    int consecutiveSpeedHigherBattles = 0;
    int consecutiveHighDmgBattles = 0;
    int consecutiveLowResourceWin = 0;
    int consecutiveKillSuperiorEnemies = 0;
    int consecutiveKillMorePassivesEnemies = 0;
    int consecutiveBattlesWithLowHpTurns = 0;
    int battlePoisonDmgPercent = 0;
    int battleBurnDmgPercent = 0;
    int battleFreezeConsecutiveTurns = 0;
    int battleParalyzeUnableConsecutive = 0;
    int battleSpeedLowerAndConsecutiveDodges = 0;
    int battleLowMnyConsecutiveTurns = 0;
    int battleMaxStatusCount = 0;
    int battleTotalHealPercent = 0;
    int battleEnemyUnableActConsecutive = 0;
    int battleClearedDebuffStacks = 0;
    int battleUniqueSkillCount = 0;
    int battleLowHpConsecutiveTurns = 0;
    int battleConsecutiveDodgeAndCrit = 0;
    int battleDodgeCount = 0;
    int battleSameStatusCount = 0;
    bool battleLongOver30TurnsAndBothHighHp = false;
    int currentEnemyAtk = 0;
    int currentEnemyDef = 0;
    int currentEnemySpd = 0;
    int currentEnemyPassiveCount = 0;
    bool currentEnemyHasCurse = false;
    // The last battle was won against an enemy that carried [诅咒] (set at its end, until the next
    // battle starts).
    bool lastEnemyHadCurse = false;
    bool lastBattleWin = false;
    bool lastBattleEscaped = false;
    float lastBattlePlayerEndHpRatio = 0;
    float lastBattleEnemyEndHpRatio = 0;
    float lastBattlePlayerVitRatio = 0;
    float lastBattlePlayerMnyRatio = 0;
    int lastBattlePlayerEndHp = 0;
    bool flagDealtHighDmg = false;
    bool flagSpeedHigher = false;
    bool flagEnemyStatsSuperior = false;
    bool flagEnemyPassiveMore = false;
    bool flagStartHpBelow40 = false;
    bool flagLowResourceWin = false;
    float totalDmgTaken = 0;

    // Applies one reported event; false for a name outside the vocabulary or a value of the
    // wrong kind (the event is then ignored).
    bool Apply(std::string_view eventType, const EventValue& value);
    // Zeroes every battle counter (battle start).
    void ResetBattle();
    // Moves the consecutive counters after a battle: a defeat zeroes all of them.
    void UpdateConsecutive(bool playerWin, bool escaped);

   private:
    int _lastDodgeConsecutive = 0;
    int _lastDodgeCritStreak = 0;
    int _totalDodges = 0;
    bool _isSpeedLower = false;
    std::set<std::string> _usedSkills;
  };

  PassiveManager() = default;

  // The registered manager, or null when none is (never created here).
  static PassiveManager* Instance();
  // Teardown (new game, load, exit to menu): destroys the registered manager's object and forgets it.
  static void DestroyInstance();
  // Raised after a passive was gained or levelled up, so that a passive list on screen can rebuild.
  static engine::Event<>& passivesChanged();

  // Owned passives in order of gain. The battle works on this very list; index it rather than
  // holding iterators, since a report during a battle can append to it.
  std::vector<PlayerPassiveData> PlayerPassives;

  // Records one event of the battle, then grants what has become due. Unknown names are ignored.
  void ReportEvent(std::string_view eventType, const EventValue& value = {});
  void OnBattleStart(const EnemyData* enemy, const playerattributes* player);
  // Stored just before a victory's OnBattleEnd.
  void SetBattleResultFlags(bool dealtHighDmg, bool speedHigher, bool enemySuperior, bool enemyMorePassives,
                            bool startHpBelow40, bool lowResourceWin, float totalDmg);
  void OnBattleEnd(const playerattributes* player, const EnemyData* enemy, bool playerWin, bool escaped);
  // The battle's enemy has been given [诅咒].
  void NoteEnemyCurse() { tracker.currentEnemyHasCurse = true; }
  // Victory reward; true when the passive gained a level.
  bool AddPassiveProficiency(int passiveID, int addValue);

  // The first table row with this id, or null.
  const PassiveConfigData* GetPassiveConfig(int passiveID) const;
  const std::vector<PassiveConfigData>& GetAllPassiveConfigs() const { return _allPassiveConfigs; }
  bool HasPassive(int passiveID) const;
  // The owned record of this id, or null.
  PlayerPassiveData* GetPlayerPassive(int passiveID);
  void AddPlayerPassive(int passiveID);
  // Grants, in table order, every passive the player lacks whose condition holds. The conditions
  // map is not read.
  void TryAutoObtainPassives(const std::unordered_map<std::string, float>& customConditions = {});
  bool CheckAcquisitionCondition(int passiveID);
  void LoadPassiveConfig();

  const AcquisitionTracker& Tracker() const { return tracker; }

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<PassiveManager> instance_;

  std::vector<PassiveConfigData> _allPassiveConfigs;
  AcquisitionTracker tracker;
};

}  // namespace game
