/*
 * Tests exploring and gathering from the home scene: what they cost, what the random outcome
 * brings, and how events, encounters and escapes open and close. The fixture replaces the item and
 * event tables, builds a small home scene and gives the player round meter values. Tests script
 * the random draws in the order the code takes them, then click a button or call a module, and let
 * enough time pass for the routine to end. Results are read from the message log, the module
 * flags, the player's meters and the item store. A script in the wrong order feeds a cost draw to
 * an outcome, so draw order is part of what these tests fix.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Ui.h"
#include "game/home/ExplorationModule.h"
#include "game/home/Functionalarea.h"
#include "game/home/GatherModule.h"
#include "game/player/playerattributes.h"
#include "home/ExpeditionFixture.h"
#include "scenes/ExplorationUi.h"

namespace {

using game::ExplorationModule;
using game::GatherModule;

// Exploring has a single candidate here, so a find is bound to be 野莓; gathering has three, enough
// to test a find of two kinds.
constexpr const char* kTable = R"([
  {"Environment": "溪谷密林", "Season": "夏", "AcquisitionMethod": "探索", "ObtainableItems": "[野莓]"},
  {"Environment": "溪谷密林", "Season": "夏", "AcquisitionMethod": "采集", "ObtainableItems": "[蘑菇,草药,铁矿]"}])";

// One event for each path: the first gives items or starts a fight, the second has options without
// results, and the third names an enemy the enemy table lacks. EventNumber counts from 1, while
// OpenEvent takes an index from 0.
constexpr const char* kEvents = R"([
  {"Environment": "溪谷密林", "EventNumber": 1, "Event": "灌木丛里有浆果。", "Option1": "摘",
   "Option1Result1": "你摘到了[野莓×2]。", "Option2": "走", "Option2Result1": "灌木丛一分，灰背狼扑来！"},
  {"Environment": "溪谷密林", "EventNumber": 2, "Event": "什么也没有。", "Option1": "看", "Option2": "走"},
  {"Environment": "溪谷密林", "EventNumber": 3, "Event": "一声怒吼。", "Option1": "迎战",
   "Option1Result1": "[不存在的怪]向你冲来，进入战斗！"}])";

class ExplorationModuleTest : public testing_expedition::ExpeditionTest {
 protected:
  void SetUp() override {
    ExpeditionTest::SetUp();
    engine::Resources::SetOverride("ExplorationTable", kTable);
    engine::Resources::SetOverride("EventTable", kEvents);
    // Empty builders are enough, because the tests look only at which of these scenes is active.
    for (const char* name : {"End screen", "Battle Page", "Map Page"}) engine::SceneManager::Register(name, [] {});
    // The builder captures the fixture and fills ui when the scene is built, so ui.exploration and
    // ui.gathering can be read only after LoadScene.
    engine::SceneManager::Register("SampleScene", [this] {
      engine::GameObject* canvas = engine::ui::Node(nullptr, "Canvas", {0, 0, 1920, 1080});
      engine::ui::Label(canvas, "ExploreInformation", {0, 0, 800, 400}, "");
      engine::ui::MakeButton(canvas, "ExploreButton", {0, 900, 200, 100}, "探索");
      engine::ui::MakeButton(canvas, "GatherButton", {220, 900, 200, 100}, "采集");
      ui = scenes::AddExplorationUi(canvas);
    });
    player = game::running::Instance()->player.get();
    game::Information::Instance();
    engine::SceneManager::LoadScene("SampleScene");
    engine::Engine::Frame(0.016f);  // the modules start
    explore = ui.exploration;
    gather = ui.gathering;
    // With 100 health and 50 hunger as maxima, each missing point of hunger costs 100 / 50 = 2
    // health, which keeps the expected numbers easy to check.
    player->playervit = player->playermaxvit = 100;
    player->playerres = player->playermaxres = 50;
    player->playerhp = player->playermaxhp = 100;
    player->playersan = player->playermaxsan = 100;
  }

  // Has to be called again after the clock is destroyed, since the new instance has neither this
  // speed nor this environment.
  static game::sceneont* Clock(const char* environment) {
    game::sceneont* clock = game::sceneont::Instance();
    clock->TimeSpeed = 1e9f;  // only the actions move the clock here
    clock->Environment = environment;
    return clock;
  }
  // A missing object counts as not shown, and so does one whose parent is inactive.
  static bool Shown(const char* name) {
    auto* object = engine::SceneManager::Find(name);
    return object && object->activeInHierarchy();
  }
  // Returns false when the object or its Button is missing, or when the button itself turns the
  // click down.
  static bool Click(const char* name) {
    auto* object = engine::SceneManager::Find(name);
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->Click();
  }
  // Explore with the given cost draws, 20 minutes, and the outcome draw r; runs the routine out.
  void ExploreWith(int vit, int res, double r, std::initializer_list<double> more = {}) {
    // The draws are taken in this order: stamina cost, hunger cost, minutes, outcome. The casts
    // are needed because a braced list does not accept an int variable as a double.
    engine::Random::Script({static_cast<double>(vit), static_cast<double>(res), 20, r});
    // Draws that depend on the outcome, such as an event index or a find's quantity, follow the
    // first four.
    for (double d : more) engine::Random::PushDraw(d);
    ASSERT_TRUE(Click("ExploreButton"));
    RunSeconds(2.2);
  }
  // An outcome draw of 0.1 falls in the event share, below 0.25, and the next draw picks the
  // event: index 2 opens EventNumber 3.
  void OpenEvent(int eventIndex) { ExploreWith(3, 3, 0.1, {static_cast<double>(eventIndex)}); }

  scenes::ExplorationUi ui;
  ExplorationModule* explore = nullptr;
  GatherModule* gather = nullptr;
  game::playerattributes* player = nullptr;
};

TEST_F(ExplorationModuleTest, CostMultiplierRoundsToEvenAndNeverBelowOne) {
  struct Case {
    float multiplier;
    int drawn;
    int paid;
  };
  // 0.3 x 3 = 0.9 pays 1, 0.3 x 5 = 1.5 pays 2 and 0.3 x 4 = 1.2 pays 1. A multiplier of 0 would
  // make the trip free, but the floor still takes 1.
  const Case cases[] = {{1, 4, 4}, {0.3f, 3, 1}, {0.3f, 5, 2}, {0.3f, 4, 1}, {0, 5, 1}};
  for (const Case& c : cases) {
    // The previous row's Explore left a routine running and the flag set, and either would disturb
    // this row.
    explore->StopAllRoutines();
    explore->isExploring = false;
    player->exploreCostMultiplier = c.multiplier;
    player->playervit = 100;
    player->playerres = 50;
    engine::Random::Script({static_cast<double>(c.drawn), static_cast<double>(c.drawn)});
    explore->Explore();
    EXPECT_EQ(player->playervit, 100 - c.paid) << c.multiplier << " x " << c.drawn;
    EXPECT_EQ(player->playerres, 50 - c.paid) << c.multiplier << " x " << c.drawn;
    EXPECT_EQ(LastMessage(),
              "开始探索... (消耗体力:" + std::to_string(c.paid) + " 饥饿值:" + std::to_string(c.paid) + ")");
  }
}

TEST_F(ExplorationModuleTest, MissingHungerCostsHealthButNotUnderTheLock) {
  struct Case {
    int res;
    int maxres;
    bool locked;
    int hpLoss;
    int resAfter;
    bool warned;
    const char* costs;  // only what was really taken
  };
  // Every row draws a cost of 3 stamina and 5 hunger, so with 2 hunger left 3 points are missing.
  const Case cases[] = {
      {2, 50, false, 6, 0, true, "(消耗体力:3 饥饿值:2)"},    // round(100 x 3 / 50)
      {5, 50, false, 0, 0, false, "(消耗体力:3 饥饿值:5)"},   // exactly enough
      {2, 50, true, 0, 2, false, "(消耗体力:3)"},             // the lock covers the cost
      {40, 50, true, 0, 40, false, "(消耗体力:3)"},           // the lock takes nothing
      {2, 1000, false, 1, 0, true, "(消耗体力:3 饥饿值:2)"},  // the share rounds to 0: at least 1
      {0, 0, false, 1, 0, true, "(消耗体力:3)"},              // no hunger meter: no division by zero
  };
  for (const Case& c : cases) {
    explore->StopAllRoutines();
    explore->isExploring = false;
    // LogHas looks through the log, so a warning kept from an earlier row would spoil the checks
    // that expect none.
    game::Information::Instance()->ClearMessages();
    player->playerhp = 100;
    player->playermaxres = c.maxres;
    player->playerres = c.res;
    player->isHungerLocked = c.locked;
    engine::Random::Script({3, 5});
    explore->Explore();
    EXPECT_EQ(player->playerhp, 100 - c.hpLoss) << c.res << "/" << c.maxres << (c.locked ? " locked" : "");
    EXPECT_EQ(player->playerres, c.resAfter) << c.res << "/" << c.maxres;
    EXPECT_EQ(LogHas("饥饿值不足！将消耗生命"), c.warned) << c.res << "/" << c.maxres;
    // Also covers the rows without a loss: there the log must not hold a line about losing 0
    // health.
    EXPECT_EQ(LogHas("由于饥饿值不足，你损失了 " + std::to_string(c.hpLoss) + " 点生命值！"), c.hpLoss > 0);
    EXPECT_EQ(LastMessage(), std::string("开始探索... ") + c.costs);
  }
  player->isHungerLocked = false;

  // With less health than the missing hunger would cost, the line names the health there was.
  explore->StopAllRoutines();
  explore->isExploring = false;
  player->playermaxres = 50;
  player->playerres = 0;
  player->playerhp = 4;
  engine::Random::Script({3, 5});  // 5 missing: 10 health
  explore->Explore();
  // Health stops at 0 rather than going to -6, and the message reports the 4 points really lost.
  EXPECT_EQ(player->playerhp, 0);
  EXPECT_TRUE(LogHas("由于饥饿值不足，你损失了 4 点生命值！"));
}

TEST_F(ExplorationModuleTest, TooLittleStaminaSpendsNothingAndStarvingToDeathEnds) {
  // Stamina is checked before anything is paid: 2 against a cost of 3 leaves both meters as they
  // were.
  player->playervit = 2;
  engine::Random::Script({3, 3});
  explore->Explore();
  EXPECT_EQ(LastMessage(), "体力不足！");
  EXPECT_EQ(player->playervit, 2);
  EXPECT_EQ(player->playerres, 50);
  EXPECT_FALSE(explore->isExploring);

  // Stamina is raised again so that the second attempt gets past the refusal and reaches the
  // hunger cost.
  player->playervit = 50;
  player->playerres = 0;
  player->playerhp = 5;
  engine::Random::Script({3, 5});  // 5 missing hunger: 10 health
  explore->Explore();
  EXPECT_EQ(player->playerhp, 0);
  EXPECT_EQ(LastMessage(), "你倒下了...");
  engine::Engine::Frame(0.016f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "End screen");
}

TEST_F(ExplorationModuleTest, OutcomeDrawsAtTheShareEdges) {
  struct Case {
    double r;
    const char* expect;
  };
  // The values sit on both sides of each border: events below 0.25, encounters from 0.25, finds
  // from 0.5 and nothing from 0.95. A border belongs to the share above it.
  const Case cases[] = {
      {0.2499, "【事件】"},       {0.25, "你遇到了 灰背狼！"},   {0.4999, "你遇到了 灰背狼！"},
      {0.5, "探索发现：野莓 x2"}, {0.9499, "探索发现：野莓 x2"}, {0.95, "探索结束，但一无所获..."},
  };
  for (const Case& c : cases) {
    game::sceneont::DestroyInstance();  // a fresh clock: no hunger drain within 20 minutes
    game::sceneont* clock = Clock("溪谷密林");
    // An event or encounter left open by the previous row would refuse the next exploration. The
    // meters need no refill: six trips at 3 each leave 82 stamina and 32 hunger.
    explore->isInBattle = explore->isInEvent = false;
    explore->currentEnemy.reset();
    explore->currentEvent.reset();
    // For a find: one kind (the only candidate), a weight draw, quantity 2. For an event: the first.
    ExploreWith(3, 3, c.r, {3, 0.0, 2});
    EXPECT_TRUE(LogHas(c.expect)) << c.r;
    EXPECT_FALSE(explore->isExploring);
    EXPECT_EQ(clock->Min, 20) << "the clock moved on at once";
    game::Information::Instance()->ClearMessages();
  }
  // The store is not emptied between rows, so the finds at 0.5 and 0.9499 add up.
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(1), 4) << "two finds of 2";
}

TEST_F(ExplorationModuleTest, AFindThatDoesNotFitIsReportedAsSuch) {
  game::ItemStorage* store = game::ItemStorage::Instance();
  // With 98 of another item stored, a find of 2 no longer fits. It is dropped whole: the count
  // stays 0, not 1.
  store->AddItem(store->GetItemDataById(3), 98);
  ExploreWith(3, 3, 0.5, {1, 0.0, 2});
  EXPECT_TRUE(LogHas("探索发现：野莓 (背包已满，无法获取)"));
  EXPECT_EQ(store->GetItemCount(1), 0);
}

TEST_F(ExplorationModuleTest, SpecialPlaceHurtsAndNeverRolls) {
  Clock("岛中心冻湖");
  // In an ordinary place 0.5 would be a find. Here the costs and minutes use three of the four
  // draws and the outcome draw stays unused.
  ExploreWith(3, 3, 0.5);
  EXPECT_TRUE(LogHas("一个未知且强大的存在注视着你..."));
  EXPECT_EQ(LastMessage(), "你损失了 5 点生命值和 20 点精神值。");
  EXPECT_EQ(player->playerhp, 95);
  EXPECT_EQ(player->playersan, 80);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 1u) << "no outcome was drawn";
  EXPECT_FALSE(explore->isExploring);

  // The line names the sanity the toll really took; at none left the toll's sanity costs health,
  // which its own line tells.
  struct Case {
    int san;
    const char* message;
  };
  // With 12 sanity the toll of 20 takes just the 12 there are. With 0 the message leaves sanity
  // out, and a separate line tells of the 20 health lost instead.
  for (Case c : {Case{12, "你损失了 5 点生命值和 12 点精神值。"}, Case{0, "你损失了 5 点生命值。"}}) {
    game::sceneont::DestroyInstance();  // a fresh clock: no drain within 20 minutes
    Clock("岛中心冻湖");
    game::Information::Instance()->ClearMessages();
    // Full health keeps the row without sanity alive, as it loses 5 and then 20 health.
    player->playerhp = 100;
    player->playersan = c.san;
    // The trip before left its outcome draw unused; clearing it keeps the new script starting at
    // the stamina cost.
    engine::Random::ClearScript();
    ExploreWith(3, 3, 0.5);
    EXPECT_EQ(LastMessage(), c.message) << c.san;
    EXPECT_EQ(player->playersan, 0);
    EXPECT_EQ(LogHas("精神值已达极限，生命值减少20点！"), c.san == 0) << c.san;
  }

  // One point less than the toll of 5 health, so this visit kills.
  player->playerhp = 4;
  engine::Random::ClearScript();
  ExploreWith(3, 3, 0.5);
  EXPECT_EQ(LastMessage(), "你倒下了...");
  RunSeconds(1.1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "End screen");
}

TEST_F(ExplorationModuleTest, EventChoiceGrantsItemsAndClosesThePanel) {
  OpenEvent(0);
  EXPECT_TRUE(explore->isInEvent);
  EXPECT_TRUE(Shown("EventPanel"));
  EXPECT_TRUE(Shown("EventOption1Button"));
  EXPECT_TRUE(Shown("EventOption2Button"));
  EXPECT_EQ(engine::SceneManager::Find("EventOption1Button")->GetComponent<engine::Button>()->Label(), "摘");
  EXPECT_EQ(engine::SceneManager::Find("EventDescriptionText")->GetComponent<engine::Text>()->text(),
            "灌木丛里有浆果。");
  EXPECT_TRUE(LogHas("【事件】灌木丛里有浆果。"));

  // A second exploration is turned down while the event waits for its choice.
  explore->Explore();
  EXPECT_EQ(LastMessage(), "正在处理事件，请选择选项！");
  EXPECT_FALSE(game::ExpeditionModule::CanLeaveHome());
  EXPECT_TRUE(game::ExpeditionModule::IsEventOrEncounterOpen());

  // Picks the result text to use; this option has one. Its [野莓×2] is both granted as two items and
  // rewritten as plain text in the message.
  engine::Random::Script({0});
  ASSERT_TRUE(Click("EventOption1Button"));
  EXPECT_EQ(LastMessage(), "你摘到了野莓 x2。");
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(1), 2);
  EXPECT_FALSE(explore->isInEvent);
  EXPECT_FALSE(Shown("EventPanel"));
  // This option leads to no fight, so closing the event must not bring up the encounter buttons.
  EXPECT_FALSE(Shown("BattleButton"));
  EXPECT_TRUE(game::ExpeditionModule::CanLeaveHome());
}

TEST_F(ExplorationModuleTest, EventResultsThatStartAFight) {
  OpenEvent(0);
  engine::Random::Script({0});
  // This result names the enemy in plain text without brackets, and that is enough to start the
  // fight.
  ASSERT_TRUE(Click("EventOption2Button"));
  EXPECT_TRUE(LogHas("灌木丛一分，灰背狼扑来！"));
  EXPECT_EQ(LastMessage(), "你遇到了 灰背狼！");
  EXPECT_TRUE(explore->isInBattle);
  EXPECT_TRUE(Shown("BattleButton"));
  // CanLeaveHome is more than a query: when it refuses, it also logs the reason, which the next
  // line reads.
  EXPECT_FALSE(game::ExpeditionModule::CanLeaveHome());
  EXPECT_EQ(LastMessage(), "你正在战斗中，无法离开！");

  // A name the enemy table lacks falls back to an enemy of the sub-area.
  explore->isInBattle = false;
  // The first fight is cleared by hand, because an open encounter would refuse the next
  // exploration.
  explore->currentEnemy.reset();
  OpenEvent(2);
  engine::Random::Script({0});
  ASSERT_TRUE(Click("EventOption1Button"));
  // Stops the test here if no enemy was chosen, before the pointer is followed.
  ASSERT_TRUE(explore->currentEnemy);
  EXPECT_EQ(explore->currentEnemy->EnemyName, "灰背狼");
}

TEST_F(ExplorationModuleTest, EventWithoutResultsEndsAtOnce) {
  // Neither option has a result, so there is nothing to choose: the event closes without a click
  // and the player is free to leave.
  OpenEvent(1);
  EXPECT_EQ(LastMessage(), "无事发生...");
  EXPECT_FALSE(explore->isInEvent);
  EXPECT_FALSE(Shown("EventPanel"));
  EXPECT_TRUE(game::ExpeditionModule::CanLeaveHome());
}

TEST_F(ExplorationModuleTest, FailedEscapeStillPaysAndLeadsIntoTheFight) {
  ExploreWith(3, 3, 0.3);
  ASSERT_TRUE(explore->isInBattle);
  // Kept to show later that the battle receives this same object, not another enemy of the same
  // name.
  std::shared_ptr<game::EnemyData> enemy = explore->currentEnemy;
  explore->Explore();
  EXPECT_EQ(LastMessage(), "你正在战斗中，无法探索！");
  int vit = player->playervit;
  // Escaping draws a stamina cost, a hunger cost and then the outcome. A draw of 0.7 is the lowest
  // that fails, and the cost is paid all the same.
  engine::Random::Script({6, 7, 0.7});
  ASSERT_TRUE(Click("EscapeButton"));
  EXPECT_EQ(LastMessage(), "逃离失败！(消耗体力:6 饥饿值:7)");
  EXPECT_EQ(player->playervit, vit - 6);
  Click("EscapeButton");  // no second attempt while the fight loads
  EXPECT_EQ(player->playervit, vit - 6);
  RunSeconds(1.1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Battle Page");
  EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy, enemy);
}

TEST_F(ExplorationModuleTest, SuccessfulEscapeClosesTheEncounter) {
  ExploreWith(3, 3, 0.3);
  // Just under the border of 0.7, so this escape succeeds; its cost is paid as well.
  engine::Random::Script({5, 5, 0.6999});
  ASSERT_TRUE(Click("EscapeButton"));
  EXPECT_EQ(LastMessage(), "逃离成功！(消耗体力:5 饥饿值:5)");
  EXPECT_FALSE(explore->isInBattle);
  // Both the flag and the enemy have to go, or the closed encounter would leave a stale opponent
  // behind.
  EXPECT_FALSE(explore->currentEnemy);
  EXPECT_FALSE(Shown("BattleButton"));
  EXPECT_TRUE(game::ExpeditionModule::CanLeaveHome());
}

TEST_F(ExplorationModuleTest, FightButtonHandsTheEnemyOver) {
  ExploreWith(3, 3, 0.3);
  ASSERT_TRUE(Click("BattleButton"));
  EXPECT_EQ(LastMessage(), "进入战斗！");
  // The battle scene is checked after a short wait, not straight after the click.
  RunSeconds(1.1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Battle Page");
  ASSERT_TRUE(game::BattleDataTransfer::CurrentEnemy);
  EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy->EnemyName, "灰背狼");
}

TEST_F(ExplorationModuleTest, WorksWhenTheItemStoreWasReplaced) {
  // The modules have already started, so a pointer to the old store kept since then would now
  // dangle. The find of 3 must land in the new instance.
  game::ItemStorage::DestroyInstance();
  engine::Engine::Frame(0.016f);
  ExploreWith(3, 3, 0.5, {1, 0.0, 3});
  EXPECT_EQ(game::ItemStorage::Instance()->GetItemCount(1), 3);
}

TEST_F(ExplorationModuleTest, GatheringFindsUpToTwoKinds) {
  Clock("溪谷密林");
  // Two kinds: weight draws 0 and 0 give 蘑菇 then 草药; quantities 4 and 1.
  engine::Random::Script({2, 2, 10, 0.1, 2, 0.0, 0.0, 4, 1});
  // The earlier draws are 2 stamina, 2 hunger, 10 minutes, an outcome of 0.1 for a find, and 2
  // kinds.
  ASSERT_TRUE(Click("GatherButton"));
  EXPECT_EQ(LastMessage(), "开始采集... (消耗体力:2 饥饿值:2)");
  RunSeconds(1.7);
  EXPECT_EQ(LastMessage(), "采集获得：蘑菇 x4、草药 x1");
  EXPECT_FALSE(gather->isGathering);

  // Gathering has its own shares: 0.8 is an encounter here, though the same draw would be a find
  // when exploring.
  engine::Random::Script({2, 2, 10, 0.8});
  ASSERT_TRUE(Click("GatherButton"));
  RunSeconds(1.7);
  EXPECT_EQ(LastMessage(), "采集时惊动了 灰背狼！");
  ASSERT_TRUE(gather->isInBattle);
  engine::Random::Script({5, 5, 0.0});
  ASSERT_TRUE(Click("EscapeButton"));
  EXPECT_FALSE(gather->isInBattle);
  EXPECT_FALSE(Shown("BattleButton"));
}

// While an encounter or an event is open, or a search is under way, no other action rolls or
// spends time: each is refused, so nothing replaces the open business and no hour passes.
TEST_F(ExplorationModuleTest, EveryActionIsRefusedWhileSomethingIsOpen) {
  game::sceneont* clock = Clock("溪谷密林");
  engine::GameObject* area = engine::GameObject::Create("Functionalarea");
  auto* functional = area->AddComponent<game::Functionalarea>();
  // Takes the meters and clock first, tries each action, then compares. The argument tells which
  // refusal to expect: an encounter names the refused action, as in 无法休息, while an event gives one
  // message for all three.
  auto refusedAll = [&](bool encounter) {
    // Hours are counted in, so a clock that passes a full hour cannot look unchanged.
    int minutes = clock->Min + 60 * clock->Hour;
    int hunger = player->playerres, vit = player->playervit;
    std::pair<std::function<void()>, std::string> actions[] = {{[&] { gather->Gather(); }, "采集"},
                                                               {[&] { explore->Explore(); }, "探索"},
                                                               {[&] { functional->Rest(); }, "休息"}};
    for (auto& [act, what] : actions) {
      act();
      EXPECT_EQ(LastMessage(), encounter ? "你正在战斗中，无法" + what + "！" : "正在处理事件，请选择选项！") << what;
    }
    // Longer than a gathering or an exploration takes, so a routine started by mistake would have
    // time to show its effects.
    RunSeconds(2.2);
    EXPECT_EQ(clock->Min + 60 * clock->Hour, minutes);
    EXPECT_EQ(player->playerres, hunger);
    EXPECT_EQ(player->playervit, vit);
    EXPECT_FALSE(gather->isGathering);
    EXPECT_FALSE(explore->isExploring);
  };

  // An exploration encounter refuses gathering, exploring and resting alike.
  ExploreWith(3, 3, 0.3);
  ASSERT_TRUE(explore->isInBattle);
  std::shared_ptr<game::EnemyData> enemy = explore->currentEnemy;
  refusedAll(true);
  // The same enemy must still be waiting; a refused action may not swap it for a new one.
  EXPECT_EQ(explore->currentEnemy, enemy);
  // The encounter belongs to the module that met it, so the other module's flag stays false.
  EXPECT_FALSE(gather->isInBattle);
  engine::Random::Script({5, 5, 0.0});
  // The outcome draw of 0.0 makes the escape succeed and clears the way for the next part.
  ASSERT_TRUE(Click("EscapeButton"));

  // A gathering encounter does the same.
  // Its ten minutes bring the clock to half an hour: the drain draws 2 and 1 before the outcome.
  engine::Random::Script({2, 2, 10, 2, 1, 0.8});
  ASSERT_TRUE(Click("GatherButton"));
  RunSeconds(1.7);
  ASSERT_TRUE(gather->isInBattle) << LastMessage();
  refusedAll(true);
  EXPECT_FALSE(explore->isInBattle);
  engine::Random::Script({5, 5, 0.0});
  ASSERT_TRUE(Click("EscapeButton"));

  // An open event: the choice comes first.
  OpenEvent(0);
  ASSERT_TRUE(explore->isInEvent);
  refusedAll(false);
  EXPECT_TRUE(explore->isInEvent);
  engine::Random::Script({0});
  ASSERT_TRUE(Click("EventOption1Button"));

  // A search under way: the other actions wait for its outcome.
  engine::Random::Script({3, 3, 20, 0.99});
  int vitBefore = player->playervit;
  // Clicked directly instead of through ExploreWith, which would let the search finish before the
  // other actions are tried.
  ASSERT_TRUE(Click("ExploreButton"));
  gather->Gather();
  EXPECT_EQ(LastMessage(), "正在探索中，请稍候...");
  functional->Rest();
  EXPECT_EQ(LastMessage(), "正在探索中，请稍候...");
  RunSeconds(2.2);
  EXPECT_FALSE(explore->isExploring);
  EXPECT_FALSE(gather->isGathering);
  EXPECT_EQ(player->playervit, vitBefore - 3);  // only the exploration was paid
}

TEST_F(ExplorationModuleTest, GatheringInASpecialPlaceAndWithTooLittleHunger) {
  Clock("岛中心火山");
  player->playerres = 1;
  // Three draws are enough, as a special place rolls no outcome.
  engine::Random::Script({2, 3, 10});
  ASSERT_TRUE(Click("GatherButton"));
  EXPECT_TRUE(LogHas("饥饿值不足！将消耗生命代替！"));
  // A cost of 3 against 1 hunger leaves 2 missing, which take 4 health. The toll of the place then
  // takes 5 more: 100 - 4 - 5 = 91.
  EXPECT_EQ(player->playerhp, 96) << "round(100 x 2 / 50)";
  RunSeconds(1.7);
  EXPECT_EQ(LastMessage(), "你损失了 5 点生命值和 20 点精神值。");
  EXPECT_EQ(player->playerhp, 91);
  EXPECT_FALSE(gather->isGathering);
}

}  // namespace
