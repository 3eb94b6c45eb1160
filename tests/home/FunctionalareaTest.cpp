#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Ui.h"
#include "game/home/Functionalarea.h"
#include "support/StateFixture.h"

namespace {

class FunctionalareaTest : public testing_state::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    engine::SceneManager::Register("Home", [] {
      engine::GameObject* menu = engine::ui::Panel(nullptr, "MenuPanel", {0, 0, 100, 100});
      engine::GameObject::Create("Functionalarea")->AddComponent<game::Functionalarea>()->menu = menu;
    });
    engine::SceneManager::Register("End screen", [] {});
    game::running::Instance();
    engine::SceneManager::LoadScene("Home");
    engine::Engine::Frame(0.01f);
    actions = engine::SceneManager::FindObjectOfType<game::Functionalarea>();
    ASSERT_NE(actions, nullptr);
  }
  static game::playerattributes& Player() { return *game::running::Instance()->player; }
  game::Functionalarea* actions = nullptr;
};

TEST_F(FunctionalareaTest, RestCostsItsShareOfHungerAndGivesBackWhatItDrew) {
  struct Case {
    int maxres;
    int res;
    int hp;
    int cost;  // hunger needed and taken
  };
  // 3% of 50 is 1.5, which rounds to the even 2.
  const Case cases[] = {{100, 20, 40, 3}, {50, 20, 40, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxres) + " " + std::to_string(c.hp));
    game::sceneont::DestroyInstance();
    engine::Engine::Frame(0.01f);
    game::sceneont* clock = game::sceneont::Instance();
    clock->TimeSpeed = 1e9f;
    game::playerattributes& p = Player();
    p.playermaxres = c.maxres;
    p.playerres = c.res;
    p.playermaxhp = 120;
    p.playerhp = c.hp;
    p.playermaxvit = p.playermaxmny = p.playermaxsan = 100;
    p.playervit = p.playermny = 10;
    p.playersan = 50;
    // Two drains on the way (hunger, sanity), the hour's sky, then stamina, mental power, sanity.
    engine::Random::Script({2, 1, 3, 2, 0, 9, 8, 12});
    actions->Rest();
    EXPECT_EQ(clock->Hour, 10);
    EXPECT_EQ(clock->Min, 0);
    EXPECT_EQ(p.playerhp, c.hp + 12);
    EXPECT_EQ(p.playerres, c.res - 5 - c.cost);
    EXPECT_EQ(p.playervit, 19);
    EXPECT_EQ(p.playermny, 18);
    EXPECT_EQ(p.playersan, 50 - 3 + 12);
    EXPECT_NE(game::Information::Instance()->GetAllMessages().find(
                  "休息了一小时，回复了 12 生命值、9 体力、8 精神力、9 精神值，消耗了 " + std::to_string(5 + c.cost) +
                  " 点饥饿值"),
              std::string::npos);
  }
}

