/*
 * Plays whole battles through the scene's controller, frame by frame, to check what passives do to
 * a battle's start, course and end. Passives go into the shared manager or the enemy's runtime
 * list before StartBattle. The tests then wait for a log line, for the player's turn to choose or
 * for the next scene. Besides the fighters' numbers, the manager's tracker and its list of owned
 * passives show what the battle recorded and granted.
 */
#include "battle/BattleFixture.h"
#include "game/skill/DefaultSkillEffect.h"

namespace {

using battletest::BattleTest;

class PassiveFlowTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    manager = engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  }
  // The name is read from the table's row, so the id has to exist there.
  void Own(int id, int level = 1) {
    game::PlayerPassiveData owned;
    owned.PassiveID = id;
    owned.CurrentLevel = level;
    owned.PassiveName = manager->GetPassiveConfig(id)->PassiveName;
    manager->PlayerPassives.push_back(owned);
  }
  static void EnemyOwn(game::EnemyData& enemy, int id, const std::string& name) {
    game::EnemyPassiveRuntime p;
    p.PassiveID = id;
    p.PassiveName = name;
    p.Config = game::EnemyData::GetPassiveConfigFromCache(id);
    enemy.EnemyRuntimePassives.push_back(p);
  }
  game::PassiveManager* manager = nullptr;
};

TEST_F(PassiveFlowTest, MercySavesThePlayerFromALethalHitAndReturnsHome) {
  Own(50022, 1);
  player->playerspd = 1;  // the enemy strikes first
  player->playerres = 30;
  strike->damage = 1;
  game::BattleManager* bm = StartBattle(MakeEnemy(95, 500, 60));
  ASSERT_NE(bm, nullptr);
  // A pre-battle item's maximum-health bonus: undone on this exit too.
  player->playermaxhp += 20;
  bm->tempMaxHpBonus = 20;
  const auto saved = [] { return Contains(Log(), "慈悲被动生效，保留1点生命脱离战斗"); };
  // Each wait ends on the rescue line or on a choice, so the skill is used only while the line is
  // still absent. Ten rounds bound the loop if the rescue never comes.
  for (int round = 0; round < 10 && !saved(); ++round) {
    RunUntil([&] { return saved() || WaitingForChoice(); }, 5);
    if (!saved() && WaitingForChoice()) Controller()->OnSkillSelected(FirstSkill());
  }
  ASSERT_TRUE(saved());
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "SampleScene"; }, 3));
  EXPECT_EQ(player->playerhp, 1);
  EXPECT_EQ(player->playervit, 0);
  EXPECT_EQ(player->playermny, 0);
  EXPECT_EQ(player->playerres, 0);
  EXPECT_EQ(player->playermaxhp, 100);
  EXPECT_EQ(player->playerlevel, 5);  // no battle-end report, no rewards
  EXPECT_EQ(manager->GetPlayerPassive(50022)->MercyRemaining, 0);
  // Running on after the exit would show a late step of the ended battle loading another scene.
  Run(3);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "SampleScene");
}

// Both sides' passives act at battle start. The seal stops later use but takes back nothing
// already given, so the speed stays at 42 while the passive reads as sealed.
TEST_F(PassiveFlowTest, TheEnemysBattleStartPassivesActBeforeTheSeal) {
  Own(50010, 1);
  auto enemy = MakeEnemy(95, 10, 40);
  EnemyOwn(*enemy, 50024, "轻盈");
  game::EnemyData* raw = enemy.get();
  StartBattle(enemy);
  EXPECT_EQ(raw->EnemySpd, 42);  // round(1.05 x 40): already raised
  EXPECT_TRUE(raw->EnemyRuntimePassives[0].IsSealed);
  const std::string log = Log();
  const size_t raised = log.find("敌人被动【轻盈】速度提升5%！");
  const size_t sealed = log.find("嫉妒被动：封印了敌人的被动【轻盈】");
  ASSERT_NE(raised, std::string::npos);
  ASSERT_NE(sealed, std::string::npos);
  EXPECT_LT(raised, sealed);
}

TEST_F(PassiveFlowTest, HealingTwoAndAHalfTimesTheMaximumInOneBattleGrantsPenance) {
  game::SkillEffectFactory::Instance().RegisterEffect("撞击", std::make_shared<game::DefaultSkillEffect>());
  StartBattle(MakeEnemy(95, 10, 1));
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  auto skill = FirstSkill();
  ASSERT_NE(skill, nullptr);
  skill->Level = 1;
  skill->LevelMax = 1;
  skill->SkillRestoresHealth = {1.0f};
  skill->ConsumeVit = {};
  skill->ConsumeMny = {};
  // Each heal from 1 health restores 99% of the maximum: 198% after two, 297% after three.
  for (int heal = 1; heal <= 3; ++heal) {
    ASSERT_TRUE(RunUntil(WaitingForChoice)) << heal;
    // Health goes back to 1 before each use, otherwise the second heal would find a full player
    // and add nothing to the total.
    player->playerhp = 1;
    Controller()->OnSkillSelected(skill);
    engine::Engine::Frame(1.0f / 60);
    // Looked at one frame after the choice, so the grant has to come with the third heal, not with
    // the battle's end.
    EXPECT_EQ(manager->HasPassive(50014), heal == 3) << heal;
  }
  EXPECT_EQ(manager->Tracker().battleTotalHealPercent, 297);
}

TEST_F(PassiveFlowTest, BeatingACursedEnemyMayGrantTheCurse) {
  struct Case {
    const char* what;
    bool cursed;
    bool win;
  } cases[] = {{"a cursed enemy beaten", true, true},
               {"an enemy without a curse", false, true},
               {"a cursed enemy, fled", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A curse granted by the first case would otherwise still be owned in the next two.
    manager->PlayerPassives.clear();
    auto enemy = MakeEnemy(95, 1, 1);
    if (c.cursed) EnemyOwn(*enemy, 50029, "诅咒");  // gives it [诅咒] at battle start
    StartBattle(enemy);
    // The draws are scripted only once the battle has started, so its opening rolls do not use
    // them up.
    ASSERT_TRUE(RunUntil(WaitingForChoice));
    // Every later draw comes up 0.05: under the 10% of the roll.
    for (int i = 0; i < 200; ++i) engine::Random::PushDraw(0.05);
    if (c.win) {
      strike->damage = 1000;
      Controller()->OnSkillSelected(FirstSkill());
      ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 2));
    } else {
      Controller()->OnEscapeButtonClick();
    }
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "SampleScene"; }, 5));
    // Unused draws would otherwise carry over into the next case's battle.
    engine::Random::ClearScript();
    EXPECT_EQ(manager->Tracker().lastEnemyHadCurse, c.cursed && c.win);
    EXPECT_EQ(manager->HasPassive(50029), c.cursed && c.win);
  }
}

}  // namespace
