/*
 * Gives the expedition tests a known world: small item, enemy and race tables put in place of the
 * real ones, and a fixture that clears the shared state around each test. Almost everything the
 * game keeps is in singletons or statics, so TearDownAll runs both before and after a test.
 * Derived fixtures call this SetUp first and then add their own tables and scenes, because the
 * clearing would drop them. The helpers read the message log and move time forward.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/EnemyData.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/Information.h"
#include "game/core/running.h"
#include "game/core/sceneont.h"
#include "game/event/EventResultHandler.h"
#include "game/event/EventTableLoader.h"
#include "game/home/ExplorationTableLoader.h"
#include "game/personal/TitleManager.h"
#include "game/talent/TalentDataManager.h"

namespace testing_expedition {

// A small item table: rarities 1 to 5, an unknown rarity, and a second row named 野莓 (the first wins).
inline const char* kItems = R"([
  {"ID": 1, "ItemName": "野莓", "Rarity": 5},
  {"ID": 2, "ItemName": "蘑菇", "Rarity": 4},
  {"ID": 3, "ItemName": "草药", "Rarity": 3},
  {"ID": 4, "ItemName": "铁矿", "Rarity": 2},
  {"ID": 5, "ItemName": "龙鳞", "Rarity": 1},
  {"ID": 6, "ItemName": "野莓", "Rarity": 1},
  {"ID": 7, "ItemName": "清水", "Rarity": 9}
])";

// One enemy for each place, so an encounter in 溪谷密林 can only bring the wolf. Every minimum equals
// its maximum, which leaves nothing to chance in the rolled stats.
inline const char* kEnemies = R"([
  {"ID": 1, "Refreshlocation": "溪谷密林", "EnemyName": "灰背狼", "Enemyrace": "狼",
   "minEnemymaxhp": 30, "maxEnemymaxhp": 30, "minEnemyatk": 5, "maxEnemyatk": 5, "minEnemydef": 1, "maxEnemydef": 1,
   "minEnemyspd": 5, "maxEnemyspd": 5, "minEnemymaxvit": 10, "maxEnemymaxvit": 10, "minEnemymaxmny": 10,
   "maxEnemymaxmny": 10, "Enemycri": 5, "Enemydmg": 150, "EnemyTalent": [], "EnemyInherentPassivity": [],
   "EnemyPassive": [], "EnemySkill": [999999]},
  {"ID": 2, "Refreshlocation": "北境松林", "EnemyName": "雪狐", "Enemyrace": "狐",
   "minEnemymaxhp": 20, "maxEnemymaxhp": 20, "minEnemyatk": 5, "maxEnemyatk": 5, "minEnemydef": 1, "maxEnemydef": 1,
   "minEnemyspd": 5, "maxEnemyspd": 5, "minEnemymaxvit": 10, "maxEnemymaxvit": 10, "minEnemymaxmny": 10,
   "maxEnemymaxmny": 10, "Enemycri": 5, "Enemydmg": 150, "EnemyTalent": [], "EnemyInherentPassivity": [],
   "EnemyPassive": [], "EnemySkill": [999999]}
])";

// Minimum and maximum are equal here too, so the one race gives the same character each time, with
// a hunger maximum of 50 against 100 for health.
inline const char* kPlayer = R"([{"playerrace": "测试种族", "minplayermaxhp": 100, "maxplayermaxhp": 100,
  "minplayeratk": 10, "maxplayeratk": 10, "minplayerdef": 10, "maxplayerdef": 10, "minplayerspd": 10,
  "maxplayerspd": 10, "minplayermaxvit": 100, "maxplayermaxvit": 100, "minplayermaxmny": 100,
  "maxplayermaxmny": 100, "minplayermaxres": 50, "maxplayermaxres": 50, "minplayermaxsan": 100,
  "maxplayermaxsan": 100}])";

// Frees every persistent object and static table the expedition tests touch.
inline void TearDownAll() {
  game::ExplorationTableLoader::DestroyInstance();
  game::EventTableLoader::DestroyInstance();
  game::EventResultHandler::DestroyInstance();
  game::ItemStorage::DestroyInstance();
  game::TitleManager::DestroyInstance();
  game::sceneont::DestroyInstance();
  game::running::DestroyInstance();
  game::Information::DestroyInstance();
  engine::Engine::Shutdown();
  game::EnemyDataManager::Reset();
  game::TalentDataManager::Reset();
  // This static pointer would otherwise keep an enemy alive into the next test.
  game::BattleDataTransfer::CurrentEnemy.reset();
  engine::Resources::ClearOverrides();
  // Scripted draws a test did not use up would be handed to the next one.
  engine::Random::ClearScript();
  engine::Time::SetTimeScale(1);
  engine::SceneManager::ClearRegistry();
}

class ExpeditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    TearDownAll();  // the tables below are read afresh, whatever an earlier test left loaded
    engine::Resources::SetOverride("Item", kItems);
    engine::Resources::SetOverride("EnemyAttributeTable", kEnemies);
    engine::Resources::SetOverride("PlayerAttributes", kPlayer);
    engine::Resources::SetOverride("TalentTree", "[]");
  }
  void TearDown() override { TearDownAll(); }

  // Gives the text after the last line break, or the whole log when there is none yet.
  static std::string LastMessage() {
    const std::string& log = game::Information::Instance()->GetAllMessages();
    size_t cut = log.rfind('\n');
    return cut == std::string::npos ? log : log.substr(cut + 1);
  }
  static bool LogHas(const std::string& fragment) {
    return game::Information::Instance()->GetAllMessages().find(fragment) != std::string::npos;
  }
  // Steps of a tenth of a second let waiting routines advance gradually. Rounding in the sum can
  // add one more step, so the time run is at least about the time asked for.
  static void RunSeconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) engine::Engine::Frame(0.1f);
  }
};

}  // namespace testing_expedition
