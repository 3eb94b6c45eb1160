/*
 * Plays battles on the battle page through the shared fixture and checks what the player would see
 * or keep. A typical test starts a battle against a made-up enemy, runs frames until the manager
 * waits for a choice, picks a skill or an escape, and then reads the log, the panel texts, the
 * active scene and the player's record. The order matters: values set on the manager belong to one
 * battle, so they are written after it starts, while the player record carries over between the
 * cases of a loop. Scripted random draws decide whether an escape succeeds.
 */
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "game/core/Information.h"
#include "game/core/sceneont.h"

namespace {

using battletest::BattleTest;

TEST_F(BattleTest, WithoutALivingEnemyTheBattleIsRefusedAndHomeLoads) {
  struct Case {
    const char* what;
    bool withEnemy;
    int enemyHp;
    const char* message;
  } cases[] = {
      {"no enemy", false, 0, "未获取到敌人数据！"},
      {"a defeated enemy", true, 0, "敌人已被击败，无法再次战斗！"},
  };
  for (const Case& c : cases) {
    // Each pass starts with no messages, so the text found below comes from this refusal.
    game::Information::Instance()->ClearMessages();
    if (c.withEnemy) {
      auto enemy = MakeEnemy();
      enemy->EnemyHp = c.enemyHp;
      game::BattleDataTransfer::CurrentEnemy = enemy;
    }
    engine::SceneManager::LoadScene("Battle Page");
    Run(0.2f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene") << c.what;
    EXPECT_TRUE(Contains(game::Information::Instance()->GetAllMessages(), c.message)) << c.what;
    // The slot must be empty even after a refusal; a defeated enemy left there would meet the next
    // entry to the battle page.
    EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy, nullptr) << c.what;
  }
}

TEST_F(BattleTest, TheBattleTakesTheEnemyOutOfTheSlotSoItCannotBeFoughtAgain) {
  auto enemy = MakeEnemy();
  game::BattleManager* bm = StartBattle(enemy);
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(bm->GetCurrentEnemy(), enemy.get());
  EXPECT_EQ(game::BattleDataTransfer::CurrentEnemy, nullptr);
  // The manager keeps the enemy's values from the start of the fight, since the escape chance
  // measures wear against them.
  EXPECT_EQ(bm->enemyInitialHp, 95);
  EXPECT_EQ(bm->enemyInitialVit, 20);
  // Entering the scene again without a new encounter goes home instead of re-fighting.
  engine::SceneManager::LoadScene("Battle Page");
  Run(0.2f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene");
}

TEST_F(BattleTest, StartShowsBothPanelsTheLogAndTheSkillButtons) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  ASSERT_NE(bm, nullptr);
  EXPECT_EQ(TextOf("PlayerNameText"), "测试者");
  EXPECT_EQ(TextOf("PlayerLevelText"), "Lv.5");
  EXPECT_EQ(TextOf("PlayerHpText"), "100/100");
  EXPECT_EQ(TextOf("PlayerAtkText"), "20");
  EXPECT_EQ(TextOf("PlayerVitText"), "50/50");
  EXPECT_EQ(TextOf("EnemyNameText"), "测试狼");
  EXPECT_EQ(TextOf("EnemyRaceText"), "种族：兽");
  EXPECT_EQ(TextOf("EnemyHpText"), "生命：95/95");
  EXPECT_EQ(TextOf("EnemyAtkText"), "攻击：10");
  EXPECT_EQ(TextOf("EnemyMnyText"), "精神力：20/20");
  EXPECT_EQ(TextOf("EnemyBuffText"), "状态：");
  EXPECT_EQ(TextOf("RoundNumberText"), "回合：1");
  std::string log = Log();
  EXPECT_TRUE(Contains(log, "【敌人被动】无"));
  EXPECT_LT(log.find("战斗开始！"), log.find("========== 第1回合 =========="));
  EXPECT_TRUE(Contains(log, "【你的回合】请选择行动"));
  EXPECT_NE(engine::SceneManager::Find("SkillButton_撞击"), nullptr);
  EXPECT_NE(engine::SceneManager::Find("EscapeButton"), nullptr);
  EXPECT_TRUE(bm->isWaitingForAction);
  EXPECT_EQ(bm->GetCurrentRound(), 1);
}

// A count appears only above one stack and a turn number only for a limited status: one stack with
// -1 turns is the bare name, three stacks with 2 turns give "x3 (2回合)".
TEST_F(BattleTest, StatusTextListsNameStacksAndTurns) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  auto make = [](const char* name, int stacks, int turns) {
    auto s = std::make_shared<game::Status>(name, game::StatusType::Buff);
    s->Stacks = stacks;
    s->RemainingTurns = turns;
    return s;
  };
  bm->playerStatuses = {make("祝福", 1, -1), make("中毒", 3, 2)};
  bm->RefreshPage();
  EXPECT_EQ(TextOf("PlayerBuffText"), "状态：祝福\n中毒 x3 (2回合)");
}

