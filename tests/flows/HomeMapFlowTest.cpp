#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/headless/EventSystem.h"
#include "app/headless/Runner.h"
#include "engine/Scene.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "game/archive/GameSaveManager.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/EnemyDataManager.h"
#include "game/home/ExplorationModule.h"
#include "game/home/Functionalarea.h"
#include "game/passive/PassiveManager.h"
#include "support/RunReset.h"
#include "support/StateFixture.h"

namespace {

// The home page's actions and the map page, driven as a player would through the headless runner.
class HomeMapFlowTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    testsupport::ResetShellAndRun();
    app::HeadlessRunner::Options options;
    options.seed = 11;
    runner = std::make_unique<app::HeadlessRunner>(options);
    Run("scene SampleScene");
    // The clock moves only through the actions under test unless a test lets it run.
    game::sceneont::Instance()->TimeSpeed = 1e9f;
    game::playerattributes& p = Player();
    p.playermaxres = p.playerres = 100;
    p.playermaxsan = p.playersan = 100;
    p.playermaxhp = 100;
    p.playerhp = 50;
  }
  void TearDown() override {
    runner.reset();
    StateTest::TearDown();
    testsupport::ResetShellAndRun();
  }
  void Run(const std::string& line) {
    app::CommandResult result = runner->Execute(line);
    ASSERT_TRUE(result.ok) << line << "\n" << result.output;
  }
  static game::playerattributes& Player() { return *game::running::Instance()->player; }
  // Game minutes since the start of the calendar.
  static long Minutes() {
    const game::sceneont& c = *game::sceneont::Instance();
    long days = (static_cast<long>(c.Year) * 4 + c.SeasonIndex()) * game::sceneont::kDaysPerSeason + c.SeasonDay;
    return (days * 24 + c.Hour) * 60 + c.Min;
  }
  static bool Active(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name, true);
    return object && object->activeInHierarchy();
  }
  static std::string Shown(const char* name) {
    engine::GameObject* object = engine::SceneManager::Find(name, true);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text " + std::string(name) + ">";
  }
  static bool LogHas(const std::string& text) {
    return game::Information::Instance()->GetAllMessages().find(text) != std::string::npos;
  }
  void ChooseDestination(const std::string& region, const std::string& area) {
    Run("click MapButton");
    Run("expect-scene Map Page");
    Run("click RegionButton_" + region);
    Run("click AreaButton_" + area);
    Run("frames 1");
    Run("expect-text LocationinformationText 是否确定前往" + region + "的" + area + "？");
  }
  void Travel(const std::string& region, const std::string& area) {
    ChooseDestination(region, area);
    Run("click ConfirmButton");
  }
  // Saves through the home menu, then loads that save through the menu.
  void SaveAndLoad() {
    Run("click MenuButton");
    Run("click SaveButton");
    Run("click MenuLoadButton");
    Run("click MenuConfirmButton");
    Run("frames 1");
    Run("expect-scene SampleScene");
  }
  std::unique_ptr<app::HeadlessRunner> runner;
};

TEST_F(HomeMapFlowTest, TheHomeSceneHoldsTheActionsAndThePassiveManager) {
  for (const char* name : {"ExploreButton", "GatherButton", "RestButton", "MapButton", "BackpackButton", "SkillsButton",
                           "PersonalButton", "MenuButton"})
    EXPECT_TRUE(Active(name)) << name;
  EXPECT_FALSE(Active("MenuPanel"));
  ASSERT_NE(game::PassiveManager::Instance(), nullptr);
  // A second visit keeps the first manager.
  game::PassiveManager* manager = game::PassiveManager::Instance();
  Run("click MapButton");
  Run("click BackButton");
  Run("expect-scene SampleScene");
  EXPECT_EQ(game::PassiveManager::Instance(), manager);
  EXPECT_EQ(engine::SceneManager::FindObjectsOfType<game::PassiveManager>(true).size(), 1u);
}