// The hour's line names each meter's net change over the hour, the two drains included: a full
// meter ends where it began and is left out, and hunger the hunger lock kept is not claimed as
// spent.
TEST_F(FunctionalareaTest, RestTellsOnlyWhatItReallyGaveBack) {
  struct Case {
    const char* name;
    int hpBelowMax;
    int vitBelowMax;
    int mnyBelowMax;
    int san;  // of 100; the hour's drains take 3
    bool hungerLocked;
    const char* message;
  };
  const Case cases[] = {
      {"all full", 0, 0, 0, 100, false, "休息了一小时，消耗了 8 点饥饿值"},
      {"nearly full", 5, 2, 0, 50, false, "休息了一小时，回复了 5 生命值、2 体力、9 精神值，消耗了 8 点饥饿值"},
      {"full under the lock", 0, 0, 0, 100, true, "休息了一小时"},
      {"missing mental power under the lock", 0, 0, 30, 100, true, "休息了一小时，回复了 8 精神力"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::sceneont::DestroyInstance();
    engine::Engine::Frame(0.01f);
    game::sceneont::Instance()->TimeSpeed = 1e9f;
    game::Information::Instance()->ClearMessages();
    game::playerattributes& p = Player();
    p.playermaxres = p.playerres = 100;
    p.playermaxhp = 120;
    p.playerhp = 120 - c.hpBelowMax;
    p.playermaxvit = p.playermaxmny = p.playermaxsan = 100;
    p.playervit = 100 - c.vitBelowMax;
    p.playermny = 100 - c.mnyBelowMax;
    p.playersan = c.san;
    p.isHungerLocked = c.hungerLocked;
    p.hungerLockRemainingMinutes = c.hungerLocked ? 720 : 0;
    engine::Random::Script({2, 1, 3, 2, 0, 9, 8, 12});
    actions->Rest();
    EXPECT_EQ(p.playerhp, 120);
    EXPECT_EQ(p.playervit, 100 - std::max(0, c.vitBelowMax - 9));
    EXPECT_EQ(game::Information::Instance()->GetAllMessages(), c.message);
  }
  Player().isHungerLocked = false;
}

// At no sanity the hour's drains cost health before the rest gives some back: the line names the
// net of both, and a meter the hour left lower is named among what was used up.
TEST_F(FunctionalareaTest, RestAtLowMetersNamesTheNetChangeOfEachMeter) {
  game::sceneont::Instance()->TimeSpeed = 1e9f;
  game::Information::Instance()->ClearMessages();
  game::playerattributes& p = Player();
  p.playermaxres = p.playerres = 100;
  p.playermaxhp = 120;
  p.playerhp = 60;
  p.playermaxvit = p.playermaxmny = p.playermaxsan = 100;
  p.playervit = p.playermny = 100;
  p.playersan = 0;
  // The drains take 1 and 2 sanity, which cost 1 and 2 health (1.2 and 2.4 of 120, rounded); the
  // rest then gives 12 health and 12 sanity back.
  engine::Random::Script({2, 1, 3, 2, 0, 9, 8, 12});
  actions->Rest();
  EXPECT_EQ(p.playerhp, 69);
  EXPECT_EQ(p.playersan, 12);
  const std::string log = game::Information::Instance()->GetAllMessages();
  EXPECT_EQ(log.substr(log.rfind('\n') + 1), "休息了一小时，回复了 9 生命值、12 精神值，消耗了 8 点饥饿值") << log;

  // Health that 暴怒 left past the maximum gains nothing from the rest, so the drains' toll is
  // named among what was used up.
  p.playermaxhp = 100;
  p.playerhp = 212;
  p.playersan = 0;
  p.playerres = 100;
  engine::Random::Script({2, 3, 3, 3, 0, 9, 8, 12});
  actions->Rest();
  EXPECT_EQ(p.playerhp, 206);
  const std::string after = game::Information::Instance()->GetAllMessages();
  EXPECT_EQ(after.substr(after.rfind('\n') + 1), "休息了一小时，回复了 12 精神值，消耗了 6 点生命值、8 点饥饿值")
      << after;
}

TEST_F(FunctionalareaTest, RestWhenFullStillTakesAnHourAndTooLittleHungerTakesNothing) {
  game::sceneont* clock = game::sceneont::Instance();
  game::playerattributes& p = Player();
  p.playermaxres = 50;
  p.playerres = 1;
  p.playerhp = 1;
  actions->Rest();
  EXPECT_EQ(clock->Hour, 9);
  EXPECT_EQ(p.playerhp, 1);
  EXPECT_EQ(p.playerres, 1);
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("饿着肚子无法休息！"), std::string::npos);

  p.playerres = 2;  // exactly the need: the hour is rested
  actions->Rest();
  EXPECT_EQ(clock->Hour, 10);
  EXPECT_EQ(p.playerhp, 1 + p.playermaxhp / 10);
  EXPECT_EQ(p.playerres, 0);

  p.playerres = p.playermaxres;
  p.playerhp = p.playermaxhp;
  p.playervit = p.playermaxvit;
  actions->Rest();
  EXPECT_EQ(clock->Hour, 11);
  EXPECT_EQ(p.playerhp, p.playermaxhp);
  EXPECT_EQ(p.playervit, p.playermaxvit);
}