TEST_F(BattleTest, PanelBarsTakeZeroMaximaWithoutDividingByZero) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  // A maximum of 0 has no ratio to show, so the bar is expected at 0 rather than at NaN, which
  // would also fail the comparison.
  bm->GetCurrentEnemy()->EnemyMaxMny = 0;
  bm->GetCurrentEnemy()->EnemyMny = 0;
  player->playermaxvit = 0;
  bm->RefreshPage();
  EXPECT_EQ(bm->enemyMnySlider->value(), 0.0f);
  EXPECT_EQ(bm->playerVitSlider->value(), 0.0f);
  player->playerhp = 150;  // above the maximum: the bar shows full
  bm->RefreshPage();
  EXPECT_EQ(bm->playerHpSlider->value(), 1.0f);
}

TEST_F(BattleTest, EscapeChanceGrowsWithRoundsAndWearAndIsCapped) {
  game::BattleManager* bm = StartBattle(MakeEnemy(100));
  game::EnemyData* e = bm->GetCurrentEnemy();
  bm->enemyInitialHp = 100;
  bm->enemyInitialVit = 20;
  struct Case {
    int round, hp, vit, initHp, initVit;
    float rate;
  } cases[] = {
      {1, 100, 20, 100, 20, 0.55f},                            // untouched, round 1
      {5, 100, 20, 100, 20, 0.75f},                            // the round term stops at 0.25
      {9, 100, 20, 100, 20, 0.75f}, {5, 0, 0, 100, 20, 0.9f},  // worn out: capped
      {1, 50, 20, 100, 20, 0.65f},  {1, 50, 10, 0, 0, 0.55f},  // nothing at the start to wear down: those terms count 0
      {1, 100, 10, 100, 0, 0.55f},
  };
  for (const Case& c : cases) {
    // No frame runs between these writes and the call, so the battle itself cannot change the
    // inputs of a case.
    bm->currentRound = c.round;
    e->EnemyHp = c.hp;
    e->EnemyVit = c.vit;
    bm->enemyInitialHp = c.initHp;
    bm->enemyInitialVit = c.initVit;
    EXPECT_NEAR(bm->CalculateEscapeRate(), c.rate, 1e-5f) << c.round << " " << c.hp << " " << c.initHp;
  }
}

TEST_F(BattleTest, EqualSpeedsLetThePlayerActFirstAndAFasterEnemyGoesFirst) {
  player->playerspd = 7;
  StartBattle(MakeEnemy(95, 10, 7));
  std::string log = Log();
  EXPECT_TRUE(Contains(log, "【你的回合】请选择行动"));
  EXPECT_FALSE(Contains(log, "【测试狼的回合】"));

  // One point of speed more turns the order round. The check for no player turn relies on this
  // battle starting a new log, because the first battle's log already held that line.
  StartBattle(MakeEnemy(95, 10, 8));
  log = Log();
  ASSERT_TRUE(Contains(log, "【测试狼的回合】"));
  EXPECT_FALSE(Contains(log, "【你的回合】"));
  EXPECT_TRUE(RunUntil(WaitingForChoice));
  log = Log();
  EXPECT_LT(log.find("【测试狼的回合】"), log.find("【你的回合】"));
}

