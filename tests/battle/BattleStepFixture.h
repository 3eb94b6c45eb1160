#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/core/running.h"
#include "game/passive/PassiveManager.h"
#include "game/skill/SkillEffectFactory.h"
#include "game/skill/StatusManager.h"
#include "game/talent/TalentData.h"
#include "game/talent/TalentSystem.h"

namespace battlesteps {

// A battle controller on its own (the unit tests of its steps), without the scene around it or its start step: the test
// puts a player and an enemy in and calls the steps directly. The controller is made for a battle it accepts (a
// living enemy and a run), so that it never sends the game home, and is then disabled, so that its start step never
// runs; its routines still do. The battle log is captured.
class BattleStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    game::BattleDataTransfer::CurrentEnemy.reset();
    // An earlier test in this process may have filled the talent registry: a handler a test
    // registers for itself must not lose to the game's own.
    game::TalentSystem::ResetRegistry();
    game::StatusManager::LoadAllStatus();
    player.playername = "测试者";
    player.playermaxhp = 100;
    player.playerhp = 100;
    player.playeratk = 50;
    player.playerdef = 10;
    player.playerspd = 10;
    player.playermaxvit = 100;
    player.playervit = 100;
    player.playermaxmny = 100;
    player.playermny = 100;
    player.playercri = 0;
    player.playerdmg = 1.5f;
    enemy = std::make_shared<game::EnemyData>();
    enemy->EnemyName = "野狼";
    enemy->EnemyMaxHp = 200;
    enemy->EnemyHp = 200;
    enemy->EnemyAtk = 30;
    enemy->EnemyDef = 5;
    enemy->EnemySpd = 10;
    enemy->EnemyMaxVit = 50;
    enemy->EnemyVit = 50;
    enemy->EnemyMaxMny = 50;
    enemy->EnemyMny = 50;
    enemy->Enemycri = 0;
    enemy->Enemydmg = 150;
    game::BattleDataTransfer::CurrentEnemy = enemy;
    game::running::Instance();
    bm = engine::GameObject::Create("BattleManager")->AddComponent<game::BattleManager>();
    ASSERT_FALSE(bm->IsBattleRefused());
    bm->SetEnabled(false);
    bm->player = &player;
    bm->currentEnemy = enemy;
    log.Clear();
  }

  void TearDown() override {
    bm = nullptr;
    game::running::DestroyInstance();
    engine::Engine::Shutdown();
    engine::SceneManager::ClearRegistry();
    engine::Random::ClearScript();
    game::TalentSystem::ResetAll();
    game::TalentSystem::ResetRegistry();
    game::SkillEffectFactory::Reset();
    game::PassiveManager::DestroyInstance();
    game::BattleDataTransfer::CurrentEnemy.reset();
  }

  static game::TalentRef Talent(const std::string& name) {
    auto talent = std::make_shared<game::TalentData>();
    talent->TalentName = name;
    return talent;
  }
  void GivePlayer(const std::string& talent) { player.playerTalents.push_back(Talent(talent)); }
  void GiveEnemy(const std::string& talent) { enemy->EnemyTalents.push_back(Talent(talent)); }

  static std::shared_ptr<game::Status> Make(const std::string& name, game::StatusType type = game::StatusType::Debuff,
                                            int turns = 3, int stacks = 1) {
    auto s = std::make_shared<game::Status>(name, type);
    s->RemainingTurns = turns;
    s->Stacks = stacks;
    return s;
  }

  // Steps frames until the routine has ended, a tenth of a second each; a routine still running
  // after the limit fails the test (a step that never ends would hang the battle).
  void RunToEnd(engine::RoutineHandle handle, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && bm->IsRunning(handle); ++i) engine::Engine::Frame(0.1f);
    EXPECT_FALSE(bm->IsRunning(handle)) << "the step did not end in " << maxFrames << " frames";
  }

  // A skill of that name and level, without the table's values.
  static game::SkillData Skill(const std::string& name, int level = 1) {
    game::SkillData skill;
    skill.SkillName = name;
    skill.Level = level;
    skill.LevelMax = 10;
    return skill;
  }
  // Runs the effect the factory hands out for the skill to its end.
  void Use(const game::SkillData& skill, game::Combatant caster, game::Combatant target) {
    RunToEnd(bm->StartRoutine(game::SkillEffectFactory::Instance().ExecuteEffect(skill, caster, target, bm)));
  }

  bool Logged(std::string_view line) const { return log.Contains("[战斗信息] " + std::string(line)); }
  size_t LoggedCount(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& e : log.entries())
      if (e.message.find(fragment) != std::string::npos) ++n;
    return n;
  }

  engine::LogCapture log;
  game::playerattributes player;
  std::shared_ptr<game::EnemyData> enemy;
  game::BattleManager* bm = nullptr;
  game::Combatant Me() { return game::Combatant(&player); }
  game::Combatant Foe() { return game::Combatant(enemy.get()); }
};

}  // namespace battlesteps