// The question before a load or an exit names the game time since the save: hours and minutes,
// each left out when it is none, and a save of this very minute still loses what changed since.
TEST_F(FunctionalareaTest, TheUnsavedTimeIsNamedInHoursAndMinutes) {
  game::sceneont* clock = game::sceneont::Instance();
  struct Case {
    int minutes;
    const char* text;
  };
  const Case cases[] = {
      {0, "上次保存之后游戏时间没有流逝，但此后的改动（物品、属性等）仍将丢失。"},
      {1, "上次保存之后的 1 分钟（游戏时间）的进度都将丢失。"},
      {59, "上次保存之后的 59 分钟（游戏时间）的进度都将丢失。"},
      {60, "上次保存之后的 1 小时（游戏时间）的进度都将丢失。"},
      {61, "上次保存之后的 1 小时 1 分钟（游戏时间）的进度都将丢失。"},
      {120, "上次保存之后的 2 小时（游戏时间）的进度都将丢失。"},
  };
  for (const Case& c : cases) {
    clock->MarkSaved();
    clock->AddMinutes(c.minutes);
    EXPECT_EQ(game::Functionalarea::UnsavedProgressText(), c.text) << c.minutes;
  }
}

TEST_F(FunctionalareaTest, RestNeverRaisesAFallenPlayerAndDyingOnTheWayEndsTheRun) {
  struct Case {
    int hp;
    const char* message;
  };
  // Already fallen; or the hour's first drain at no sanity takes the last health.
  for (Case c : {Case{0, "你倒下了...游戏结束"}, Case{1, "你在休息时倒下了...游戏结束"}}) {
    SCOPED_TRACE(c.hp);
    game::running::DestroyInstance();
    game::sceneont::DestroyInstance();
    game::Information::Instance()->ClearMessages();
    engine::SceneManager::LoadScene("Home");
    engine::Engine::Frame(0.01f);
    actions = engine::SceneManager::FindObjectOfType<game::Functionalarea>();
    game::sceneont* clock = game::sceneont::Instance();
    clock->TimeSpeed = 1e9f;
    game::playerattributes& p = Player();
    p.playermaxhp = 100;
    p.playerhp = c.hp;
    p.playersan = 0;
    engine::Random::Script({2, 1});
    actions->Rest();
    EXPECT_EQ(p.playerhp, 0);
    const std::string log = game::Information::Instance()->GetAllMessages();
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(log.find("休息了一小时"), std::string::npos) << log;
    engine::Engine::Frame(0.01f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "End screen");
  }
}

TEST_F(FunctionalareaTest, RestWithoutAClockOnlyLogs) {
  game::sceneont::DestroyInstance();
  engine::Engine::Frame(0.01f);
  int hp = Player().playerhp = 1;
  engine::LogCapture log;
  actions->Rest();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未找到场景时间管理器 sceneont 实例！"));
  EXPECT_EQ(Player().playerhp, hp);
}

TEST_F(FunctionalareaTest, EscapeTogglesTheMenuAndThePause) {
  engine::GameObject* menu = engine::SceneManager::Find("MenuPanel", true);
  EXPECT_FALSE(menu->activeSelf());
  engine::Input::Press(engine::Key::Escape);
  engine::Engine::Frame(0.01f);
  EXPECT_TRUE(actions->IsMenuOpen());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Input::Press(engine::Key::Escape);
  engine::Engine::Frame(0.01f);
  EXPECT_FALSE(actions->IsMenuOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1);

  // Whatever takes the home scene away, the game is not left paused.
  actions->OpenMenu();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Destroy(actions->gameObject());
  engine::Engine::Frame(0.01f);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
