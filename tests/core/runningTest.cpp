/*
 * Checks the object that holds the player during a run: rolling the player, refreshing the stat
 * labels, cleaning a typed name, timed food effects, the end of a run and evolution. Tests change
 * the player's fields directly, step the engine frame by frame, and compare label texts or the
 * whole message log. One second of unpaused play is one game minute, so the loops of one-second
 * frames count game minutes.
 */
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "support/StateFixture.h"

namespace {

using game::running;

constexpr const char* kHud[] = {"title", "name", "race", "level", "exp", "hp",  "atk", "def",
                                "vit",   "mny",  "res",  "san",   "spd", "cri", "dmg"};

class RunningTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // Each minimum equals its maximum and there is one race, so the random roll has a single
    // outcome and the tests can expect exact numbers.
    engine::Resources::SetOverride("PlayerAttributes", R"([{"playerrace": "史莱姆", "minplayermaxhp": 120,
      "maxplayermaxhp": 120, "minplayeratk": 9, "maxplayeratk": 9, "minplayerdef": 8, "maxplayerdef": 8,
      "minplayerspd": 7, "maxplayerspd": 7, "minplayermaxvit": 100, "maxplayermaxvit": 100,
      "minplayermaxmny": 90, "maxplayermaxmny": 90, "minplayermaxres": 80, "maxplayermaxres": 80,
      "minplayermaxsan": 70, "maxplayermaxsan": 70}])");
    // InputName loads this scene once it has stored the name, so it has to be registered.
    engine::SceneManager::Register("SampleScene", [] {});
  }
  // Every label starts with the text 旧, so a label that still shows it was not refreshed.
  static void BuildHud(bool withTitle, bool withName) {
    for (const char* name : kHud) {
      if ((!withTitle && std::string(name) == "title") || (!withName && std::string(name) == "name")) continue;
      engine::ui::Label(nullptr, name, {0, 0, 10, 10}, "旧");
    }
  }
  // Duration is in hours and interval in game minutes. The last three numbers are added to the
  // matching meters at each tick, and a negative one takes away.
  static game::ItemStorage::ItemData Food(int duration, int interval, int vit, int mny, int san) {
    game::ItemStorage::ItemData food;
    food.ID = 90100;
    food.ItemName = "炖肉";
    food.FoodDuration = duration;
    food.FoodInterval = interval;
    food.FoodReplyVit = vit;
    food.FoodReplyMny = mny;
    food.FoodReplySan = san;
    return food;
  }
  static std::string Log() { return game::Information::Instance()->GetAllMessages(); }
};

TEST_F(RunningTest, CreationRollsThePlayerAndTellsListeners) {
  int raised = 0;
  // The event is raised while the instance is being created, so the subscription must come before
  // the first Instance() call. The listener holds a reference to a local variable and has to be
  // removed before the test returns.
  auto token = running::OnPlayerInitialized().Subscribe([&] { ++raised; });
  running* run = running::Instance();
  running::OnPlayerInitialized().Unsubscribe(token);
  ASSERT_TRUE(run->player);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(run->player->playername, "无");
  EXPECT_EQ(run->player->playerrace, "史莱姆");
  EXPECT_EQ(running::Instance(), run);
}

TEST_F(RunningTest, StatTextsRefreshEveryFrame) {
  engine::SceneManager::Register("Hud", [] { BuildHud(true, true); });
  engine::SceneManager::LoadScene("Hud");
  running* run = running::Instance();
  // Loading the scene again gives the existing instance a fresh set of labels. The checks below
  // read these and not the ones built before it was created.
  engine::SceneManager::LoadScene("Hud");
  run->player->playerhp = 33;
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(TextOf("title"), "称号：无");  // outside the home scene no title is worn
  EXPECT_EQ(TextOf("name"), "姓名：无");
  EXPECT_EQ(TextOf("race"), "种族：史莱姆");
  EXPECT_EQ(TextOf("level"), "等级：1");
  EXPECT_EQ(TextOf("exp"), "经验：0/100");
  EXPECT_EQ(TextOf("hp"), "生命：33/120");
  EXPECT_EQ(TextOf("atk"), "攻击：9");
  EXPECT_EQ(TextOf("def"), "防御：8");
  EXPECT_EQ(TextOf("vit"), "体力：100/100");
  EXPECT_EQ(TextOf("mny"), "精神力：90/90");
  EXPECT_EQ(TextOf("res"), "饥饿值：80/80");
  EXPECT_EQ(TextOf("san"), "精神值：70/70");
  EXPECT_EQ(TextOf("spd"), "速度：7");
  EXPECT_EQ(TextOf("cri"), "暴击率：10%");
  EXPECT_EQ(TextOf("dmg"), "暴击伤害：150%");
}

