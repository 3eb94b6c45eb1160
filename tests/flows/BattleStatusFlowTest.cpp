#include <gtest/gtest.h>

#include <memory>

#include "app/headless/Runner.h"
#include "battle/BattleFixture.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace {

// Whole battles where a status over time settles the fight: the player's own strikes do nothing,
// and the poison on the enemy or the burn on the player decides who falls.
class BattleStatusFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    app::HeadlessRunner::Options options;
    options.seed = 7;
    runner = std::make_unique<app::HeadlessRunner>(options);
    strike = std::make_shared<battletest::FixedStrike>();  // a strike that deals nothing
    game::SkillEffectFactory::Instance().RegisterEffect("撞击", strike);
    Ok("enemy 灰背狼");
    enemy = game::BattleDataTransfer::CurrentEnemy;
    enemy->EnemyTalents.clear();
    enemy->EnemySkills.clear();
    enemy->EnemyRuntimePassives.clear();
    enemy->EnemyAtk = 1;
    enemy->EnemySpd = 1;
    enemy->Enemycri = 0;
    player = game::running::Instance()->player.get();
    player->playerspd = 999;  // the player acts first
    player->playerdef = 0;
    player->playerlevel = 3;
    player->playermaxexp = 100000;
    player->playerTalents.clear();
  }
  void TearDown() override {
    runner.reset();
    game::BattleDataTransfer::CurrentEnemy.reset();
    game::PassiveManager::DestroyInstance();
    testing_state::TearDownRun();
    game::SkillEffectFactory::Reset();
    game::TalentSystem::ResetAll();
  }
  void Ok(const std::string& line) {
    app::CommandResult result = runner->Execute(line);
    ASSERT_TRUE(result.ok) << line << ": " << result.output;
  }
  static game::BattleManager* Controller() { return engine::SceneManager::FindObjectOfType<game::BattleManager>(); }
  static std::string BattleLog() {
    auto* bm = Controller();
    return bm && bm->battleInfoText ? bm->battleInfoText->text() : std::string();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  std::unique_ptr<app::HeadlessRunner> runner;
  std::shared_ptr<battletest::FixedStrike> strike;
  std::shared_ptr<game::EnemyData> enemy;
  game::playerattributes* player = nullptr;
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

}  // namespace
