#include <algorithm>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/battle/BattleManager.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillManager.h"
#include "game/talent/TalentSystem.h"

// The ways out of a battle: victory, defeat, flight and the two short returns home.

namespace game {

namespace {

constexpr const char* kHomeScene = "SampleScene";
constexpr const char* kEndScene = "End screen";

void TellHome(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

// The killing lines of a lost battle: the battle log from the head of the last turn (whose turn it
// was) to its end, blank lines left out.
std::vector<std::string> KillingLines(const std::string& log) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    const bool turnHead = line.rfind("【", 0) == 0 && line.find("的回合】") != std::string::npos;
    if (turnHead || line.rfind("==========", 0) == 0) lines.clear();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

engine::Routine BattleManager::HandleBattleEnd() {
  EnemyData* enemy = currentEnemy.get();
  if (!player) co_return;
  bool playerDown = player->playerhp <= 0 || IsDeclaredDead(Combatant(player));
  // A death the log has declared stands, whatever reached the enemy's health since.
  bool enemyDown = enemy && (enemy->EnemyHp <= 0 || IsDeclaredDead(Combatant(enemy)));
  if (enemyDown) enemy->EnemyHp = 0;

  if (!playerDown && !enemyDown) {
    if (IsLeavingBattle()) {
      // An exit is already on its way (a mercy save inside a skill).
      RevertTempMaxHpBonus();
      RemoveAllStatuses(playerStatuses, "格挡反击姿态");
    } else {
      // Both sides stand again (a heal after the end mark): the battle goes on.
      isBattleEnd = false;
    }
    co_return;
  }

  CancelSpiderNest();
  CancelWebField(/*told=*/false);
  ResetFlowerBurial();
  if (isTrollTotemActive) {
    isTrollTotemActive = false;
    RemoveAllStatuses(playerStatuses, "巨魔图腾增益");
  }
  PassiveManager* passives = PassiveManager::Instance();

  if (playerDown) {
    if (CheckAndApplyMercy()) {
      leavingBattle_ = true;
      AddBattleInfo("慈悲被动生效，保留1点生命脱离战斗");
      TellHome("慈悲被动生效，保留1点生命脱离战斗");
      co_await engine::WaitForSeconds{1.0};
      engine::SceneManager::LoadScene(kHomeScene);
      RevertTempMaxHpBonus();
      co_return;
    }
    if (TrySplit()) {
      leavingBattle_ = true;
      co_return;
    }
    leavingBattle_ = true;
    UndoMimicryBonusSilently();
    DeclareDead(Combatant(player));
    AddBattleInfo("你被击败了...游戏结束");
    if (engine::Text* text = battleInfoText.get())
      running::EndInBattle(KillingLines(text->text()));
    else
      running::EndInBattle({"你被击败了...游戏结束"});
    if (passives) passives->OnBattleEnd(player, enemy, false, false);
    co_await engine::WaitForSeconds{2.0};
    if (enemy) TalentSystem::ClearLastTurnDamageForEnemy(enemy);
    engine::SceneManager::LoadScene(kEndScene);
  } else {
    leavingBattle_ = true;
    UndoMimicryBonusSilently();
    AddBattleInfo("战斗胜利！");
    int exp = engine::RoundToInt(0.1f * enemy->EnemyMaxHp);
    int skillPoints = std::max(1, engine::RoundToInt(0.01f * enemy->EnemyMaxHp));
    int proficiency = engine::RoundToInt(0.1f * enemy->EnemyMaxHp);
    if (TalentSystem::HasTalent(player, "搜刮")) {
      AddBattleInfo("搜刮天赋生效：经验、技能点、被动熟练度翻倍！");
      exp *= 2;
      skillPoints *= 2;
      proficiency *= 2;
    }
    player->ModifyExp(exp);
    if (SkillManager* skills = SkillManager::Existing()) skills->AddSkillPoints(skillPoints);
    usedLowResource = engine::SafeRatio(player->playermny, player->playermaxmny) > 0.9f &&
                      engine::SafeRatio(player->playervit, player->playermaxvit) > 0.9f;

    if (TalentSystem::HasDevouringVictory(player)) {
      player->playerlevel = engine::SatAdd(player->playerlevel, 1);
      AddBattleInfo("吞噬诅咒胜利：等级提升至 Lv." + std::to_string(player->playerlevel) + "！");
      TalentSystem::ClearDevouringVictory(player);
    } else if (player->playerlevel >= 2) {
      player->playerlevel -= 1;
      AddBattleInfo("非吞噬胜利：等级下降至 Lv." + std::to_string(player->playerlevel) + "（属性不变）");
    }
    TalentSystem::ClearDevouringCurseStacks();
    ApplyVictoryPassives(exp, skillPoints);

    if (passives) {
      // Proficiency can grant new passives into the same list, so walk the ids owned now.
      std::vector<int> owned;
      for (const PlayerPassiveData& passive : *playerPassives) owned.push_back(passive.PassiveID);
      for (int id : owned) passives->AddPassiveProficiency(id, proficiency);
      passives->SetBattleResultFlags(hasDealtHighDmg, playerSpeedHigher, enemyStatsAllAbove30Percent,
                                     enemyPassiveCountMore, startHpBelow40, usedLowResource, battleTotalDmgTaken);
      passives->OnBattleEnd(player, enemy, true, false);
    }
    TalentSystem::TriggerBattleEndTalents(player, this, enemy);
    if (player->CheckAndLevelUp()) AddBattleInfo("升级到 Lv." + std::to_string(player->playerlevel) + "！");
    if (running* run = running::Existing()) run->UpdateUI();
    // Back home the message log says how the battle ended and what the victory gave.
    std::string gains = std::to_string(exp) + " 点经验";
    if (SkillManager::Existing()) gains += "、" + std::to_string(skillPoints) + " 个技能点";
    if (passives && playerPassives && !playerPassives->empty() && proficiency > 0)
      gains += "、每个被动 " + std::to_string(proficiency) + " 点熟练度";
    TellHome("战斗胜利！击败了" + enemy->EnemyName + "，获得 " + gains + "。");

    co_await engine::WaitForSeconds{2.0};
    TalentSystem::ClearLastTurnDamageForEnemy(enemy);
    engine::SceneManager::LoadScene(kHomeScene);
  }

  // Closing steps: they run after the load was requested (it takes effect at the frame's end).
  RevertTempMaxHpBonus();
  RemoveAllStatuses(playerStatuses, "格挡反击姿态");
}

float BattleManager::CalculateEscapeRate() const {
  const EnemyData* enemy = currentEnemy.get();
  float rate = std::min(0.05f * currentRound, 0.25f) + baseEscapeRate;
  // A term whose start value was 0 counts nothing: there was nothing to wear down.
  if (enemy && enemyInitialHp > 0) rate += 0.2f * (1 - engine::SafeRatio(enemy->EnemyHp, enemyInitialHp));
  if (enemy && enemyInitialVit > 0) rate += 0.1f * (1 - engine::SafeRatio(enemy->EnemyVit, enemyInitialVit));
  return std::min(0.9f, rate);
}

engine::Routine BattleManager::TryEscape() {
  EnemyData* enemy = currentEnemy.get();
  isWaitingForAction = false;
  if (!player || !enemy) co_return;
  float rate = CalculateEscapeRate();
  AddBattleInfo("尝试逃离... 成功率：" + engine::FormatF1(rate * 100) + "%");
  co_await engine::WaitForSeconds{0.5};

  if (engine::Random::Value() < rate) {
    leavingBattle_ = true;
    ResetMimicryBonus();
    AddBattleInfo("逃离成功！");
    TellHome("逃离成功！你摆脱了" + enemy->EnemyName + "。");
    if (PassiveManager* passives = PassiveManager::Instance()) passives->OnBattleEnd(player, enemy, false, true);
    TalentSystem::ClearLastTurnDamageForEnemy(enemy);
    co_await engine::WaitForSeconds{0.5};
    engine::SceneManager::LoadScene(kHomeScene);
    RevertTempMaxHpBonus();
    co_return;
  }

  AddBattleInfo("逃离失败！受到敌人攻击！");
  // The blow of a failed flight is a hit like any other: every guard of the player meets it.
  const int blow =
      std::max(1, engine::SatSub(enemy->EnemyAtk, GetDefenseAfterStatus(player->playerdef, playerStatuses)));
  StrikePlayer(Combatant(enemy), blow, HitKind::Special,
               [this](int damage) {
                 if (damage > 0) AddBattleInfo("受到了 " + std::to_string(damage) + " 点伤害！");
               });
  // The attempt used the player's turn: it closes and the round goes on.
  if (player->playerhp <= 0) isBattleEnd = true;
}

engine::Routine BattleManager::DelayedLoadScene() {
  leavingBattle_ = true;
  co_await engine::WaitForSeconds{0.5};
  engine::SceneManager::LoadScene(kHomeScene);
  RevertTempMaxHpBonus();
}

engine::Routine BattleManager::EscapeAfterSplit() {
  leavingBattle_ = true;
  co_await engine::WaitForSeconds{0.5};
  engine::SceneManager::LoadScene(kHomeScene);
  RevertTempMaxHpBonus();
}

void BattleManager::RevertTempMaxHpBonus() {
  if (tempMaxHpBonus <= 0) return;
  if (player) {
    player->playermaxhp -= tempMaxHpBonus;
    player->playerhp = std::min(player->playerhp, player->playermaxhp);
    AddBattleInfo("临时生命加成已还原，最大生命恢复至 " + std::to_string(player->playermaxhp));
  }
  tempMaxHpBonus = 0;
}

}  // namespace game
