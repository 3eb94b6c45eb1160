#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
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

}  // namespace
