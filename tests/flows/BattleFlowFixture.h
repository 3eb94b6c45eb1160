#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/headless/Runner.h"
#include "battle/BattleFixture.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/CraftingManager.h"

namespace battleflow {

// Whole battles from the headless runner: the table's 灰背狼 rolled with `enemy`, the battle
// scene opened and the player's choices made by tapping the screen's buttons. Nobody holds
// talents at the start, and no item effect is pending from an earlier test.
class BattleRunTest : public ::testing::Test {
 protected:
  // Starts the run with a fixed seed and makes the wolf the next enemy.
  void StartWith(uint64_t seed, float frameSeconds = 1.0f / 60.0f) {
    engine::Log::SetQuiet(true);
    game::BattlePreparationManager::ClearPendingEffects();
    app::HeadlessRunner::Options options;
    options.seed = seed;
    options.frameSeconds = frameSeconds;
    runner = std::make_unique<app::HeadlessRunner>(options);
    Ok("enemy 灰背狼");
    player = game::running::Instance()->player.get();
    player->playerTalents.clear();
  }
  void TearDown() override { EndRun(); }
  // Ends the run and everything it left behind, so that another can start in the same test.
  void EndRun() {
    runner.reset();
    game::BattleDataTransfer::CurrentEnemy.reset();
    game::BattlePreparationManager::ClearPendingEffects();
    game::CraftingManager::DestroyInstance();
    game::PassiveManager::DestroyInstance();
    testing_state::TearDownRun();
    game::SkillEffectFactory::Reset();
    game::TalentSystem::ResetAll();
  }
  void Ok(const std::string& line) {
    app::CommandResult result = runner->Execute(line);
    ASSERT_TRUE(result.ok) << line << ": " << result.output;
  }
  static game::BattleManager* Controller() { return engine::SceneManager::FindObjectOfType<game::BattleManager>(); }
  static std::string BattleLog() {
    auto* bm = Controller();
    return bm && bm->battleInfoText ? bm->battleInfoText->text() : std::string();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  std::unique_ptr<app::HeadlessRunner> runner;
  game::playerattributes* player = nullptr;
};

}  // namespace battleflow