TEST_F(RunningTest, MissingTitleStillRefreshesMissingNameRefreshesNothing) {
  engine::SceneManager::Register("NoTitle", [] { BuildHud(false, true); });
  engine::SceneManager::Register("NoName", [] { BuildHud(true, false); });
  running* run = running::Instance();
  engine::SceneManager::LoadScene("NoTitle");
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(TextOf("hp"), "生命：120/120");
  // Without the name label the whole refresh is skipped, even for labels that exist, so hp and
  // race keep their old text.
  engine::SceneManager::LoadScene("NoName");
  run->UpdateUI();
  EXPECT_EQ(TextOf("hp"), "旧");
  EXPECT_EQ(TextOf("race"), "旧");
}

TEST_F(RunningTest, NamesAreCleanedAndEmptyGivesWu) {
  running* run = running::Instance();
  struct Case {
    std::string typed;
    std::string stored;
  };
  // Outer spaces, line feeds and tabs are removed, while %s and {0} stay as plain text. The last
  // name has 14 characters and is cut to 12. A name with nothing left becomes 无.
  const Case cases[] = {
      {"", "无"},
      {"   ", "无"},
      {"  阿离 ", "阿离"},
      {"坏\n名字\t%s{0}", "坏名字%s{0}"},
      {"一二三四五六七八九十壹贰叁肆", "一二三四五六七八九十壹贰"},
  };
  for (const Case& c : cases) {
    run->InputName(c.typed);
    EXPECT_EQ(run->player->playername, c.stored) << c.typed;
  }
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene");
  // A name from an edited save may be longer: the stat display shortens it.
  engine::SceneManager::Register("Hud", [] { BuildHud(true, true); });
  engine::SceneManager::LoadScene("Hud");
  // Writing the field directly bypasses the cleaning in InputName. The display then makes its own
  // cut, to 11 characters and an ellipsis, 12 in all, where a typed name is cut without one.
  run->player->playername = std::string(40, 'A');
  run->UpdateUI();
  EXPECT_EQ(TextOf("name"), "姓名：" + std::string(11, 'A') + "…");
}

TEST_F(RunningTest, InputNameReadsTheBoundField) {
  running* run = running::Instance();
  engine::SceneManager::Register("Form", [] { engine::ui::Input(nullptr, "NameInput", {0, 0, 10, 10}, ""); });
  engine::SceneManager::LoadScene("Form");
  auto* field = engine::SceneManager::Find("NameInput")->GetComponent<engine::InputField>();
  run->nameInput = field;
  field->SetText("青木");
  run->InputName();
  EXPECT_EQ(run->player->playername, "青木");
}

