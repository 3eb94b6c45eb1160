/*
 * Gives the save tests a known run to write, spoil and read back. SetUp resets the shell, loads an
 * empty scene and stops the test if a needed table row is gone. MakeRun then fills the run, mostly
 * through the game's own managers, and Capture turns it into the text a save would hold, so two
 * runs are compared as two strings. ChangeRun moves the run away from what was saved, which shows
 * that a later load really restored something. It needs MakeRun before it, since it uses the
 * PassiveManager created there.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <initializer_list>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "game/archive/GameSaveManager.h"
#include "game/archive/SaveData.h"
#include "game/backpack/BattlePreparationManager.h"
#include "game/core/difficulty.h"
#include "game/passive/PassiveConfigData.h"
#include "game/passive/PassiveManager.h"
#include "game/talent/TalentSystem.h"
#include "scenes/Scenes.h"
#include "support/LoadedLog.h"
#include "support/RunReset.h"
#include "support/StateFixture.h"

// The save tests' run: a test scene, a fresh shell and private folder, and a run with something in
// every saved record.
namespace savetest {

using engine::LogLevel;
using game::GameSaveManager;
using Json = nlohmann::json;

// The system's file checks for this test as an unprivileged user (root reads every file).
class AsNobody {
 public:
  // setfsuid returns the id that was in force before, so one call both switches and remembers what
  // the destructor puts back. Started as root, file checks run as user 65534; started as anyone
  // else, the call sets the effective id the process already has. On Linux the id belongs to the
  // calling thread, so file work done by another thread is not affected.
  AsNobody() : previous_(static_cast<uid_t>(::setfsuid(::geteuid() == 0 ? 65534 : ::geteuid()))) {}
  ~AsNobody() { ::setfsuid(previous_); }

 private:
  uid_t previous_;
};

class SaveGameTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    testsupport::ResetShellAndRun();
    scenes::RegisterAll();
    engine::SceneManager::Register("Test", [] {});
    engine::SceneManager::LoadScene("Test");
    // An ASSERT in a helper only returns from that helper. As the last step of SetUp that is
    // enough, because GoogleTest does not run the body of a test whose SetUp failed fatally.
    ExpectTheRowsOfTheRun();
  }
  // The table rows the tests build their runs from, as the game reads its tables: without one of
  // them a test stops here, before it reaches into a list that the run would have left empty.
  static void ExpectTheRowsOfTheRun() {
    // An ASSERT in the lambda leaves only the lambda, so the calls below are wrapped in
    // ASSERT_NO_FATAL_FAILURE to end the whole check as well.
    auto hasIds = [](const auto& rows, std::initializer_list<int> ids, const char* table) {
      for (int id : ids)
        ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.ID == id; }))
            << table << " does not give the row " << id << " the save tests build their run from";
    };
    const std::string items = engine::Resources::LoadText("Item").value_or("");
    const auto itemRows = game::ItemStorage::ReadItemTable(items);
    ASSERT_TRUE(itemRows) << "Item.json does not read";
    ASSERT_NO_FATAL_FAILURE(hasIds(itemRows->items, {90001, 90003}, "Item.json"));
    const auto skillRows = game::ReadSkillTable(engine::Resources::LoadText("SkillTable").value_or(""));
    ASSERT_TRUE(skillRows) << "SkillTable.json does not read";
    ASSERT_NO_FATAL_FAILURE(hasIds(*skillRows, {10001, 10002, 10003}, "SkillTable.json"));
    const auto passiveRows = game::PassiveConfigData::ParseTable(engine::Resources::LoadText("Passivetable").value_or(""));
    ASSERT_TRUE(passiveRows) << "Passivetable.json does not read";
    ASSERT_NO_FATAL_FAILURE(hasIds(*passiveRows, {50001, 50003}, "Passivetable.json"));
    ASSERT_NO_FATAL_FAILURE(hasIds(game::TitleManager::ReadTitleTable(), {1, 2}, "TitleCollection.json"));
    for (int id : {40001, 40002}) ASSERT_TRUE(game::TalentDataManager::GetTalentById(id)) << "TalentTree.json: " << id;
  }
  void TearDown() override {
    // MakeRun creates a PassiveManager only when Instance() gives null, so one that outlived its
    // test would be used again with the passives it still holds.
    game::PassiveManager::DestroyInstance();
    StateTest::TearDown();
    testsupport::ResetShellAndRun();
  }

  static game::playerattributes& Player() { return *game::running::Instance()->player; }
  static GameSaveManager& Manager() { return *GameSaveManager::Instance(); }
  static void Frame() { engine::Engine::Frame(0.01f); }

  // A run with something in every saved record.
  static void MakeRun(const std::string& name = "阿明") {
    game::playerattributes& p = Player();
    p.playername = name;
    p.playerhp = 33;
    p.playercri = 0.05f;
    p.playerdmg = 1.5f;
    p.sameOriginFusionValue = 0.3f;
    p.isHungerLocked = true;
    p.hungerLockRemainingMinutes = 500;
    p.gatherCostMultiplier = 0.5f;
    p.TotalVitConsumed = 7;
    p.evolveCount = 2;
    // The ids stand against their number order, so a save that sorted them would be noticed.
    p.playerTalents = {game::TalentDataManager::GetTalentById(40002), game::TalentDataManager::GetTalentById(40001)};

    game::ItemStorage* items = game::ItemStorage::Instance();
    items->AddItem(items->GetItemDataById(90003), 5);
    items->AddItem(items->GetItemDataById(90001), 2);

    // The run starts with skill 10001 carried. After the two gains the list is 10001, 10002,
    // 10003; the last gets level 3 and the first is put away, which leaves 10002 and 10003 carried
    // and 10001 owned but not carried.
    game::SkillManager* skills = game::SkillManager::Instance();
    skills->GainNewSkill(10002);
    skills->GainNewSkill(10003);
    skills->EquippedSkills.back()->Level = 3;
    skills->UnEquipSkill(skills->EquippedSkills.front().get());
    skills->SkillPoints = 9;

    if (!game::PassiveManager::Instance())
      engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
    game::PassiveManager* passives = game::PassiveManager::Instance();
    passives->AddPlayerPassive(50001);
    passives->AddPlayerPassive(50003);
    passives->PlayerPassives.back().CurrentProficiency = 4;

    game::TitleManager* titles = game::TitleManager::Instance();
    titles->UnlockTitle(1);
    titles->UnlockTitle(2);
    titles->EquipTitle(2);

    game::sceneont* clock = game::sceneont::Instance();
    // The clock starts at 9:00, so 125 minutes lead to 11:05 and both the hour and the minute
    // leave their starting values.
    clock->AddMinutes(125);
    clock->Environment = "岛中心冻湖";
    game::Information::Instance()->ShowInformation("第一行");
    game::Information::Instance()->ShowInformation("第二行");
  }

  // The whole run as a save would write it.
  static std::string Capture() {
    // Takes the same record and serializer as the file but writes nothing to disk. A member that
    // SaveData does not hold cannot be compared this way and needs its own check.
    game::SaveData data;
    data.CaptureFromGame();
    return data.Serialize();
  }

  // Changes every saved record.
  static void ChangeRun() {
    game::playerattributes& p = Player();
    p.playername = "别人";
    p.playerhp = 1;
    p.playerTalents.clear();
    // This flag is not in the file, so a load can clear it only by building a new player.
    p.hasEcdysisTriggered = true;
    game::ItemStorage::Instance()->ClearObtainedItems();
    game::SkillManager::Instance()->SkillPoints = 0;
    game::SkillManager::Instance()->UnEquippedSkills.clear();
    game::PassiveManager::Instance()->PlayerPassives.clear();
    game::TitleManager::Instance()->SetTitleData({1}, 1);
    game::sceneont::Instance()->AddMinutes(3000);
    game::Information::Instance()->ShowInformation("之后的事");
  }

  static std::string FileText(const char* name = GameSaveManager::SAVE_FILE_NAME) {
    return engine::Storage::Read(name).value_or("<none>");
  }
};

}  // namespace savetest
