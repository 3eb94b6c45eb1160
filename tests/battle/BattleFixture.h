#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "support/StateFixture.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyData.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/ISkillEffect.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/SkillManager.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentSystem.h"
#include "scenes/Scenes.h"

namespace battletest {

// A skill effect with a fixed outcome, so that a test decides what a skill does: it takes
// `damage` off the target enemy (or `selfDamage` off the caster player) and raises the death
// check, then waits one frame as the real effects do.
class FixedStrike : public game::ISkillEffect {
 public:
  int damage = 0;
  int selfDamage = 0;
  int heal = 0;
  engine::Routine Execute(game::SkillData, game::Combatant caster, game::Combatant target,
                          game::BattleManager* battleManager) override {
    if (target.enemy && damage > 0) {
      target.enemy->EnemyHp = std::max(0, target.enemy->EnemyHp - damage);
      battleManager->AddBattleInfo("造成了 " + std::to_string(damage) + " 点伤害！");
      battleManager->HandleEnemyDeath();
    }
    if (caster.player && selfDamage > 0) caster.player->playerhp = std::max(0, caster.player->playerhp - selfDamage);
    if (caster.player && heal > 0) caster.player->playerhp += heal;
    co_await engine::NextFrame{};
  }
  std::string GetDescription(const game::SkillData&) override { return "测试"; }
  bool IsAvailable(const game::SkillData&, game::Combatant) override { return true; }
};

// A battle on the real "Battle Page" with a known player and a hand-made enemy. The player is
// faster than the enemy unless a test says otherwise; nobody holds talents or passives.
class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    scenes::RegisterAll();
    engine::Random::Seed(11);
    game::TalentSystem::ResetAll();
    player = game::running::Instance()->player.get();
    player->playername = "测试者";
    player->playerlevel = 5;
    player->playermaxhp = player->playerhp = 100;
    player->playeratk = 20;
    player->playerdef = 5;
    player->playerspd = 50;
    player->playermaxvit = player->playervit = 50;
    player->playermaxmny = player->playermny = 50;
    player->playercri = 0;
    player->playerdmg = 1.5f;
    player->playerTalents.clear();
    game::SkillManager::Instance();
    strike = std::make_shared<FixedStrike>();
    game::SkillEffectFactory::Instance().RegisterEffect("撞击", strike);
  }

  void TearDown() override {
    game::BattleDataTransfer::CurrentEnemy.reset();
    game::PassiveManager::DestroyInstance();
    testing_state::TearDownRun();
    game::SkillEffectFactory::Reset();
    game::TalentSystem::ResetAll();
  }

  static std::shared_ptr<game::EnemyData> MakeEnemy(int maxHp = 95, int atk = 10, int spd = 1) {
    auto enemy = std::make_shared<game::EnemyData>();
    enemy->EnemyName = "测试狼";
    enemy->Enemyrace = "兽";
    enemy->EnemyMaxHp = enemy->EnemyHp = maxHp;
    enemy->EnemyAtk = atk;
    enemy->EnemyDef = 0;
    enemy->EnemySpd = spd;
    enemy->EnemyMaxVit = enemy->EnemyVit = 20;
    enemy->EnemyMaxMny = enemy->EnemyMny = 20;
    enemy->Enemycri = 0;
    enemy->Enemydmg = 150;
    return enemy;
  }

  // Hands the enemy over and opens the battle scene; the first frame starts the battle, which the
  // page must have taken (a refused battle sends the game home).
  game::BattleManager* StartBattle(std::shared_ptr<game::EnemyData> enemy) {
    game::BattleDataTransfer::CurrentEnemy = std::move(enemy);
    engine::SceneManager::LoadScene("Battle Page");
    engine::Engine::Frame(1.0f / 60);
    game::BattleManager* bm = Controller();
    EXPECT_TRUE(bm && !bm->IsBattleRefused()) << "the battle did not begin; the page is "
                                              << engine::SceneManager::ActiveSceneName();
    return bm;
  }

  static game::BattleManager* Controller() { return engine::SceneManager::FindObjectOfType<game::BattleManager>(); }

  // Steps frames of 1/60 s for that long, or until the predicate holds.
  template <class Pred>
  static bool RunUntil(Pred pred, float seconds = 10) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      if (pred()) return true;
      engine::Engine::Frame(1.0f / 60);
    }
    return pred();
  }
  static void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }
  static bool WaitingForChoice() {
    game::BattleManager* bm = Controller();
    return bm && bm->isWaitingForAction && bm->isPlayerTurn;
  }
  static std::string Log() {
    game::BattleManager* bm = Controller();
    return bm && bm->battleInfoText ? bm->battleInfoText->text() : std::string();
  }
  static std::string TextOf(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name);
    if (!object) return "<missing " + std::string(name) + ">";
    engine::Text* text = object->GetComponent<engine::Text>();
    return text ? text->text() : "<no text>";
  }
  static std::shared_ptr<game::SkillData> FirstSkill() {
    game::BattleManager* bm = Controller();
    return bm && !bm->playerSkills.empty() ? bm->playerSkills.front() : nullptr;
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }

  game::playerattributes* player = nullptr;
  std::shared_ptr<FixedStrike> strike;
};

}  // namespace battletest