TEST_F(RunningTest, FoodLocksCountDownOncePerMinuteOfUnpausedPlay) {
  engine::SceneManager::Register("Plain", [] {});
  engine::SceneManager::LoadScene("Plain");
  running* run = running::Instance();
  game::sceneont* clock = game::sceneont::Instance();
  game::playerattributes& p = *run->player;
  p.playermaxsan = p.playersan = 100000;  // the clock's drains cost no health here
  p.isHungerLocked = true;
  p.hungerLockRemainingMinutes = 3;
  p.gatherCostMultiplier = p.exploreCostMultiplier = 0.3f;
  p.gatherCostReduceDurationMinutes = 2;
  // Time an action spends at once is not play time.
  clock->AddMinutes(720);
  EXPECT_EQ(p.hungerLockRemainingMinutes, 3);
  EXPECT_EQ(p.gatherCostReduceDurationMinutes, 2);

  // Stops one second short of a full count to pin the boundary: the next frame completes 60
  // seconds and lowers both counters by one, 3 to 2 and 2 to 1.
  for (int second = 0; second < 59; ++second) engine::Engine::Frame(1.0f);
  EXPECT_EQ(p.hungerLockRemainingMinutes, 3) << "sixty game minutes make one count, not sixty";
  engine::Engine::Frame(1.0f);
  EXPECT_EQ(p.hungerLockRemainingMinutes, 2);
  EXPECT_EQ(p.gatherCostReduceDurationMinutes, 1);
  engine::Time::SetTimeScale(0);  // paused: the counts stand still
  for (int second = 0; second < 120; ++second) engine::Engine::Frame(1.0f);
  EXPECT_EQ(p.gatherCostReduceDurationMinutes, 1);
  engine::Time::SetTimeScale(1);
  for (int second = 0; second < 60; ++second) engine::Engine::Frame(1.0f);
  // Two counts of the cost reduction: over after 120 seconds of unpaused play.
  EXPECT_EQ(p.gatherCostReduceDurationMinutes, 0);
  EXPECT_FLOAT_EQ(p.gatherCostMultiplier, 1.0f);
  EXPECT_FLOAT_EQ(p.exploreCostMultiplier, 1.0f);
  EXPECT_TRUE(p.isHungerLocked);
  EXPECT_EQ(Log(), "采集探索消耗减免效果已结束。");
  // The hunger lock had three counts, so it needs this third minute of play, 180 seconds in all,
  // and its message follows the other one.
  for (int second = 0; second < 60; ++second) engine::Engine::Frame(1.0f);
  EXPECT_FALSE(p.isHungerLocked);
  EXPECT_EQ(Log(), "采集探索消耗减免效果已结束。\n饥饿锁定效果已结束。");
}

TEST_F(RunningTest, FoodOverTimeTicksAndEnds) {
  running* run = running::Instance();
  game::playerattributes& p = *run->player;
  // Both meters start below their maximum, so neither change is lost to a limit.
  p.playervit = 50;
  p.playersan = 65;
  run->StartFoodDurationEffect(Food(1, 10, 2, 0, -1), "吃下了炖肉。");
  EXPECT_EQ(Log(), "吃下了炖肉。\n开始持续效果：每10分钟回复指定属性，持续1小时。");
  // One hour at ten-minute intervals gives six ticks. These 50 seconds cover five of them: 50 + 5
  // * 2 = 60. The sixth brings stamina to 62 and sanity to 65 - 6 = 59, and the effect ends with
  // it.
  for (int i = 0; i < 5; ++i)
    for (int f = 0; f < 10; ++f) engine::Engine::Frame(1.0f);
  EXPECT_EQ(p.playervit, 60);
  EXPECT_TRUE(run->IsFoodEffectRunning());
  for (int f = 0; f < 10; ++f) engine::Engine::Frame(1.0f);
  EXPECT_EQ(p.playervit, 62);
  EXPECT_EQ(p.playersan, 59);
  EXPECT_FALSE(run->IsFoodEffectRunning());
  std::string log = Log();
  EXPECT_NE(log.find("【炖肉】持续效果：体力+2，精神值-1\n"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - std::string("【炖肉】持续效果结束。").size()), "【炖肉】持续效果结束。");
}

TEST_F(RunningTest, FoodOverTimeSaysNothingAtFullMeters) {
  running* run = running::Instance();
  game::playerattributes& p = *run->player;
  p.playervit = p.playermaxvit;
  // Stamina is full and sanity is already 0, so +2 and -1 change nothing. A tick without a change
  // writes no line, which leaves just the start and end messages.
  p.playersan = 0;
  run->StartFoodDurationEffect(Food(1, 30, 2, 0, -1), "吃下了炖肉。");
  for (int f = 0; f < 70; ++f) engine::Engine::Frame(1.0f);
  EXPECT_FALSE(run->IsFoodEffectRunning());
  EXPECT_EQ(Log(), "吃下了炖肉。\n开始持续效果：每30分钟回复指定属性，持续1小时。\n【炖肉】持续效果结束。");
}

