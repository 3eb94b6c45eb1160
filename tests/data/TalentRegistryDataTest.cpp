#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/battle/EnemyDataManager.h"
#include "game/evolution/EvolutionManager.h"
#include "game/player/playerattributes.h"
#include "game/talent/TalentDataManager.h"
#include "game/talent/TalentSystem.h"

namespace {

using game::TalentDataManager;
using game::TalentSystem;

// Every talent the table can hand to the player or an enemy has a handler, so none of them is
// silently skipped by the dispatch.
TEST(TalentRegistryDataTest, EveryTalentOfTheTableHasAHandler) {
  engine::Log::SetQuiet(true);
  TalentDataManager::Reset();
  TalentSystem::ResetRegistry();
  TalentSystem::EnsureRegistered();
  const auto& talents = TalentDataManager::GetAllTalents();
  ASSERT_FALSE(talents.empty());
  std::vector<std::string> missing;
  for (const auto& talent : talents)
    if (talent && !TalentSystem::HasHandler(talent->TalentName)) missing.push_back(talent->TalentName);
  EXPECT_TRUE(missing.empty()) << "first without a handler: " << (missing.empty() ? "" : missing.front());
  TalentSystem::ResetRegistry();
  TalentDataManager::Reset();
}

// Every talent of the table is met in play: its race is one the player starts as or evolves into
// (the slime god of the slime fusion among them), or an enemy row lists it.
TEST(TalentRegistryDataTest, EveryTalentOfTheTableHasAHolder) {
  engine::Log::SetQuiet(true);
  TalentDataManager::Reset();
  std::set<std::string> playerRaces = {"史莱姆神"};
  for (const auto& row : game::playerattributes::LoadRaceTemplates()) playerRaces.insert(row.playerrace);
  game::EvolutionManager::LoadEvolutionData();
  for (const auto& row : game::EvolutionManager::AllEvolutions()) {
    playerRaces.insert(row.EvolutionBranch1);
    playerRaces.insert(row.EvolutionBranch2);
  }
  game::EnemyDataManager::LoadAllEnemies();
  std::set<int> enemyHeld;
  for (const auto& row : game::EnemyDataManager::GetAllEnemies())
    enemyHeld.insert(row.EnemyTalent.begin(), row.EnemyTalent.end());
  ASSERT_GT(playerRaces.size(), 1u);
  ASSERT_FALSE(enemyHeld.empty());

  std::string unheld;
  for (const auto& talent : TalentDataManager::GetAllTalents())
    if (talent && !playerRaces.contains(talent->Race) && !enemyHeld.contains(talent->id))
      unheld += " " + talent->TalentName + "（" + talent->Race + "）";
  EXPECT_TRUE(unheld.empty()) << "held by nobody:" << unheld;
  TalentDataManager::Reset();
}

}  // namespace