// A scaled cost is rounded with ties going to the even number, so 10 x 1.25 = 12.5 costs 12 and
// leaves 38 of 50. A waived cost takes nothing, and a refused skill leaves the 9 points untouched.
TEST_F(BattleTest, SkillCostsAreScaledWaivedOrRefused) {
  struct Case {
    const char* what;
    int vitCost;
    float multiplier;
    bool undying;
    int vitBefore;
    int vitAfter;
    const char* line;
  } cases[] = {
      {"plain", 10, 1, false, 50, 40, nullptr},
      {"enemy passive raises it", 10, 1.25f, false, 50, 38, nullptr},  // round(12.5) = 12
      {"undying waives it", 10, 1, true, 50, 50, "不灭状态：技能无消耗！"},
      {"too expensive", 10, 1, false, 9, 9, "体力不足！需要10点体力"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::BattleManager* bm = StartBattle(MakeEnemy());
    ASSERT_TRUE(RunUntil(WaitingForChoice));
    auto skill = FirstSkill();
    ASSERT_NE(skill, nullptr);
    skill->Level = 1;
    skill->LevelMax = 1;
    // One entry is enough for a skill held at level 1, and the empty ConsumeMny keeps the case to
    // the stamina cost alone.
    skill->ConsumeVit = {c.vitCost};
    skill->ConsumeMny = {};
    bm->playerConsumeMultiplier = c.multiplier;
    if (c.undying) bm->playerStatuses.push_back(std::make_shared<game::Status>("不灭", game::StatusType::Buff));
    // Written only once the choice is open, because the same player goes through all the cases and
    // still has the stamina left by the one before.
    player->playervit = c.vitBefore;
    bm->OnSkillSelected(skill);
    engine::Engine::Frame(1.0f / 60);
    EXPECT_EQ(player->playervit, c.vitAfter);
    if (c.line) {
      EXPECT_TRUE(Contains(Log(), c.line));
    }
    if (c.vitBefore < c.vitCost) {
      EXPECT_TRUE(bm->isWaitingForAction);  // the player chooses again
    }
  }
}

TEST_F(BattleTest, AFailedEscapeClosesThePlayersTurn) {
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 12));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // A draw of 0.99 lies above the 55% chance, so the attempt fails. The enemy's answering hit
  // takes 7 of 100 health, which gives the 93 below.
  engine::Random::Script({0.99});
  bm->OnEscapeButtonClick();
  // The choice closes in the click itself, before any frame runs, so a second click in the same
  // frame finds nothing to act on.
  EXPECT_FALSE(bm->isWaitingForAction);
  Run(0.6f);
  std::string log = Log();
  ASSERT_TRUE(Contains(log, "尝试逃离... 成功率：55.0%"));
  ASSERT_TRUE(Contains(log, "逃离失败！受到敌人攻击！"));
  EXPECT_TRUE(Contains(log, "受到了 7 点伤害！"));
  EXPECT_EQ(player->playerhp, 93);
  // The attempt used the turn: no second try before the player's next turn.
  EXPECT_FALSE(bm->isWaitingForAction);
  ASSERT_TRUE(RunUntil([&] { return Contains(Log(), "【测试狼的回合】"); }, 2));
  // A click during the enemy's turn must not start another attempt: the scene and the round stay
  // as they are, and the choice returns only in round 2.
  bm->OnEscapeButtonClick();
  Run(0.1f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Battle Page");
  EXPECT_EQ(bm->GetCurrentRound(), 1);
  EXPECT_TRUE(RunUntil(WaitingForChoice, 3));
  EXPECT_EQ(bm->GetCurrentRound(), 2);
}

TEST_F(BattleTest, AFailedEscapeThatKillsEndsInDefeat) {
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 50));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // Lowered after the battle has begun, so that the hit for the failed escape is the one that
  // kills. The defeat must then be told and lead to the end screen without waiting for a normal
  // enemy turn.
  player->playerhp = 10;
  engine::Random::Script({0.99});
  bm->OnEscapeButtonClick();
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "你被击败了...游戏结束"); }, 2));
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "End screen"; }, 3));
}

// The end mark alone decides nothing. With both sides above 0 health it is cleared and the next
// round begins as usual.
TEST_F(BattleTest, AnEndMarkWithBothSidesStandingLetsTheBattleGoOn) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  bm->SetBattleEnd(true);  // e.g. a side was healed after the mark
  ASSERT_TRUE(RunUntil([&] { return bm->GetCurrentRound() == 2; }, 3));
  EXPECT_FALSE(bm->isBattleEnd);
  EXPECT_TRUE(RunUntil(WaitingForChoice, 2));
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Battle Page");
}

TEST_F(BattleTest, FlightUndoesTheTemporaryBonusesOnTheRecord) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // A pre-battle item raised the maximum health; the mimicry talent raised three values.
  player->playermaxhp += 30;
  player->playerhp += 30;
  // The record is raised by hand, and the manager is told by how much, since it takes back exactly
  // the noted amounts: 130 - 30 = 100 health and 24 - 4 = 20 attack.
  bm->tempMaxHpBonus = 30;
  player->playeratk += 4;
  bm->SetMimicryBonus(4, 0, 0);
  // A draw of 0 is below the escape chance, so the flight succeeds.
  engine::Random::Script({0.0});
  bm->OnEscapeButtonClick();
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "SampleScene"; }, 3));
  EXPECT_EQ(player->playermaxhp, 100);
  EXPECT_EQ(player->playerhp, 100);
  EXPECT_EQ(player->playeratk, 20);
}

TEST_F(BattleTest, TheBonusIsUndoneWhateverWayTheSceneIsLeft) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  player->playermaxhp += 10;
  player->playerhp += 10;
  bm->tempMaxHpBonus = 10;
  // The scene is changed directly, with no victory, defeat or escape, so the bonus has to be taken
  // back when the battle page is left and not only in those outcomes.
  engine::SceneManager::LoadScene("SampleScene");
  Run(0.1f);
  EXPECT_EQ(player->playermaxhp, 100);
  EXPECT_EQ(player->playerhp, 100);
}