TEST_F(HomeMapFlowTest, RestTakesAnHourAndHealsATenth) {
  Player().playervit = 0;
  long before = Minutes();
  Run("click RestButton");
  EXPECT_EQ(Minutes() - before, 60);
  EXPECT_EQ(Player().playerhp, 60);
  EXPECT_GE(Player().playervit, 7);
  EXPECT_LE(Player().playervit, 11);
  // Two drains of 2 or 3 on the way, and the rest's own 3.
  EXPECT_GE(Player().playerres, 100 - 6 - 3);
  EXPECT_LE(Player().playerres, 100 - 4 - 3);
  EXPECT_TRUE(LogHas("休息了一小时，回复了 10 生命值、" + std::to_string(Player().playervit) + " 体力，消耗了 " +
                     std::to_string(100 - Player().playerres) + " 点饥饿值"))
      << game::Information::Instance()->GetAllMessages();

  Player().playerres = 2;
  before = Minutes();
  Run("click RestButton");
  EXPECT_EQ(Minutes(), before);
  EXPECT_TRUE(LogHas("饿着肚子无法休息！"));
}

TEST_F(HomeMapFlowTest, RestAtFullHealthClaimsNoRecovery) {
  game::playerattributes& p = Player();
  p.playerhp = p.playermaxhp;
  p.playervit = p.playermaxvit;
  p.playermny = p.playermaxmny;
  Run("click RestButton");
  // The sanity the hour's drains took comes back, so nothing but the hunger of the hour is named.
  const std::string log = game::Information::Instance()->GetAllMessages();
  const std::string line = log.substr(log.rfind('\n') + 1);
  EXPECT_EQ(line, "休息了一小时，消耗了 " + std::to_string(100 - p.playerres) + " 点饥饿值");
  EXPECT_GE(100 - p.playerres, 7);
  EXPECT_EQ(p.playerhp, p.playermaxhp);
}