TEST_F(RunningTest, SecondFoodReplacesTheFirstSilently) {
  running* run = running::Instance();
  run->StartFoodDurationEffect(Food(1, 10, 1, 0, 0), "甲");
  engine::Engine::Frame(1.0f);
  // Clearing the log here means that a closing line for the first food would show up in the final
  // comparison.
  game::Information::Instance()->ClearMessages();
  game::ItemStorage::ItemData nothing = Food(1, 30, 0, 0, 0);
  nothing.ItemName = "清水";
  run->StartFoodDurationEffect(nothing, "乙");
  // Runs past the 60 seconds of the second food, so that its end is in the log. Its replies are
  // all zero, so its ticks add no lines.
  for (int f = 0; f < 70; ++f) engine::Engine::Frame(1.0f);
  EXPECT_EQ(Log(), "乙\n开始持续效果：每30分钟回复指定属性，持续1小时。\n【清水】持续效果结束。");
}

TEST_F(RunningTest, AFallenPlayerOutsideABattleEndsTheRunOnceAndGetsNoMoreFood) {
  for (const char* scene : {"Plain", "Battle Page", "End screen"}) engine::SceneManager::Register(scene, [] {});
  engine::SceneManager::LoadScene("Battle Page");
  running* run = running::Instance();
  game::playerattributes& p = *run->player;
  p.playerhp = 0;
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Battle Page") << "the battle settles its own defeat";
  EXPECT_FALSE(running::IsRunOver());

  // The player is revived before leaving the battle scene, because outside it a frame with no
  // health left ends the run.
  p.playerhp = 1;
  engine::SceneManager::LoadScene("Plain");
  p.playervit = 50;
  run->StartFoodDurationEffect(Food(1, 10, 2, 0, 0), "吃下了炖肉。");
  game::Information::Instance()->ClearMessages();
  p.playerhp = 0;
  // Thirty seconds would be three ticks of the food and raise stamina from 50 to 56. It stays at
  // 50 because the fall ends the effect before it can pay out.
  for (int f = 0; f < 30; ++f) engine::Engine::Frame(1.0f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "End screen");
  EXPECT_TRUE(running::IsRunOver());
  EXPECT_EQ(p.playervit, 50);
  EXPECT_FALSE(run->IsFoodEffectRunning());
  EXPECT_EQ(Log(), "你倒下了...游戏结束\n【炖肉】持续效果结束。");
  // Once over, the run does not end again.
  running::EndRun("又一次");
  // Still answers true for a fallen player, but neither of the two new messages reaches the log.
  EXPECT_TRUE(running::EndRunIfFallen("再一次"));
  EXPECT_EQ(Log(), "你倒下了...游戏结束\n【炖肉】持续效果结束。");
}

TEST_F(RunningTest, EvolutionPicksTheBranchByName) {
  running* run = running::Instance();
  int evolved = 0;
  auto token = running::OnPlayerEvolved().Subscribe([&] { ++evolved; });
  game::EvolutionChainData row;
  row.EvolutionBranch1 = "酸液史莱姆";
  row.Increaselife1 = 0.5f;
  row.EvolutionBranch2 = "晶壳史莱姆";
  row.IncreaseDefense2 = 0.5f;
  // Defence grows by half, from 8 to 12. Had branch 1 been used, maximum health would have gone
  // from 120 to 180. The race takes the given name even though the row does not list it.
  run->EvolvePlayerToRace("别的", row);  // neither branch: branch 2's fractions
  running::OnPlayerEvolved().Unsubscribe(token);
  EXPECT_EQ(run->player->playerrace, "别的");
  EXPECT_EQ(run->player->playerdef, 12);
  EXPECT_EQ(run->player->playermaxhp, 120);
  EXPECT_EQ(evolved, 1);
}

}  // namespace
