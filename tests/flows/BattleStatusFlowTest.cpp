#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "flows/BattleFlowFixture.h"

namespace {

// Whole battles where a status over time settles the fight: the player's own strikes do nothing,
// and the poison on the enemy or the burn on the player decides who falls.
class BattleStatusFlowTest : public battleflow::BattleRunTest {
 protected:
  void SetUp() override {
    StartWith(7);
    strike = std::make_shared<battletest::FixedStrike>();  // a strike that deals nothing
    game::SkillEffectFactory::Instance().RegisterEffect("撞击", strike);
    enemy = game::BattleDataTransfer::CurrentEnemy;
    enemy->EnemyTalents.clear();
    enemy->EnemySkills.clear();
    enemy->EnemyRuntimePassives.clear();
    enemy->EnemyAtk = 1;
    enemy->EnemySpd = 1;
    enemy->Enemycri = 0;
    player->playerspd = 999;  // the player acts first
    player->playerdef = 0;
    player->playerlevel = 3;
    player->playermaxexp = 100000;
  }

  std::shared_ptr<battletest::FixedStrike> strike;
  std::shared_ptr<game::EnemyData> enemy;
};

TEST_F(BattleStatusFlowTest, PoisonFinishesTheEnemyAtARoundStart) {
  Ok("scene Battle Page");
  Ok("wait 0.2");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  auto poison = std::make_shared<game::Status>("中毒", game::StatusType::Debuff);
  poison->RemainingTurns = 5;
  poison->LifeReductionPerTurn = 0.05f;
  bm->AddStatusToTarget(game::Combatant(enemy.get()), poison);
  const int tick = engine::RoundToInt(0.05f * static_cast<float>(enemy->EnemyMaxHp));
  enemy->EnemyHp = tick;  // one tick from the end
  const int levelBefore = player->playerlevel;

  Ok("click SkillButton_撞击");  // the strike does nothing; the enemy's turn follows
  Ok("wait 1.5");
  const std::string log = BattleLog();
  EXPECT_TRUE(Has(log, "【中毒】对敌人造成了 " + std::to_string(tick) + " 伤害！")) << log;
  EXPECT_TRUE(Has(log, "战斗胜利！")) << log;
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_EQ(player->playerlevel, levelBefore - 1);
  Ok("wait 2.2");
  Ok("expect-scene SampleScene");
}

TEST_F(BattleStatusFlowTest, ABurnKillsThePlayerBeforeTheyCanActAgain) {
  Ok("scene Battle Page");
  Ok("wait 0.2");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  auto burn = std::make_shared<game::Status>("灼烧", game::StatusType::Debuff);
  burn->RemainingTurns = 5;
  burn->LifeReductionPerTurn = 0.5f;
  bm->AddStatusToTarget(game::Combatant(player), burn);
  player->playerhp = 2;  // the enemy's hit leaves 1, the burn takes the rest

  Ok("click SkillButton_撞击");
  Ok("wait 1.5");
  const std::string log = BattleLog();
  EXPECT_TRUE(Has(log, "【灼烧】造成了")) << log;
  EXPECT_TRUE(Has(log, "你被击败了...游戏结束")) << log;
  EXPECT_EQ(player->playerhp, 0);
  EXPECT_FALSE(bm->isWaitingForAction);
  Ok("wait 2.2");
  Ok("expect-scene End screen");
}

// A turn that kills with more lines than the end screen names: the screen shows the last of them,
// the fall the very last, and none from before that turn.
TEST_F(BattleStatusFlowTest, TheEndScreenNamesTheLastLinesOfALongKillingTurn) {
  Ok("scene Battle Page");
  Ok("wait 0.2");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  player->playermaxhp = 100;
  const char* names[] = {"灼烧", "中毒", "流血", "侵蚀", "凋零", "腐蚀", "撕裂"};
  for (const char* name : names) {
    auto tick = std::make_shared<game::Status>(name, game::StatusType::Debuff);
    tick->RemainingTurns = 5;
    tick->LifeReductionPerTurn = 0.01f;  // 1 health a round each
    bm->AddStatusToTarget(game::Combatant(player), tick);
  }
  // One health for each tick: the next round's start kills, whether the enemy's hit lands or not.
  player->playerhp = static_cast<int>(std::size(names));

  Ok("click SkillButton_撞击");
  Ok("wait 1.5");
  const std::string log = BattleLog();
  ASSERT_EQ(player->playerhp, 0) << log;
  const size_t turn = log.rfind("==========");
  ASSERT_NE(turn, std::string::npos) << log;
  std::vector<std::string> killing;
  std::istringstream lines(log.substr(turn));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) killing.push_back(line);
  ASSERT_GT(killing.size(), game::running::kMaxEndLines) << log;
  ASSERT_EQ(killing.back(), "你被击败了...游戏结束") << log;
  Ok("wait 2.2");
  Ok("expect-scene End screen");
  engine::GameObject* cause = engine::SceneManager::Find("EndCauseText");
  ASSERT_NE(cause, nullptr);
  std::string want;
  for (size_t i = killing.size() - game::running::kMaxEndLines; i < killing.size(); ++i)
    want += (want.empty() ? "" : "\n") + killing[i];
  EXPECT_EQ(cause->GetComponent<engine::Text>()->text(), want);
}

}  // namespace