TEST_F(HomeMapFlowTest, TheMenuStopsTheClockAndLeavingTheSceneStartsItAgain) {
  game::sceneont::Instance()->TimeSpeed = 1;
  Run("click MenuButton");
  EXPECT_TRUE(Active("MenuPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  long paused = Minutes();
  Run("wait 5");
  EXPECT_EQ(Minutes(), paused);

  // Escape closes it and the time runs again.
  Run("key Escape");
  EXPECT_FALSE(Active("MenuPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Run("wait 3");
  EXPECT_GE(Minutes() - paused, 2);

  // A page left while the menu is open does not stay paused.
  Run("key Escape");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Run("click MapButton");
  Run("expect-scene Map Page");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  long onMap = Minutes();
  Run("wait 3");
  EXPECT_GE(Minutes() - onMap, 2);
  // Back home the menu starts hidden.
  Run("click BackButton");
  Run("expect-scene SampleScene");
  EXPECT_FALSE(Active("MenuPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HomeMapFlowTest, TheMenuSavesLoadsAndExitsToTheStartMenu) {
  Run("click MenuButton");
  Run("click SaveButton");
  EXPECT_TRUE(engine::Storage::Exists(game::GameSaveManager::SAVE_FILE_NAME));
  EXPECT_TRUE(LogHas("游戏已保存！"));
  Player().playerhp = 7;

  Run("click MenuLoadButton");
  Run("click MenuConfirmButton");
  Run("frames 1");
  Run("expect-scene SampleScene");
  EXPECT_EQ(Player().playerhp, 50);
  EXPECT_FALSE(Active("MenuPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::SceneManager::FindObjectsOfType<game::PassiveManager>(true).size(), 1u);

  Run("click MenuButton");
  Run("click ExitButton");
  Run("click MenuConfirmButton");
  Run("frames 1");
  Run("expect-scene Start interface");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(game::running::Existing(), nullptr);
  EXPECT_EQ(game::PassiveManager::Instance(), nullptr);
  EXPECT_TRUE(engine::Storage::Exists(game::GameSaveManager::SAVE_FILE_NAME));
}

// The menu's load and exit ask first and name what they drop; Escape closes the question before
// the menu, and the exit can save first.
TEST_F(HomeMapFlowTest, LoadAndExitAskFirstNamingWhatIsLost) {
  Run("click MenuButton");
  // No save at all: the load only says so, nothing is asked.
  Run("click MenuLoadButton");
  EXPECT_FALSE(Active("MenuConfirmPanel"));
  Run("expect-scene SampleScene");
  Run("click ExitButton");
  EXPECT_TRUE(Active("MenuConfirmPanel"));
  EXPECT_EQ(Shown("MenuConfirmText"), "返回主菜单？\n本局还没有保存过：从开局到现在的全部进度都将丢失。");
  EXPECT_TRUE(Active("SaveThenExitButton"));
  Run("expect-text MenuConfirmButton 不保存返回");
  Run("key Escape");
  EXPECT_FALSE(Active("MenuConfirmPanel"));
  EXPECT_TRUE(Active("MenuPanel")) << "Escape closes the question first";
  Run("click SaveButton");
  Run("key Escape");

  // Twenty game minutes after the save.
  for (int i = 0; i < 20; ++i) game::sceneont::Instance()->TimeChange();
  Player().playerhp = 7;
  Run("click MenuButton");
  Run("click MenuLoadButton");
  EXPECT_EQ(Shown("MenuConfirmText"), "读取存档？\n上次保存之后的 20 分钟（游戏时间）的进度都将丢失。");
  EXPECT_FALSE(Active("SaveThenExitButton"));
  Run("click MenuCancelButton");
  EXPECT_FALSE(Active("MenuConfirmPanel"));
  EXPECT_EQ(Player().playerhp, 7) << "a cancelled load changes nothing";
  for (int i = 0; i < 75; ++i) game::sceneont::Instance()->TimeChange();
  Run("click ExitButton");
  EXPECT_EQ(Shown("MenuConfirmText"), "返回主菜单？\n上次保存之后的 1 小时 35 分钟（游戏时间）的进度都将丢失。");

  // Save and leave: the save then holds the health of now.
  Run("click SaveThenExitButton");
  Run("frames 1");
  Run("expect-scene Start interface");
  ASSERT_TRUE(game::GameSaveManager::Instance()->LoadGame());
  EXPECT_EQ(Player().playerhp, 7);
  EXPECT_TRUE(game::sceneont::Instance()->HasSaveMark());
  EXPECT_EQ(game::sceneont::Instance()->MinutesSinceSave(), 0);
}

TEST_F(HomeMapFlowTest, TravelWithinTheRegionTakesAnHour) {
  long before = Minutes();
  Travel("维瑟瑞亚中部", "翠风草原");
  Run("expect-scene SampleScene");
  EXPECT_EQ(Minutes() - before, 60);
  Run("expect-text location 所在地：维瑟瑞亚中部");
  Run("expect-text environment 环境：翠风草原");
  // The arrival line names the way's toll: hunger and sanity from 100 each before the move.
  EXPECT_TRUE(LogHas("前往翠风草原，消耗1小时，途中消耗了 " + std::to_string(100 - Player().playerres) + " 点饥饿值、" +
                     std::to_string(100 - Player().playersan) + " 点精神值"))
      << game::Information::Instance()->GetAllMessages();
  EXPECT_FALSE(LogHas("环境，消耗"));
}

TEST_F(HomeMapFlowTest, TravelToANeighbourTakesTwelveHoursAndDrainsOnTheWay) {
  long before = Minutes();
  Travel("维瑟瑞亚北部", "北境松林");
  Run("expect-scene SampleScene");
  EXPECT_EQ(Minutes() - before, 720);
  Run("expect-text location 所在地：维瑟瑞亚北部");
  Run("expect-text environment 环境：北境松林");
  EXPECT_TRUE(LogHas("前往维瑟瑞亚北部，消耗12小时，途中消耗了 " + std::to_string(100 - Player().playerres) +
                     " 点饥饿值、" + std::to_string(100 - Player().playersan) + " 点精神值"))
      << game::Information::Instance()->GetAllMessages();
  // 24 drains of 2 or 3 hunger and 1 to 3 sanity.
  EXPECT_LE(Player().playerres, 100 - 48);
  EXPECT_GE(Player().playerres, 100 - 72);
  EXPECT_LE(Player().playersan, 100 - 24);
}

TEST_F(HomeMapFlowTest, ARegionWithoutALinkAndTooLittleHungerAreRefused) {
  long before = Minutes();
  Travel("索拉瑞斯", "烈阳沙海");
  Run("expect-scene Map Page");
  EXPECT_TRUE(Active("RestrictionTipPanel"));
  EXPECT_FALSE(Active("ConfirmationWindow"));
  EXPECT_EQ(Minutes(), before);
  EXPECT_EQ(game::sceneont::Instance()->Location, "维瑟瑞亚中部");
  Run("wait 1.2");
  EXPECT_FALSE(Active("RestrictionTipPanel"));

  Player().playerres = 69;
  Run("click RegionButton_维瑟瑞亚北部");
  Run("click AreaButton_北境松林");
  Run("click ConfirmButton");
  Run("expect-scene Map Page");
  EXPECT_TRUE(Active("ResourceWarningPanel"));
  EXPECT_EQ(Minutes(), before);
  // The tip fades; the log keeps the reason.
  EXPECT_TRUE(LogHas("饥饿值或精神值不足，无法出发！需要两者都不低于70，现有饥饿值69、精神值100。"))
      << game::Information::Instance()->GetAllMessages();
  EXPECT_TRUE(LogHas("无法从维瑟瑞亚中部直接前往索拉瑞斯！"));
  // Cancel closes the question and goes nowhere.
  Run("click AreaButton_北境松林");
  Run("click CancelButton");
  EXPECT_FALSE(Active("ConfirmationWindow"));
  Run("expect-scene Map Page");
}

// The question names what the way costs and what it needs; the back key closes it before it
// leaves the page.
TEST_F(HomeMapFlowTest, TheConfirmationNamesTheCostAndTheBackKeyClosesItFirst) {
  Player().playerres = 79;
  Player().playersan = 71;
  ChooseDestination("维瑟瑞亚北部", "北境松林");
  EXPECT_EQ(
      Shown("TravelCostText"),
      "路程12小时，途中饥饿值减少48~72、精神值减少24~72\n出发需要饥饿值和精神值都不低于70（现有饥饿值79、精神值71）");
  Run("key Escape");
  Run("expect-scene Map Page");
  EXPECT_FALSE(Active("ConfirmationWindow"));
  EXPECT_EQ(game::sceneont::Instance()->Location, "维瑟瑞亚中部");

  Run("click RegionButton_维瑟瑞亚中部");
  Run("click AreaButton_翠风草原");
  Run("frames 1");
  EXPECT_EQ(Shown("TravelCostText"),
            "路程1小时，途中饥饿值减少4~6、精神值减少2~6\n出发需要饥饿值和精神值都不低于15（现有饥饿值79、精神值71）");
  Player().isHungerLocked = true;
  Run("frames 1");
  EXPECT_EQ(Shown("TravelCostText"),
            "路程1小时，途中饥饿值不减（饥饿锁定）、精神值减少2~"
            "6\n出发需要饥饿值和精神值都不低于15（现有饥饿值79、精神值71）");
  Player().isHungerLocked = false;
  Run("key Escape");
  Run("expect-scene Map Page");
  Run("key Escape");
  Run("frames 1");
  Run("expect-scene SampleScene");
}

// A skeleton may roll a maximum hunger below the 70 a journey asks: full, it still sets off, and
// the confirmation and a refusal name the hunger it needs.
TEST_F(HomeMapFlowTest, ASkeletonOfMaximumHungerBelowSeventyTravelsWhenFull) {
  const auto templates = game::playerattributes::LoadRaceTemplates();
  const auto skeleton = std::find_if(templates.begin(), templates.end(),
                                     [](const auto& row) { return row.playerrace == "骷髅"; });
  ASSERT_NE(skeleton, templates.end()) << "PlayerAttributes has no 骷髅";
  ASSERT_LE(skeleton->minplayermaxres, 65) << "a 骷髅 no longer rolls a maximum hunger of 65";
  ASSERT_GE(skeleton->maxplayermaxsan, 70);
  game::playerattributes& p = Player();
  p.playerrace = "骷髅";
  p.playermaxres = p.playerres = 65;
  p.playermaxsan = p.playersan = skeleton->maxplayermaxsan;

  p.playerres = 64;
  Travel("维瑟瑞亚北部", "北境松林");
  Run("expect-scene Map Page");
  EXPECT_TRUE(LogHas("饥饿值或精神值不足，无法出发！需要饥饿值不低于65、精神值不低于70，现有饥饿值64"))
      << game::Information::Instance()->GetAllMessages();
  Run("click BackButton");
  Run("expect-scene SampleScene");

  p.playerres = 65;
  ChooseDestination("维瑟瑞亚北部", "北境松林");
  EXPECT_EQ(Shown("TravelCostText"),
            "路程12小时，途中饥饿值减少48~72、精神值减少24~72\n出发需要饥饿值不低于65、精神值不低于70（现有饥饿值65、精神值" +
                std::to_string(p.playersan) + "）");
  const long before = Minutes();
  Run("click ConfirmButton");
  Run("expect-scene SampleScene");
  EXPECT_EQ(Minutes() - before, 720);
  EXPECT_EQ(game::sceneont::Instance()->Location, "维瑟瑞亚北部");
  Run("expect-text location 所在地：维瑟瑞亚北部");
}

// At the lowest meters a move allows, the arrival line names exactly what the way took.
TEST_F(HomeMapFlowTest, AJourneyAtLowMetersNamesEveryMeterItTook) {
  Player().playerres = 15;
  Player().playersan = 15;
  Player().playerhp = 100;
  Travel("维瑟瑞亚中部", "翠风草原");
  Run("expect-scene SampleScene");
  const int hungerLost = 15 - Player().playerres;
  const int sanityLost = 15 - Player().playersan;
  EXPECT_TRUE(LogHas("前往翠风草原，消耗1小时，途中消耗了 " + std::to_string(hungerLost) + " 点饥饿值、" +
                     std::to_string(sanityLost) + " 点精神值"))
      << game::Information::Instance()->GetAllMessages();

  EXPECT_EQ(Player().playerhp, 100);
  EXPECT_FALSE(LogHas("点生命值")) << "health the way did not take is not named";
}

// A way walked without sanity costs health, and the arrival line names that too.
TEST_F(HomeMapFlowTest, AJourneyWithoutSanityNamesTheHealthItTook) {
  Player().playermaxsan = Player().playersan = 1;  // the need is what the character can hold
  Player().playerhp = Player().playermaxhp = 100;
  Travel("维瑟瑞亚中部", "翠风草原");
  Run("expect-scene SampleScene");
  const int healthLost = 100 - Player().playerhp;
  ASSERT_GT(healthLost, 0) << "the second drain of the hour finds no sanity left";
  const std::string log = game::Information::Instance()->GetAllMessages();
  const std::string arrival = log.substr(log.rfind("前往翠风草原"));
  EXPECT_NE(arrival.find("、1 点精神值、" + std::to_string(healthLost) + " 点生命值"), std::string::npos) << log;
}

TEST_F(HomeMapFlowTest, DyingOnTheWayEndsTheRun) {
  ChooseDestination("维瑟瑞亚中部", "翠风草原");
  // The last health goes in the very moment the player sets off.
  app::EventSystem::Post([] { Player().playerhp = 0; });
  Run("click ConfirmButton");
  Run("expect-scene End screen");
  EXPECT_EQ(game::sceneont::Instance()->Environment, "溪谷密林");
  EXPECT_TRUE(LogHas("你在旅途中倒下了...游戏结束"));
  EXPECT_FALSE(LogHas("你倒下了...游戏结束")) << "the run ends once";
}

// A death by hunger: the exploring that costs the last health names its toll on the end screen.
TEST_F(HomeMapFlowTest, ADeathByHungerShowsItsCauseOnTheEndScreen) {
  Player().playerres = 0;
  Player().playerhp = 1;
  Player().playervit = Player().playermaxvit;
  Run("click ExploreButton");
  Run("frames 2");
  Run("expect-scene End screen");
  const std::string cause = Shown("EndCauseText");
  EXPECT_TRUE(cause.find("由于饥饿值不足，你损失了 1 点生命值！\n你倒下了...") != std::string::npos) << cause;
  EXPECT_EQ(cause.substr(cause.rfind('\n') + 1), "你倒下了...") << cause;
  // Lines from before the fatal moment are not part of it.
  EXPECT_EQ(cause.find("游戏已保存"), std::string::npos) << cause;
}

TEST_F(HomeMapFlowTest, FromASaveWithoutSanityWaitingAtHomeEndsTheRun) {
  Player().playersan = 0;
  Player().playerhp = 1;
  SaveAndLoad();
  Run("expect-text hp 生命：1/100");
  Run("expect-text san 精神值：0/100");
  // The loaded clock runs at its own pace: the first drain comes after 30 game minutes.
  Run("wait 25");
  Run("expect-scene SampleScene");
  Run("wait 8");
  Run("expect-scene End screen");
  EXPECT_EQ(Player().playerhp, 0);
  EXPECT_TRUE(LogHas("精神值已达极限，生命值减少1点！\n你倒下了...游戏结束"))
      << game::Information::Instance()->GetAllMessages();
  // The end screen names the loss that ended the run under its two texts.
  Run("expect-text Title 你倒下了");
  Run("expect-text EndText 这段旅程到此结束");
  EXPECT_EQ(Shown("EndCauseText"), "精神值已达极限，生命值减少1点！\n你倒下了...游戏结束");
  // The clock keeps running on the end screen; the run does not end a second time.
  Run("wait 35");
  Run("expect-scene End screen");
  const std::string log = game::Information::Instance()->GetAllMessages();
  EXPECT_EQ(log.find("你倒下了...游戏结束"), log.rfind("你倒下了...游戏结束"));
  EXPECT_EQ(log.find("生命值减少"), log.rfind("生命值减少")) << "a drain that takes no health tells no loss";
}

TEST_F(HomeMapFlowTest, TheTeaLockCountsMinutesOfUnpausedPlayNotGameMinutes) {
  game::ItemStorage* store = game::ItemStorage::Instance();
  ASSERT_EQ(store->AddItem(store->GetItemDataById(90173), 1), 1);
  Run("click BackpackButton");
  Run("frames 2");
  Run("click ItemButton_90173_刹那永恒茶");
  Run("click UseButton");
  EXPECT_EQ(Player().hungerLockRemainingMinutes, 720);
  Run("click BackButton");
  Run("expect-scene SampleScene");
  SaveAndLoad();
  ASSERT_EQ(Player().hungerLockRemainingMinutes, 720);
  ASSERT_TRUE(Player().isHungerLocked);

  Run("wait 60");
  EXPECT_EQ(Player().hungerLockRemainingMinutes, 719);
  // Paused by the menu the count stands still; an hour of rest is no play time.
  Run("click MenuButton");
  Run("wait 30");
  Run("key Escape");
  Run("click RestButton");
  EXPECT_TRUE(LogHas("休息了一小时"));
  EXPECT_EQ(Player().hungerLockRemainingMinutes, 719);
  Run("wait 60");
  EXPECT_EQ(Player().hungerLockRemainingMinutes, 718);
  EXPECT_TRUE(Player().isHungerLocked);
}

TEST_F(HomeMapFlowTest, GoingToBattleTakesWhateverEnemyWasHandedOver) {
  // No button calls it; the action runs inside a frame as a button's would.
  auto goToBattle = [] {
    app::EventSystem::Post([] { engine::SceneManager::FindObjectOfType<game::Functionalarea>()->GoToBattle(); });
  };
  // Nothing handed over: the battle refuses and the player is back home.
  goToBattle();
  Run("frames 2");
  Run("expect-scene SampleScene");
  EXPECT_TRUE(LogHas("未获取到敌人数据！"));

  game::EnemyDataManager::LoadAllEnemies();
  game::BattleDataTransfer::CurrentEnemy = game::EnemyDataManager::GetEnemyByName("灰背狼");
  ASSERT_TRUE(game::BattleDataTransfer::CurrentEnemy);
  goToBattle();
  Run("frames 2");
  Run("expect-scene Battle Page");
  EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy, nullptr) << "the battle took the enemy";
}

TEST_F(HomeMapFlowTest, PageButtonsOpenTheirPagesAndBackReturnsHome) {
  const std::pair<const char*, const char*> pages[] = {{"MapButton", "Map Page"},
                                                       {"BackpackButton", "Backpack Page"},
                                                       {"SkillsButton", "Skills Page"},
                                                       {"PersonalButton", "PersonalPanel"}};
  for (const auto& [button, scene] : pages) {
    SCOPED_TRACE(button);
    Run(std::string("click ") + button);
    Run(std::string("expect-scene ") + scene);
    Run("click BackButton");
    Run("expect-scene SampleScene");
  }
  // The keys: M opens the map, Escape on the map goes home.
  Run("key M");
  Run("expect-scene Map Page");
  Run("key Escape");
  Run("expect-scene SampleScene");
  EXPECT_FALSE(Active("MenuPanel"));
}

TEST_F(HomeMapFlowTest, PagesStayShutWhileAnEncounterOrAnEventIsOpen) {
  auto* module = engine::SceneManager::FindObjectOfType<game::ExplorationModule>(true);
  ASSERT_NE(module, nullptr);
  for (bool encounter : {true, false}) {
    SCOPED_TRACE(encounter ? "encounter" : "event");
    module->isInBattle = encounter;
    module->isInEvent = !encounter;
    for (const char* button : {"MapButton", "BackpackButton", "SkillsButton", "PersonalButton"}) {
      Run(std::string("click ") + button);
      Run("expect-scene SampleScene");
    }
    Run("key M");
    Run("expect-scene SampleScene");
    EXPECT_TRUE(LogHas(encounter ? "你正在战斗中，无法离开！" : "正在处理事件，请选择选项！"));
  }
  module->isInBattle = module->isInEvent = false;
  Run("click MapButton");
  Run("expect-scene Map Page");
}

}  // namespace
