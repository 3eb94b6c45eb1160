#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/talent/TalentSystem.h"

// The round loop, the player's turn and the player's chosen action.

namespace game {

namespace {

void Report(std::string_view eventType, const PassiveManager::EventValue& value = {}) {
  if (PassiveManager* passives = PassiveManager::Instance()) passives->ReportEvent(eventType, value);
}

// A 飘影 on the player as it stood when an action began. A 飘影 put on again during the action
// merges into the same status and gains a stack: that one is new and stays.
// The snapshot holds the status, so its address cannot pass to a new one meanwhile.
struct ShadowSnapshot {
  std::shared_ptr<const Status> status;
  int stacks;
};

std::vector<ShadowSnapshot> ShadowsOf(const BattleManager::StatusList& list) {
  std::vector<ShadowSnapshot> shadows;
  for (const auto& s : list)
    if (s && s->StatusName == "飘影") shadows.push_back({s, s->Stacks});
  return shadows;
}

bool StoodThrough(const std::shared_ptr<Status>& s, const std::vector<ShadowSnapshot>& before) {
  if (!s || s->StatusName != "飘影") return false;
  return std::any_of(before.begin(), before.end(),
                     [&](const ShadowSnapshot& old) { return old.status == s && s->Stacks <= old.stacks; });
}

// Takes off the first 飘影 that stood before the action and was not renewed by it; true when one
// ended.
bool RemoveEndedShadow(BattleManager::StatusList& list, const std::vector<ShadowSnapshot>& before) {
  auto ended = std::find_if(list.begin(), list.end(), [&](const auto& s) { return StoodThrough(s, before); });
  if (ended == list.end()) return false;
  list.erase(ended);
  return true;
}

// The talents whose grant is named by the round's number.
constexpr const char* kRoundGrants[] = {"形异缥缈", "逆流", "形态切换", "混沌杀气"};

}  // namespace

engine::Routine BattleManager::BattleRound() {
  EnemyData* enemy = currentEnemy.get();
  if (!enemy || !player) co_return;

  // Each check hands over to the battle-end routine. When that routine finds both sides still
  // standing (a side was healed after the end mark) it clears the mark and the round goes on
  // from where it was; otherwise the loop stops.
  while (true) {
    // Round start. The clock keeps draining during a battle, so health can reach 0 between turns.
    MarkEndIfPlayerFell();
    if (isBattleEnd) {
      co_await HandleBattleEnd();
      if (BattleOver()) co_return;
    }
    if (IsLeavingBattle()) co_return;
    ++currentRound;
    warChargeTriggeredThisTurn.clear();
    if (engine::Text* text = roundNumberText.get()) text->SetText("回合：" + std::to_string(currentRound));
    AddBattleInfo("========== 第" + std::to_string(currentRound) + "回合 ==========");

    // The round-start steps in their order; a side that falls to one of them ends the round
    // start there: no later tick, field, item or passive acts on either side.
    const std::function<void()> roundStart[] = {
        [&] {
          if (!BattleTalentHooks::IsMoonlightFieldActive(this)) return;
          int remaining = BattleTalentHooks::GetMoonlightRemaining(this);
          if (remaining < 1) {
            TalentSystem::ClearMoonlightField(this);
          } else {
            auto grace = std::make_shared<Status>(
                Status::Bonus("月光恩赐", StatusType::Buff, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0.5f, 0.5f));
            AddStatusToTarget(player, grace);
            BattleTalentHooks::SetMoonlightRemaining(this, remaining - 1);
          }
        },
        [&] { TalentSystem::CheckSeveredRegeneration(enemy, this); },
        [&] { ProcessCurrentField(); },
        [&] { ProcessSpiderNest(); },
        [&] {
          if (TalentSystem::HasTalent(player, "逆鳞再生")) BattleTalentHooks::UpdateScaleArmorCooldown(player, this);
        },
        [&] {
          if (TalentSystem::HasTalent(player, "枯叶风暴")) TalentSystem::TriggerTalent(player, enemy, this, "枯叶风暴");
        },
        [&] {
          if (isTrollTotemActive) ProcessTrollTotem();
        },
        [&] {
          if (isWebFieldActive) ProcessWebField();
        },
        [&] {
          if (isRainFieldActive) ProcessRainField();
        },
        [&] { IncreaseFlowerBurialStacks(); },
        [&] { ProcessStatusesAtStart(); },
        [&] {
          // Grants named by the round ("单数回合…双数回合…") come at its start, after its countdowns,
          // once, for whichever side holds them: the round's bonus holds through both of its
          // turns, and a speed it gives counts in the order set below.
          for (const char* name : kRoundGrants) {
            TalentSystem::TriggerTalent(player, enemy, this, name);
            TalentSystem::TriggerTalent(enemy, player, this, name);
          }
        },
        [&] { ApplyEnemyPassivesOnTurnStart(); },
        [&] { ApplyTurnStartPassives(); },
    };
    for (const std::function<void()>& step : roundStart) {
      if (isBattleEnd || IsLeavingBattle()) break;
      step();
      MarkEndIfPlayerFell();
    }
    TalentSystem::CleanupPerTurn(enemy, playerStatuses, enemyStatuses);
    DebugPrintPlayerStats();

    if (isBattleEnd) {
      co_await HandleBattleEnd();
      if (BattleOver()) co_return;
    }

    // Turn order: the enemy goes first only when strictly faster.
    int a = GetSpeedAfterStatus(player->playerspd, playerStatuses);
    int b = GetSpeedAfterStatus(enemy->EnemySpd, enemyStatuses);
    if (CheckIsNight() && TalentSystem::IsFirstRound(this)) {
      if (TalentSystem::HasTalent(player, "潜伏") || TalentSystem::HasTalent(player, "潜行")) a = INT_MAX;
      if (TalentSystem::HasTalent(enemy, "潜伏") || TalentSystem::HasTalent(enemy, "潜行")) b = INT_MAX;
    }
    playerSpeedHigher = a > b;
    Report("SetSpeedLower", a < b);
    bool playerFirst = !(a < b);

    if (playerFirst)
      co_await PlayerTurnOfRound();
    else
      co_await EnemyTurnOfRound();
    if (IsLeavingBattle()) co_return;
    if (isBattleEnd) {
      co_await HandleBattleEnd();
      if (BattleOver()) co_return;
    }
    if (playerFirst)
      co_await EnemyTurnOfRound();
    else
      co_await PlayerTurnOfRound();
    if (IsLeavingBattle()) co_return;
    if (isBattleEnd) {
      co_await HandleBattleEnd();
      if (BattleOver()) co_return;
    }

    // Round end.
    if (!firstRoundExecuted) {
      TalentSystem::ClearFirstRound(this);
      firstRoundExecuted = true;
    }
    ProcessStatusesAtEnd();
    TalentSystem::UpdateAbsoluteDefenseCooldown(player);
    UpdateShadowArmamentAtEnd();

    if (TalentSystem::HasTalent(player, "叶低语")) {
      if (!leafWhisperAttackedThisTurn.contains(enemy)) {
        int d = std::max(
            1, engine::RoundToInt(player->playeratk * 0.8f) - GetDefenseAfterStatus(enemy->EnemyDef, enemyStatuses));
        StrikeEnemy(Combatant(player), d, HitKind::Extra, [this](int dealt) {
          if (dealt > 0) AddBattleInfo("叶低语：敌人本回合未攻击，受到" + std::to_string(dealt) + "点伤害");
        });
      }
      leafWhisperAttackedThisTurn.erase(enemy);
    }
    if (currentRound >= 31 && player->playerhp > 0.9f * player->playermaxhp &&
        enemy->EnemyHp > 0.9f * enemy->EnemyMaxHp)
      Report("LongBattleHighHp", true);
    TalentSystem::ResetLeafStormProcessed(this);

    co_await engine::WaitForSeconds{0.5};
  }
}

bool BattleManager::MarkEndIfPlayerFell() { return SettlePlayerFall(false); }

engine::Routine BattleManager::EnemyTurnOfRound() {
  const std::vector<ShadowSnapshot> shadowsBefore = ShadowsOf(playerStatuses);
  const std::vector<ShadowSnapshot> ownShadowsBefore = ShadowsOf(enemyStatuses);
  enemyAttackedThisTurn_ = false;
  co_await EnemyTurn();
  if (AnySideDown()) co_return;
  if (std::erase_if(playerStatuses, [&](const auto& s) { return StoodThrough(s, shadowsBefore); }) > 0) {
    AddBattleInfo("飘影状态已持续一回合，随之消失。");
  }
  // An enemy that struck gives up the 飘影 it stood in, as the player does.
  if (enemyAttackedThisTurn_ &&
      std::erase_if(enemyStatuses, [&](const auto& s) { return StoodThrough(s, ownShadowsBefore); }) > 0) {
    AddBattleInfo("敌人攻击后，飘影状态消失。");
  }
  enemyAttackedThisTurn_ = false;
}

engine::Routine BattleManager::PlayerTurnOfRound() {
  const std::vector<ShadowSnapshot> enemyShadowsBefore = ShadowsOf(enemyStatuses);
  co_await PlayerTurn();
  if (AnySideDown()) co_return;
  if (std::erase_if(enemyStatuses, [&](const auto& s) { return StoodThrough(s, enemyShadowsBefore); }) > 0) {
    AddBattleInfo("敌人的飘影状态随你的回合结束而消失。");
  }
}

engine::Routine BattleManager::PlayerTurn() {
  EnemyData* enemy = currentEnemy.get();
  TalentSystem::TriggerTurnStartTalents(player, this);
  // A side felled by a talent of the turn start ends the fight before the turn is offered.
  MarkEndIfPlayerFell();
  if (isBattleEnd || IsLeavingBattle()) co_return;

  if (player->HasTalentId(40265) && !player->isSlimeGod && enemy && enemy->Enemyrace == "史莱姆") {
    AddBattleInfo("你遇到了同族史莱姆，触发【一族同源】！");
    BattleTalentHooks::PerformSlimeFusion(player, enemy, this);
    co_return;
  }

  hasUsedPotionThisTurn = false;
  NotifyPotionPanelTurnStart();
  isPlayerTurn = true;

  if (CheckUnableAct(playerStatuses)) {
    AddBattleInfo("你被状态影响，无法行动！");
    // A stun takes one turn, the one it has just taken.
    RemoveAllStatuses(playerStatuses, "眩晕");
    if (HasStatus(playerStatuses, "麻痹")) {
      ++currentParalyzeUnableCount;
      Report("ParalyzeUnable", currentParalyzeUnableCount);
    } else {
      currentParalyzeUnableCount = 0;
    }
    isPlayerTurn = false;
    co_await engine::WaitForSeconds{0.5};
    co_return;
  }

  currentParalyzeUnableCount = 0;

  // 混乱 turns the player's blow on the player, as it does an enemy's: the turn is lost.
  if (std::shared_ptr<Status> confusion = FindStatus(playerStatuses, "混乱")) {
    if (engine::Random::Value() < confusion->ProbabilityUnableAct) {
      // The player's own blow, as the enemy's confused blow is its own: no guard stands between.
      const int s = TickPlayer(std::max(1, engine::SatSub(player->playeratk, player->playerdef)), TickKind::Cost);
      // A blow 不灭 or 无形 took whole was told by them: the line claims no damage then.
      AddBattleInfo(s > 0 ? "你陷入混乱，攻击了自己，造成 " + std::to_string(s) + " 点伤害！" : "你陷入混乱，攻击了自己！");
      isPlayerTurn = false;
      MarkEndIfPlayerFell();
      co_await engine::WaitForSeconds{0.5};
      co_return;
    }
  }

  isWaitingForAction = true;
  AddBattleInfo("【你的回合】请选择行动");
  co_await engine::WaitUntil{
      [this] { return !isWaitingForAction || isBattleEnd || IsLeavingBattle() || (player && player->playerhp <= 0); }};

  // The chosen action or the escape attempt finishes inside the turn, so the enemy never acts
  // while an attempt is still being decided.
  if (IsRunning(actionRoutine_)) co_await actionRoutine_;
  if (IsRunning(escapeRoutine_)) co_await escapeRoutine_;
  isWaitingForAction = false;
  isPlayerTurn = false;
  MarkEndIfPlayerFell();
  co_await engine::WaitForSeconds{0.3};
}

engine::Routine BattleManager::ExecutePlayerAction(std::shared_ptr<SkillData> skill) {
  isWaitingForAction = false;
  EnemyData* enemy = currentEnemy.get();
  if (!skill || !player || !enemy) co_return;
  // The 飘影 the player stood in before acting: an attack ends it, a new one lasts until the
  // player next attacks or is hit, or an enemy turn has passed.
  const std::vector<ShadowSnapshot> shadowsBefore = ShadowsOf(playerStatuses);
  AddBattleInfo("你使用了【" + skill->SkillName + "】！");

  SkillEffectFactory& effects = SkillEffectFactory::Instance();
  if (!effects.IsSkillAvailable(*skill, player)) {
    AddBattleInfo("无法使用该技能！");
    isWaitingForAction = true;
    co_return;
  }

  int i = skill->LevelIndex();
  int vitCost = SkillData::GetArrayValue(skill->ConsumeVit, i, 0);
  int mnyCost = SkillData::GetArrayValue(skill->ConsumeMny, i, 0);
  if (playerConsumeMultiplier > 1) {
    vitCost = engine::RoundToInt(playerConsumeMultiplier * vitCost);
    mnyCost = engine::RoundToInt(playerConsumeMultiplier * mnyCost);
  }
  if (HasStatus(playerStatuses, "不灭")) {
    AddBattleInfo("不灭状态：技能无消耗！");
    vitCost = mnyCost = 0;
  }
  PassiveManager* passives = PassiveManager::Instance();
  bool temperate = false;
  const PlayerPassiveData* temperance = nullptr;
  for (const PlayerPassiveData& owned : *playerPassives)
    if (owned.PassiveID == 50021) temperance = &owned;
  if (temperance && passives) {
    if (const PassiveConfigData* config = passives->GetPassiveConfig(50021)) {
      int index = std::clamp(temperance->CurrentLevel - 1, 0, std::max(config->LevelMax, 1) - 1);
      float limit = index < static_cast<int>(config->PassiveEffectLimitation.size())
                        ? config->PassiveEffectLimitation[index]
                        : 0.0f;
      if (limit > engine::SafeRatio(player->playervit, player->playermaxvit) &&
          limit > engine::SafeRatio(player->playermny, player->playermaxmny)) {
        AddBattleInfo("节制发动：本次技能无消耗，伤害降低25%");
        vitCost = mnyCost = 0;
        temperate = true;
      }
    }
  }
  if (player->playervit < vitCost) {
    AddBattleInfo("体力不足！需要" + std::to_string(vitCost) + "点体力");
    isWaitingForAction = true;
    co_return;
  }
  if (player->playermny < mnyCost) {
    AddBattleInfo("精神力不足！需要" + std::to_string(mnyCost) + "点精神力");
    isWaitingForAction = true;
    co_return;
  }

  player->ConsumeVit(vitCost);
  player->ConsumeMny(mnyCost);
  Report("ConsumeVit", vitCost);
  Report("ConsumeMny", mnyCost);
  Report("UseSkill", skill->SkillName);

  if (skill->SkillName != "格挡反击" && RemoveAllStatuses(playerStatuses, "格挡反击姿态") > 0) {
    AddBattleInfo("使用其他技能，格挡反击姿态消失。");
  }

  // 节制 lowers what this skill's own blows deal.
  playerSkillDamageFactor_ = temperate ? 0.75f : 1.0f;
  co_await effects.ExecuteEffect(*skill, player, enemy, this);
  playerSkillDamageFactor_ = 1.0f;

  ApplyOnHitEffects(player, enemy, 0);
  if (isRainFieldActive && enemy->EnemyHp > 0) ApplyRainFieldDebuff(enemy);
  if (enemy->EnemyHp <= 0) isBattleEnd = true;
  if (SkillEffectFactory::IsStrike(*skill) && RemoveEndedShadow(playerStatuses, shadowsBefore))
    AddBattleInfo("飘影状态因发起攻击而消失。");
}

}  // namespace game
