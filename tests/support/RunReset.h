#pragma once

#include <string>

#include "engine/Storage.h"
#include "game/archive/GameSaveManager.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/backpack/InitialItemGiver.h"
#include "game/core/difficulty.h"
#include "game/shell/GameSDKManager.h"
#include "game/shell/OfflineStoreService.h"
#include "game/talent/TalentSystem.h"

namespace testsupport {

// Forgets what a run and the shell leave in static state and in the private folder: the store
// gate's state, the difficulty, the pre-battle queue, the talent tables, the starting items'
// once-a-run flag and the save files (those kept aside among them).
inline void ResetShellAndRun() {
  game::GameSDKManager::Reset();
  game::InitialItemGiver::ResetGiveFlag();
  game::difficulty::Difficulty = 0;
  game::BattlePreparationManager::ClearPendingEffects();
  game::TalentSystem::ResetAll();
  for (const char* file : {game::GameSaveManager::SAVE_FILE_NAME, game::GameSaveManager::BACKUP_FILE_NAME,
                           game::OfflineStoreService::kAccountFile, game::GameSDKManager::kSettingsFile})
    engine::Storage::Remove(file);
  // Save files kept aside by an earlier save.
  for (int n = 1; n <= 5; ++n)
    engine::Storage::Remove(n == 1 ? std::string("gamesave.unreadable.json")
                                   : "gamesave.unreadable." + std::to_string(n) + ".json");
}

}  // namespace testsupport