TEST_F(BattleTest, VictoryGivesRewardsAndAppliesTheLevelRule) {
  struct Case {
    int maxHp;
    int level;
    bool scavenger;
    bool devoured;
    int maxExp;
    // Experience is a tenth of the enemy's maximum health and skill points a hundredth, at least
    // 1, both rounded with ties to even. An exp of -1 skips that check, for the case where a
    // level-up spends the experience.
    int exp, skillPoints, levelAfter;
    const char* levelLine;
  } cases[] = {
      // round(9.5) = 10, max(1, round(0.95)) = 1
      {95, 5, false, false, 100000, 10, 1, 4, "非吞噬胜利：等级下降至 Lv.4（属性不变）"},
      {250, 5, false, false, 100000, 25, 2, 4, nullptr},  // round(2.5) = 2
      {95, 1, false, false, 100000, 10, 1, 1, nullptr},   // level 1 stays
      {95, 5, true, false, 100000, 20, 2, 4, "搜刮天赋生效：经验、技能点、被动熟练度翻倍！"},
      {95, 5, false, true, 100000, 10, 1, 6, "吞噬诅咒胜利：等级提升至 Lv.6！"},
      // the level-up check comes after the level rule: down to 4, then up to 5
      {95, 5, false, false, 10, -1, 1, 5, "升级到 Lv.5！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxHp) + " " + (c.levelLine ? c.levelLine : ""));
    player->playerlevel = c.level;
    player->playerexp = 0;
    player->playermaxexp = c.maxExp;
    player->playerTalents.clear();
    if (c.scavenger) {
      auto talent = std::make_shared<game::TalentData>();
      talent->TalentName = "搜刮";
      player->playerTalents.push_back(talent);
    }
    // Skill points add up over the cases, so only the gain of this battle is compared.
    int pointsBefore = game::SkillManager::Instance()->SkillPoints;
    // More than the health of either enemy size used here, so the first skill wins the battle.
    strike->damage = 1000;
    StartBattle(MakeEnemy(c.maxHp));
    ASSERT_TRUE(RunUntil(WaitingForChoice));
    // The mark is set during the fight and must be used up by the victory; the check after the
    // rewards makes sure it cannot raise the level again in a later battle.
    if (c.devoured) game::TalentSystem::Run().devouringVictory.Add(player);
    Controller()->OnSkillSelected(FirstSkill());
    ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 2));
    if (c.exp >= 0) {
      EXPECT_EQ(player->playerexp, c.exp);
    }
    EXPECT_EQ(game::SkillManager::Instance()->SkillPoints - pointsBefore, c.skillPoints);
    EXPECT_EQ(player->playerlevel, c.levelAfter);
    if (c.levelLine) {
      EXPECT_TRUE(Contains(Log(), c.levelLine)) << Log();
    }
    EXPECT_FALSE(game::TalentSystem::HasDevouringVictory(player));
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "SampleScene"; }, 3));
  }
}

TEST_F(BattleTest, EscapeAlwaysRemovesTheCounterStanceButOnlyFleesOnThePlayersChoice) {
  game::BattleManager* bm = StartBattle(MakeEnemy());
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // With the choice closed, the click may still drop the counter stance but must not go on to an
  // attempt. The removal therefore has to come before the check for an open choice.
  bm->isWaitingForAction = false;  // not the player's choice now
  bm->playerStatuses.push_back(std::make_shared<game::Status>("格挡反击姿态", game::StatusType::Buff));
  bm->OnEscapeButtonClick();
  EXPECT_TRUE(bm->playerStatuses.empty());
  Run(0.6f);
  EXPECT_FALSE(Contains(Log(), "尝试逃离"));
}

// The hours sit on both sides of each border: 6 and 18 still count as day, 5 and 19 as night.
TEST_F(BattleTest, NightAndDayFollowTheClock) {
  struct Case {
    int hour;
    bool night;
  } cases[] = {{5, true}, {6, false}, {18, false}, {19, true}};
  for (const Case& c : cases) {
    game::sceneont::Instance()->Hour = c.hour;
    EXPECT_EQ(game::BattleManager::IsNight(), c.night) << c.hour;
    EXPECT_EQ(game::BattleManager::IsDay(), !c.night) << c.hour;
  }
  // With no clock to ask, the answer falls back to day.
  game::sceneont::DestroyInstance();
  engine::Engine::Frame(0.01f);
  EXPECT_FALSE(game::BattleManager::IsNight());
  EXPECT_TRUE(game::BattleManager::IsDay());
}

}  // namespace
