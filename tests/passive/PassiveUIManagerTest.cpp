/*
 * Opens the personal page with a chosen set of passives and checks the list that its passive
 * screen builds. Data flows one way: the tests fill the manager's PlayerPassives, and the screen
 * turns each record into an entry when it opens, when it is refreshed or when a passive is gained.
 * The home scene has to load first, since it creates the manager that the page then reads.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/core/running.h"
#include "game/passive/PassiveManager.h"
#include "game/passive/PassiveUIManager.h"
#include "support/PageFixture.h"

namespace {

using game::PassiveManager;
using game::PassiveUIManager;
using game::PlayerPassiveData;

// Builds a record straight from its arguments without a table lookup, so names, levels and effect
// texts need not match any configured passive.
PlayerPassiveData Passive(int id, const std::string& name, int level, const std::string& effect) {
  PlayerPassiveData passive;
  passive.PassiveID = id;
  passive.PassiveName = name;
  passive.CurrentLevel = level;
  passive.CurrentEffect = effect;
  return passive;
}

class PassiveListTest : public testsupport::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    scenes::RegisterAll();
    engine::SceneManager::LoadScene("SampleScene");
    // The home scene brings the passive manager, which then survives loads.
    manager = PassiveManager::Instance();
    // Stops the test here, as every test body goes on to use this pointer or a screen that depends
    // on it.
    ASSERT_NE(manager, nullptr);
  }
  void Open() {
    engine::SceneManager::LoadScene("PersonalPanel");
    Frames(2);
  }
  static PassiveUIManager* Screen() { return PassiveUIManager::Instance(); }
  // Finds a part by the entry's object name, which is built from the id. It looks the entry up on
  // each call, so it also works after a rebuild.
  static engine::GameObject* Part(int id, const std::string& path) {
    return FindUnder("Passive_" + std::to_string(id), path);
  }
  PassiveManager* manager = nullptr;
};

TEST_F(PassiveListTest, NoPassivesListsNothing) {
  engine::LogCapture log;
  Open();
  EXPECT_EQ(LiveChildren("PassiveContent"), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "待生成的被动数量：0"));
}

TEST_F(PassiveListTest, EntriesShowNameLevelAndAFoldingEffect) {
  // Written straight into the list, which notifies nobody; it therefore has to happen before Open
  // builds the entries.
  manager->PlayerPassives = {Passive(50001, "坚毅", 3, "防御+3"), Passive(50002, "老练", 10, "暴击+10%")};
  Open();
  EXPECT_EQ(LiveChildren("PassiveContent"), 2u);
  EXPECT_EQ(Label(Part(50001, "passive/passiveName")), "坚毅");
  EXPECT_EQ(Label(Part(50001, "passive/passiveLevel")), "Lv.3");
  // Level 10 is shown as Max, while level 3 above keeps its number.
  EXPECT_EQ(Label(Part(50002, "passive/passiveLevel")), "Lv.Max");
  engine::GameObject* effect = Part(50001, "passiveeffect");
  EXPECT_EQ(Label(effect), "防御+3");
  EXPECT_FALSE(effect->activeSelf());

  engine::LogCapture log;
  ASSERT_TRUE(Tap(Part(50001, "passive")));
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "被动50001 - 效果面板状态切换为：True"));
  ASSERT_TRUE(Tap(Part(50001, "passive")));
  EXPECT_FALSE(effect->activeSelf()) << "a second tap hides the effect again";

  ASSERT_TRUE(Tap(Part(50001, "passive")));
  Screen()->RefreshPassiveUI();
  // Looked up again, because the pointer held in effect belongs to the list from before the
  // rebuild.
  EXPECT_FALSE(Part(50001, "passiveeffect")->activeSelf()) << "a rebuild closes every effect";

  // The texts come from the record passed in; the manager's own list still says level 3.
  Screen()->UpdateSinglePassiveUI(50001, Passive(50001, "坚毅", 4, "防御+4"));
  EXPECT_EQ(Label(Part(50001, "passive/passiveLevel")), "Lv.4");
  EXPECT_EQ(Label(Part(50001, "passiveeffect/passiveeffectText")), "防御+4");
  Screen()->UpdateSinglePassiveUI(59999, Passive(59999, "无", 1, ""));  // no entry: nothing
}

TEST_F(PassiveListTest, AGainedPassiveAppearsWithoutReopening) {
  Open();
  ASSERT_FALSE(manager->GetAllPassiveConfigs().empty());
  int id = manager->GetAllPassiveConfigs().front().ID;
  manager->AddPlayerPassive(id);
  // The gain notifies the screen, and no refresh is called here; one frame passes before the
  // entries are counted.
  Frames(1);
  EXPECT_EQ(LiveChildren("PassiveContent"), 1u);
  EXPECT_NE(Part(id, "passive"), nullptr);
}

TEST_F(PassiveListTest, RepeatedIdsDoNotPileUpOverRebuilds) {
  manager->PlayerPassives = {Passive(50001, "坚毅", 1, "a"), Passive(50001, "坚毅", 2, "b")};
  Open();
  Screen()->RefreshPassiveUI();
  Screen()->RefreshPassiveUI();
  // Lets a frame pass before counting. If old entries stayed behind, the opening and two rebuilds
  // would leave six instead of two.
  Frames(1);
  EXPECT_EQ(LiveChildren("PassiveContent"), 2u);
  EXPECT_EQ(Label(Screen()->EntryOf(50001)->FindChild("passive/passiveLevel")), "Lv.1") << "the first entry is kept";
}

TEST_F(PassiveListTest, ASecondScreenRemovesItself) {
  Open();
  PassiveUIManager* first = Screen();
  engine::GameObject* extra = engine::GameObject::Create("SecondPassiveScreen");
  extra->AddComponent<PassiveUIManager>();
  // True right after AddComponent, without a frame in between, and for the whole object rather
  // than just the component.
  EXPECT_TRUE(extra->IsDestroyed());
  EXPECT_EQ(Screen(), first);
}

}  // namespace
