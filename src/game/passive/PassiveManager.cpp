/*
 * Counts what happens within and across battles and turns the counts into new passives. A report
 * goes through ReportEvent to the tracker's Apply and then to TryAutoObtainPassives, which walks
 * the table and asks CheckAcquisitionCondition about each passive not yet owned; OnBattleEnd
 * reaches the same grant step by way of UpdateConsecutive. A battle has to open with
 * OnBattleStart, which zeroes the battle counters, and the result flags have to be stored before
 * OnBattleEnd reads them. Levels are gained separately, through AddPassiveProficiency. Both kinds
 * of gain raise passivesChanged.
 */
#include "game/passive/PassiveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"

namespace game {

namespace {

constexpr int kMercyPassiveId = 50022;
constexpr int kCalamityPassiveId = 50028;

// The sum is formed in long long and then cut to the int range, so a growing total stops at
// INT_MAX instead of overflowing.
int SaturatingAdd(int a, long long b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

// (int)(fraction * 100): cut toward zero; NaN reads 0 and values past the int range saturate.
int PercentCut(float fraction) {
  float percent = fraction * 100.0f;
  if (std::isnan(percent)) return 0;
  if (percent >= 2147483647.0f) return INT_MAX;
  if (percent <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(percent);
}

}  // namespace

// ---- EventValue ----

bool PassiveManager::EventValue::AsInt(int& out) const {
  if (auto* i = std::get_if<int>(&value_)) {
    out = *i;
    return true;
  }
  if (auto* f = std::get_if<float>(&value_)) {
    // std::clamp would pass NaN through, and casting NaN to int is undefined.
    if (std::isnan(*f)) return false;
    // 2147483520 is the largest float below 2^31; the next one up would no longer fit an int.
    out = static_cast<int>(std::clamp(*f, -2147483648.0f, 2147483520.0f));
    return true;
  }
  return false;
}

bool PassiveManager::EventValue::AsFloat(float& out) const {
  if (auto* f = std::get_if<float>(&value_)) {
    out = *f;
    return true;
  }
  if (auto* i = std::get_if<int>(&value_)) {
    out = static_cast<float>(*i);
    return true;
  }
  return false;
}

bool PassiveManager::EventValue::AsBool(bool& out) const {
  if (auto* b = std::get_if<bool>(&value_)) {
    out = *b;
    return true;
  }
  return false;
}

// ---- AcquisitionTracker ----

bool PassiveManager::AcquisitionTracker::Apply(std::string_view eventType, const EventValue& value) {
  int count = 0;
  float fraction = 0;
  bool flag = false;

  if (eventType == "UseSkill") {
    const std::string* name = value.AsString();
    if (!name) return false;
    // The set drops repeats, so using A, B and A again counts 2 different skills.
    _usedSkills.insert(*name);
    battleUniqueSkillCount = static_cast<int>(_usedSkills.size());
  } else if (eventType == "Crit") {
    ++_lastDodgeCritStreak;
    // Crits and dodges share one streak that a Hit ends, while the public counter keeps the best
    // run: Dodge, Crit, Hit, Crit moves the streak through 1, 2, 0, 1 and leaves the counter at 2.
    battleConsecutiveDodgeAndCrit = std::max(battleConsecutiveDodgeAndCrit, _lastDodgeCritStreak);
  } else if (eventType == "Hit") {
    _lastDodgeCritStreak = 0;
  } else if (eventType == "Dodge") {
    ++_totalDodges;
    battleDodgeCount = _totalDodges;
    // Dodges extend this run only while the last SetSpeedLower was true; a dodge at any other time
    // sets it to 0, and the best run survives in the battle counter.
    _lastDodgeConsecutive = _isSpeedLower ? _lastDodgeConsecutive + 1 : 0;
    battleSpeedLowerAndConsecutiveDodges = std::max(battleSpeedLowerAndConsecutiveDodges, _lastDodgeConsecutive);
    ++_lastDodgeCritStreak;
    battleConsecutiveDodgeAndCrit = std::max(battleConsecutiveDodgeAndCrit, _lastDodgeCritStreak);
  } else if (eventType == "SetSpeedLower") {
    if (!value.AsBool(flag)) return false;
    _isSpeedLower = flag;
    if (!flag) _lastDodgeConsecutive = 0;
  } else if (eventType == "LongBattleHighHp") {
    if (!value.AsBool(flag)) return false;
    battleLongOver30TurnsAndBothHighHp = flag;
  } else if (eventType == "HighDmg") {
    flagDealtHighDmg = true;
  } else if (eventType == "PoisonDmg" || eventType == "BurnDmg" || eventType == "Heal") {
    if (!value.AsFloat(fraction)) return false;
    // Each report is cut by itself before it is added: two reports of 0.125 add 12 + 12 = 24, not
    // 25.
    int percent = PercentCut(fraction);
    if (eventType == "PoisonDmg")
      battlePoisonDmgPercent = SaturatingAdd(battlePoisonDmgPercent, percent);
    else if (eventType == "BurnDmg")
      battleBurnDmgPercent = SaturatingAdd(battleBurnDmgPercent, percent);
    else
      battleTotalHealPercent = SaturatingAdd(battleTotalHealPercent, percent);
  } else {
    // The events that carry a count.
    int* setTo = nullptr;
    int* maxOf = nullptr;
    int* addTo = nullptr;
    if (eventType == "ParalyzeUnable")
      setTo = &battleParalyzeUnableConsecutive;
    else if (eventType == "LowMnyTurn")
      setTo = &battleLowMnyConsecutiveTurns;
    else if (eventType == "FreezeTurn")
      setTo = &battleFreezeConsecutiveTurns;
    else if (eventType == "LowHpTurn")
      setTo = &battleLowHpConsecutiveTurns;
    else if (eventType == "EnemyUnable")
      setTo = &battleEnemyUnableActConsecutive;
    else if (eventType == "StatusUpdate")
      maxOf = &battleMaxStatusCount;
    else if (eventType == "BothStatusCount")
      maxOf = &battleSameStatusCount;
    else if (eventType == "ClearDebuff")
      addTo = &battleClearedDebuffStacks;
    else if (eventType == "ConsumeVit")
      addTo = &totalVitConsumed;
    else if (eventType == "ConsumeMny")
      addTo = &totalMnyConsumed;
    else
      return false;
    // An unknown name has already returned, so one of the three pointers is set. Reports of 4 and
    // then 2 leave LowHpTurn's counter at 2, StatusUpdate's at 4 and ClearDebuff's at 6, each
    // starting from 0.
    if (!value.AsInt(count)) return false;
    if (setTo) *setTo = count;
    if (maxOf) *maxOf = std::max(*maxOf, count);
    if (addTo) *addTo = SaturatingAdd(*addTo, count);
  }
  return true;
}

void PassiveManager::AcquisitionTracker::ResetBattle() {
  battlePoisonDmgPercent = 0;
  battleBurnDmgPercent = 0;
  battleFreezeConsecutiveTurns = 0;
  battleParalyzeUnableConsecutive = 0;
  battleSpeedLowerAndConsecutiveDodges = 0;
  battleLowMnyConsecutiveTurns = 0;
  battleMaxStatusCount = 0;
  battleTotalHealPercent = 0;
  battleEnemyUnableActConsecutive = 0;
  battleClearedDebuffStacks = 0;
  battleUniqueSkillCount = 0;
  battleLowHpConsecutiveTurns = 0;
  battleConsecutiveDodgeAndCrit = 0;
  battleDodgeCount = 0;
  battleSameStatusCount = 0;
  battleLongOver30TurnsAndBothHighHp = false;
  // The running state behind the counters has to go too: a kept _totalDodges of 7 would make the
  // first dodge of the next battle count as 8.
  _usedSkills.clear();
  _lastDodgeConsecutive = 0;
  _lastDodgeCritStreak = 0;
  _totalDodges = 0;
  _isSpeedLower = false;
}

void PassiveManager::AcquisitionTracker::UpdateConsecutive(bool playerWin, bool escaped) {
  // Counters and tests are matched by position, so an entry added to or moved in one array needs
  // the same change in the other.
  int* counters[] = {&consecutiveLowDmgBattles,           &consecutiveLowHpEndBattles,
                     &consecutiveLowHpStartAndWin,        &consecutiveOneHpEndBattles,
                     &consecutiveSpeedHigherBattles,      &consecutiveHighDmgBattles,
                     &consecutiveLowResourceWin,          &consecutiveKillSuperiorEnemies,
                     &consecutiveKillMorePassivesEnemies, &consecutiveBattlesWithLowHpTurns};
  if (!playerWin && !escaped) {
    for (int* counter : counters) *counter = 0;
    return;
  }
  // An escape reaches this point as well, so only the tests that include playerWin demand a
  // victory.
  bool tests[] = {totalDmgTaken < 10,
                  lastBattlePlayerEndHpRatio < 0.1f,
                  playerWin && flagStartHpBelow40,
                  lastBattlePlayerEndHp <= 1,
                  flagSpeedHigher,
                  flagDealtHighDmg,
                  playerWin && flagLowResourceWin,
                  playerWin && flagEnemyStatsSuperior,
                  playerWin && flagEnemyPassiveMore,
                  battleLowHpConsecutiveTurns >= 3};
  // A counter at 2 goes to 3 when its test holds and back to 0 when it does not; one battle that
  // misses the test ends the run.
  for (size_t i = 0; i < std::size(counters); ++i) *counters[i] = tests[i] ? SaturatingAdd(*counters[i], 1) : 0;
}

// ---- PassiveManager ----

PassiveManager* PassiveManager::Instance() { return instance_.get(); }

void PassiveManager::DestroyInstance() {
  if (PassiveManager* current = instance_.get()) engine::Destroy(current->gameObject());
  // Dropped at once, so Instance gives null from here on and the next manager's Awake can register
  // itself.
  instance_.reset();
}

engine::Event<>& PassiveManager::passivesChanged() {
  // A static of the function rather than a member, so listeners can subscribe before a manager
  // exists and stay subscribed when one is destroyed.
  static engine::Event<> event;
  return event;
}

void PassiveManager::Awake() {
  PassiveManager* current = instance_.get();
  if (current && current != this) {
    // A second manager removes itself and leaves before it can take over the reference; the first
    // one keeps its passives and counters.
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  LoadPassiveConfig();
}

void PassiveManager::LoadPassiveConfig() {
  auto text = engine::Resources::LoadText("Passivetable");
  if (!text) {
    engine::Log::Error("Passivetable.json 不存在！");
    // Clears rows from an earlier load too; with an empty table no passive can be granted.
    _allPassiveConfigs.clear();
    return;
  }
  auto rows = PassiveConfigData::ParseTable(*text);
  if (!rows) {
    engine::Log::Error("Passivetable.json 解析失败，被动配置为空");
    _allPassiveConfigs.clear();
    return;
  }
  _allPassiveConfigs = std::move(*rows);
  engine::Log::Info("加载 " + std::to_string(_allPassiveConfigs.size()) + " 个被动配置");
}

void PassiveManager::ReportEvent(std::string_view eventType, const EventValue& value) {
  // The result is not looked at, so the grant check runs even after an ignored report.
  tracker.Apply(eventType, value);
  TryAutoObtainPassives();
}

void PassiveManager::OnBattleStart(const EnemyData* enemy, const playerattributes* /*player*/) {
  tracker.ResetBattle();
  tracker.currentEnemyAtk = enemy ? enemy->EnemyAtk : 0;
  tracker.currentEnemyDef = enemy ? enemy->EnemyDef : 0;
  tracker.currentEnemySpd = enemy ? enemy->EnemySpd : 0;
  tracker.currentEnemyPassiveCount = 0;
  // Cleared here, so NoteEnemyCurse has to be called after the battle start to have an effect.
  tracker.currentEnemyHasCurse = false;
  tracker.lastEnemyHadCurse = false;
  // The ownership test comes first, so no random number is drawn once the passive is owned.
  if (!HasPassive(kCalamityPassiveId) && engine::Random::Value() < 0.01f) {
    AddPlayerPassive(kCalamityPassiveId);
    engine::Log::Info("灾厄被动获得（1%概率）");
  }
}

void PassiveManager::SetBattleResultFlags(bool dealtHighDmg, bool speedHigher, bool enemySuperior,
                                          bool enemyMorePassives, bool startHpBelow40, bool lowResourceWin,
                                          float totalDmg) {
  tracker.flagDealtHighDmg = dealtHighDmg;
  tracker.flagSpeedHigher = speedHigher;
  tracker.flagEnemyStatsSuperior = enemySuperior;
  tracker.flagEnemyPassiveMore = enemyMorePassives;
  tracker.flagStartHpBelow40 = startHpBelow40;
  tracker.flagLowResourceWin = lowResourceWin;
  tracker.totalDmgTaken = totalDmg;
}

void PassiveManager::OnBattleEnd(const playerattributes* player, const EnemyData* enemy, bool playerWin, bool escaped) {
  tracker.lastBattleWin = playerWin;
  tracker.lastBattleEscaped = escaped;
  if (player) {
    tracker.lastBattlePlayerEndHpRatio = engine::SafeRatio(player->playerhp, player->playermaxhp);
    tracker.lastBattlePlayerVitRatio = engine::SafeRatio(player->playervit, player->playermaxvit);
    tracker.lastBattlePlayerMnyRatio = engine::SafeRatio(player->playermny, player->playermaxmny);
    tracker.lastBattlePlayerEndHp = player->playerhp;
  } else {
    engine::Log::Warning("战斗结束时没有玩家数据");
    tracker.lastBattlePlayerEndHpRatio = 0;
    tracker.lastBattlePlayerVitRatio = 0;
    tracker.lastBattlePlayerMnyRatio = 0;
    tracker.lastBattlePlayerEndHp = 0;
  }
  tracker.lastBattleEnemyEndHpRatio = enemy ? engine::SafeRatio(enemy->EnemyHp, enemy->EnemyMaxHp) : 1.0f;
  // Without a win this is false even if the enemy was cursed.
  tracker.lastEnemyHadCurse = playerWin && tracker.currentEnemyHasCurse;
  // Runs after the end values are stored, since its tests read them, and before the grant check,
  // which reads its counters.
  tracker.UpdateConsecutive(playerWin, escaped);
  TryAutoObtainPassives();
}

bool PassiveManager::AddPassiveProficiency(int passiveID, int addValue) {
  PlayerPassiveData* owned = GetPlayerPassive(passiveID);
  const PassiveConfigData* row = GetPassiveConfig(passiveID);
  if (!owned || !row) return false;
  if (!owned->AddProficiency(addValue, *row)) return false;
  if (passiveID == kMercyPassiveId) {
    // At CurrentLevel 3 and LevelMax 5 the index is min(2, 4) = 2. A LevelMax of 0 gives -1, for
    // which EntryAt returns the fallback 0.
    int index = std::min(owned->CurrentLevel - 1, row->LevelMax - 1);
    owned->MercyRemaining = PassiveConfigData::EntryAt(row->NumberPassiveEffects, index, 0);
    owned->CurrentEffect = "战斗中生命耗尽后会脱离战斗保留1点生命、0点体力、0点精神力、0点饥饿值(剩余" +
                           std::to_string(owned->MercyRemaining) + "次)";
  }
  engine::Log::Info("被动" + owned->PassiveName + "升级至Lv." + std::to_string(owned->CurrentLevel));
  // Comes after the last use of owned, since a listener that adds a passive could move the list
  // and leave the pointer dangling.
  passivesChanged().Invoke();
  return true;
}

const PassiveConfigData* PassiveManager::GetPassiveConfig(int passiveID) const {
  for (const PassiveConfigData& row : _allPassiveConfigs)
    if (row.ID == passiveID) return &row;
  return nullptr;
}

bool PassiveManager::HasPassive(int passiveID) const {
  return std::any_of(PlayerPassives.begin(), PlayerPassives.end(),
                     [passiveID](const PlayerPassiveData& p) { return p.PassiveID == passiveID; });
}

// The pointer leads into PlayerPassives, so adding a passive can invalidate it; look it up again
// afterwards.
PlayerPassiveData* PassiveManager::GetPlayerPassive(int passiveID) {
  for (PlayerPassiveData& p : PlayerPassives)
    if (p.PassiveID == passiveID) return &p;
  return nullptr;
}

void PassiveManager::AddPlayerPassive(int passiveID) {
  if (HasPassive(passiveID)) {
    engine::Log::Warning("已拥有被动ID " + std::to_string(passiveID));
    return;
  }
  const PassiveConfigData* row = GetPassiveConfig(passiveID);
  if (!row) {
    engine::Log::Error("ID " + std::to_string(passiveID) + " 的被动配置不存在");
    return;
  }
  PlayerPassiveData passive;
  passive.PassiveID = passiveID;
  passive.PassiveName = row->PassiveName;
  passive.CurrentLevel = 1;
  passive.CurrentProficiency = 0;
  passive.MaxProficiency = PassiveConfigData::EntryAt(row->ProficiencyMax, 0, 0);
  passive.CurrentEffect = PlayerPassiveData::CalculateEffectText(row, 1);
  passive.MercyRemaining = -1;
  std::string name = passive.PassiveName;
  PlayerPassives.push_back(std::move(passive));
  engine::Log::Info("获得被动：" + name);
  passivesChanged().Invoke();
}

void PassiveManager::TryAutoObtainPassives(const std::unordered_map<std::string, float>& /*customConditions*/) {
  // By index: a grant may notify a listener, but the table itself never changes here.
  for (size_t i = 0; i < _allPassiveConfigs.size(); ++i) {
    int id = _allPassiveConfigs[i].ID;
    // In this order an owned passive costs no roll and no warning, and once a passive is granted,
    // a second row with the same id is passed over.
    if (!HasPassive(id) && CheckAcquisitionCondition(id)) AddPlayerPassive(id);
  }
}

bool PassiveManager::CheckAcquisitionCondition(int passiveID) {
  const AcquisitionTracker& t = tracker;
  switch (passiveID) {
    case 50001:
      // A run total: battles that use 100, 100 and 50 reach 250 together.
      return t.totalMnyConsumed >= 250;
    case 50002:
      return t.battlePoisonDmgPercent >= 50;
    case 50003:
      return t.battleBurnDmgPercent >= 50;
    case 50004:
      return t.battleFreezeConsecutiveTurns >= 10;
    case 50005:
      return t.battleParalyzeUnableConsecutive >= 5;
    case 50006:
      // The best run counts, so a later break in the streak does not undo it within the battle.
      return t.battleSpeedLowerAndConsecutiveDodges >= 5;
    case 50007:
      return t.consecutiveLowDmgBattles >= 3;
    case 50008:
      // The roll is drawn anew at each check while the counter stands at 5 or more, so two checks
      // succeed with 1 - 0.7 * 0.7 = 51%.
      return t.battleLowMnyConsecutiveTurns >= 5 && engine::Random::Value() < 0.3f;
    case 50009:
      return t.consecutiveKillSuperiorEnemies >= 3;
    case 50010:
      return t.consecutiveKillMorePassivesEnemies >= 3;
    case 50011:
      return t.consecutiveLowHpEndBattles >= 3;
    case 50012:
      return t.battleLongOver30TurnsAndBothHighHp;
    case 50013:
      return t.battleMaxStatusCount >= 10;
    case 50014:
      return t.battleTotalHealPercent >= 250;
    case 50015:
      return t.battleEnemyUnableActConsecutive >= 3;
    case 50016:
      return t.battleClearedDebuffStacks >= 20;
    case 50017:
      return t.battleUniqueSkillCount >= 5;
    case 50018:
      return t.consecutiveBattlesWithLowHpTurns >= 3;
    case 50019:
      return t.consecutiveLowHpStartAndWin >= 3;
    case 50020:
      return t.battleLowHpConsecutiveTurns >= 5;
    case 50021:
      return t.consecutiveLowResourceWin >= 3;
    case 50022:
      return t.consecutiveOneHpEndBattles >= 3;
    case 50023:
      return t.totalVitConsumed >= 250;
    case 50024:
      return t.consecutiveSpeedHigherBattles >= 5;
    case 50025:
      return t.battleConsecutiveDodgeAndCrit >= 3;
    case 50026:
      return t.consecutiveHighDmgBattles >= 3;
    case 50027:
      return t.battleSameStatusCount >= 5;
    case 50028:
      return false;  // only the 1% roll at battle start
    case 50029:
      // Can succeed at any check from the won battle's end until the next battle start clears the
      // flag.
      return t.lastEnemyHadCurse && engine::Random::Value() < 0.1f;
    case 50030:
      return t.battleDodgeCount >= 5;
    // A table row whose id has no case here is never granted by this path.
    default:
      return false;
  }
}

}  // namespace game
