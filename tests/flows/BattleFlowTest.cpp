#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Random.h"
#include "flows/BattleFlowFixture.h"
#include "game/core/Information.h"

namespace {

// Whole battles from the headless runner: an enemy rolled from the table with `enemy`, the
// battle scene opened, the player's choices made by tapping the screen's buttons. The skills,
// the enemy's attacks and the exits are the game's own.
class BattleFlowTest : public battleflow::BattleRunTest {
 protected:
  void SetUp() override {
    StartWith(20261226);
    player->playerspd = 999;  // the player acts first
    player->playerlevel = 3;
    player->playerexp = 0;
    player->playermaxexp = 100000;
    enemyMaxHp = game::BattleDataTransfer::CurrentEnemy->EnemyMaxHp;
  }

  int enemyMaxHp = 0;
};

TEST_F(BattleFlowTest, AWinPaysTheRewardsLowersTheLevelAndGoesHome) {
  player->playeratk = 5000;  // one 撞击 fells the wolf
  Ok("scene Battle Page");
  Ok("wait 0.2");
  Ok("expect-text EnemyNameText 灰背狼");
  Ok("click SkillButton_撞击");
  Ok("wait 0.5");
  std::string log = BattleLog();
  EXPECT_NE(log.find("战斗胜利！"), std::string::npos) << log;
  EXPECT_NE(log.find("非吞噬胜利：等级下降至 Lv.2（属性不变）"), std::string::npos) << log;
  EXPECT_EQ(player->playerlevel, 2);
  EXPECT_EQ(player->playerexp, engine::RoundToInt(0.1f * enemyMaxHp));
  Ok("wait 2.2");
  Ok("expect-scene SampleScene");
  // Back home the log says how it ended and what the battle-end report gave.
  const std::string home = game::Information::Instance()->GetAllMessages();
  const std::string newest = home.substr(home.rfind('\n') + 1);
  EXPECT_EQ(newest, "战斗胜利！击败了灰背狼，获得 " + std::to_string(engine::RoundToInt(0.1f * enemyMaxHp)) +
                        " 点经验、" + std::to_string(std::max(1, engine::RoundToInt(0.01f * enemyMaxHp))) +
                        " 个技能点。")
      << home;
}

TEST_F(BattleFlowTest, ADefeatByTheEnemysHitReachesTheEndScreen) {
  // The faster wolf strikes first with a plain attack that cannot miss a slower, defenceless
  // player at 1 health.
  game::BattleDataTransfer::CurrentEnemy->EnemySkills.clear();
  player->playerspd = 1;
  player->playerdef = 0;
  player->playerhp = 1;
  Ok("scene Battle Page");
  Ok("wait 1");
  std::string log = BattleLog();
  EXPECT_NE(log.find("【灰背狼的回合】"), std::string::npos) << log;
  EXPECT_NE(log.find("你被击败了...游戏结束"), std::string::npos) << log;
  EXPECT_EQ(log.find("【你的回合】"), std::string::npos) << log;
  Ok("expect-scene Battle Page");
  Ok("wait 2.2");
  Ok("expect-scene End screen");
  // The end screen names the killing lines under its two texts: the wolf's turn to the fall.
  Ok("expect-text Title 你倒下了");
  Ok("expect-text EndText 这段旅程到此结束");
  engine::GameObject* cause = engine::SceneManager::Find("EndCauseText");
  ASSERT_NE(cause, nullptr);
  const std::string shown = cause->GetComponent<engine::Text>()->text();
  EXPECT_EQ(shown.find("【灰背狼的回合】"), 0u) << shown;
  EXPECT_NE(shown.find("点伤害"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), "你被击败了...游戏结束") << shown;
}

TEST_F(BattleFlowTest, AFlightReturnsHomeWithoutRewards) {
  Ok("scene Battle Page");
  Ok("wait 0.2");
  engine::Random::Script({0.0});
  Ok("click EscapeButton");
  Ok("wait 1.2");
  Ok("expect-scene SampleScene");
  EXPECT_EQ(player->playerlevel, 3);
  EXPECT_EQ(player->playerexp, 0);
  const std::string home = game::Information::Instance()->GetAllMessages();
  EXPECT_EQ(home.substr(home.rfind('\n') + 1), "逃离成功！你摆脱了灰背狼。") << home;
}

TEST_F(BattleFlowTest, TheEnemyCommandNamesOnlyEnemiesOfTheTable) {
  EXPECT_FALSE(runner->Execute("enemy 不存在的怪物").ok);
  EXPECT_FALSE(runner->Execute("enemy").ok);
  app::CommandResult result = runner->Execute("enemy 绿史莱姆");
  ASSERT_TRUE(result.ok) << result.output;
  ASSERT_NE(game::BattleDataTransfer::CurrentEnemy, nullptr);
  EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy->EnemyName, "绿史莱姆");
}

// Rolled enemies of the table fought to the end with the starter skill (flight once the
// stamina runs out): every battle leaves the scene, home or to the end screen.
TEST_F(BattleFlowTest, BattlesAgainstRolledEnemiesRunToAnEnd) {
  for (const char* name : {"灰背狼", "绿史莱姆", "林地毒蛛", "哥布林斥候", "毒刺蜂", "沼泽巨魔"}) {
    SCOPED_TRACE(name);
    Ok("scene SampleScene");
    Ok(std::string("enemy ") + name);
    player->playermaxhp = player->playerhp = 150;
    player->playervit = player->playermaxvit;
    player->playermny = player->playermaxmny;
    player->playeratk = 25;
    Ok("scene Battle Page");
    bool ended = false;
    std::string lastLog;
    for (int step = 0; step < 600 && !ended; ++step) {
      lastLog = BattleLog();
      Ok("wait 0.2");
      std::string scene = engine::SceneManager::ActiveSceneName();
      ended = scene != "Battle Page";
      auto* bm = engine::SceneManager::FindObjectOfType<game::BattleManager>();
      if (ended || !bm || !bm->isWaitingForAction || !bm->isPlayerTurn) continue;
      if (player->playervit >= 10 && player->playermny >= 10)
        Ok("try click SkillButton_撞击");
      else
        Ok("click EscapeButton");
    }
    EXPECT_TRUE(ended) << lastLog;
    std::string scene = engine::SceneManager::ActiveSceneName();
    EXPECT_TRUE(scene == "SampleScene" || scene == "End screen") << scene;
    if (scene == "End screen") {
      player->playerhp = player->playermaxhp;
    }
  }
}

}  // namespace
