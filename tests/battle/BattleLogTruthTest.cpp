#include <string>

#include "battle/BattleStepFixture.h"
#include "game/skill/SkillData.h"

// The battle log states what happened: a heal names the health really gained and is left out at
// full, a status is announced only when it took hold, and nothing is done to a fallen enemy.

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;

class BattleLogTruthTest : public BattleStepTest {
 protected:
  void SetUp() override {
    BattleStepTest::SetUp();
    game::TalentSystem::Initialize();
  }
  std::shared_ptr<game::Status> Copy(const std::string& name) {
    auto status = game::StatusManager::GetStatusCopy(name);
    EXPECT_TRUE(status) << name;
    return status;
  }
};

TEST_F(BattleLogTruthTest, AHealNamesWhatItGaveAndIsLeftOutAtFull) {
  player.playerhp = 95;
  EXPECT_EQ(bm->HealTarget(Me(), 20, false), 5);
  EXPECT_TRUE(Logged("恢复了 5 点生命！"));
  log.Clear();
  EXPECT_EQ(bm->HealTarget(Me(), 20, false), 0);
  EXPECT_EQ(bm->HealTarget(Foe(), 20, false), 0);
  EXPECT_EQ(LoggedCount("恢复了"), 0u);

  // The talents that heal say what their heal gave, and nothing at full.
  GiveEnemy("光合再生");
  game::TalentSystem::TriggerTurnStartTalents(Foe(), bm);
  EXPECT_EQ(LoggedCount("光合再生"), 0u);
  enemy->EnemyHp = 199;
  game::TalentSystem::TriggerTurnStartTalents(Foe(), bm);
  EXPECT_TRUE(Logged("【野狼】光合再生：回复 1 点生命。"));

  // 寄生 on the player feeds a full enemy nothing, and says nothing about it.
  log.Clear();
  bm->playerStatuses = {Copy("寄生")};
  bm->ProcessStatusEffect(bm->playerStatuses, true);
  EXPECT_TRUE(Logged("【寄生】造成了 1 伤害！"));
  EXPECT_EQ(LoggedCount("寄生效果"), 0u);
}

// 荒芜甲壳 absorbs on the normal attack only; on any damage taken it restores what it can.
TEST_F(BattleLogTruthTest, BarrenShellSaysWhatItRestoredAndClaimsNoAbsorption) {
  GivePlayer("荒芜甲壳");
  player.playervit = 95;
  bm->StrikePlayer(Foe(), 10, BattleManager::HitKind::Skill, {});
  EXPECT_TRUE(Logged("荒芜甲壳：回复5体力！"));
  EXPECT_EQ(player.playervit, 100);
  EXPECT_EQ(LoggedCount("吸收"), 0u);
  log.Clear();
  bm->StrikePlayer(Foe(), 10, BattleManager::HitKind::Skill, {});
  EXPECT_EQ(LoggedCount("荒芜甲壳"), 0u);
}

TEST_F(BattleLogTruthTest, MercyEndsOnTheEnemyAsOnThePlayerOnceAtFull) {
  enemy->EnemyHp = 190;
  auto mercy = std::make_shared<game::Status>(
      game::Status::Bonus("救恤", game::StatusType::Buff, -1, 0, 0, 0, 0, /*heal per turn=*/0.05f));
  bm->enemyStatuses = {mercy};
  bm->ProcessStatusEffect(bm->enemyStatuses, false);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, "救恤"));
  EXPECT_TRUE(Logged("救恤：敌人【野狼】生命已回满，状态解除。"));
}

TEST_F(BattleLogTruthTest, AFallenEnemyTakesNoStatusAndNoLineSaysOtherwise) {
  enemy->EnemyHp = 0;
  EXPECT_FALSE(bm->AddStatusToTarget(Foe(), Copy("中毒")));
  EXPECT_TRUE(bm->enemyStatuses.empty());

  // 睡眠 does not fall on a bear the same blow killed.
  GiveEnemy("睡眠");
  game::TalentSystem::TriggerOnLowHp(Foe(), bm, 0, enemy->EnemyMaxHp);
  EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, "睡眠"));
  EXPECT_EQ(LoggedCount("睡眠"), 0u);

  // A talent's status line follows only a status that took hold.
  GivePlayer("麻痹毒唾");
  engine::Random::Script({0.0});
  game::TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 10);
  EXPECT_EQ(LoggedCount("麻痹毒唾"), 0u);
}

// A skill's status is announced when it lands; a crit is said once, with the damage.
TEST_F(BattleLogTruthTest, ASkillSaysItsStatusOnceItLandsAndItsCritOnce) {
  game::SkillData venom = Skill("毒蚀");
  venom.SkillDamage = {1.0f};
  venom.SkillHit = {1.0f};
  player.playercri = 1;
  engine::Random::Script({0.99, 0.0, 0.0});  // no dodge, a crit, the status
  Use(venom, Me(), Foe());
  EXPECT_TRUE(Logged("敌人获得了[中毒]！"));
  EXPECT_EQ(LoggedCount("暴击！"), 1u);
  EXPECT_TRUE(Logged("造成了 70 点伤害！暴击！"));

  log.Clear();
  player.playercri = 0;
  enemy->Enemycri = 0;
  engine::Random::Script({0.99, 0.99, 0.0});
  Use(venom, Foe(), Me());
  EXPECT_TRUE(Logged("你获得了[中毒]！"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "中毒"));
}

// 能量过载 raises the hit before the player's guards: 幽脉's cap holds against it.
TEST_F(BattleLogTruthTest, GhostVeinsCapHoldsAgainstEnergyOverload) {
  GivePlayer("幽脉");
  GiveEnemy("能量过载");
  player.playerdef = 10;  // the cap is 30
  enemy->EnemyAtk = 200;
  game::SkillData bite = Skill("撕咬");
  bite.SkillDamage = {1.0f};
  engine::Random::Script({0.99, 0.99, 0.0});  // no dodge, no crit, the overload
  Use(bite, Foe(), Me());
  EXPECT_TRUE(Logged("能量过载：消耗5精神力，伤害提升25%！"));
  EXPECT_TRUE(Logged("幽脉：伤害被限制在防御的3倍（30点）！"));
  EXPECT_EQ(player.playerhp, 70);
}

// 伤口's extra damage on a normal attack comes before 幽脉's cap too.
TEST_F(BattleLogTruthTest, GhostVeinsCapHoldsAgainstAWoundOnANormalAttack) {
  GivePlayer("幽脉");
  player.playerdef = 10;  // the cap is 30
  enemy->EnemyAtk = 100;
  enemy->EnemySkills.clear();
  bm->playerStatuses = {Copy("伤口")};
  engine::Random::Script({0.99, 0.99});  // no dodge, no crit
  RunToEnd(bm->StartRoutine(bm->EnemyTurn()));
  EXPECT_TRUE(Logged("幽脉：伤害被限制在防御的3倍（30点）！"));
  EXPECT_EQ(player.playerhp, 70);
}

// The passives that put a status on the player say so when it comes.
TEST_F(BattleLogTruthTest, APassiveStatusOnThePlayerIsAnnouncedWithItsStacks) {
  engine::GameObject::Create("PassiveManager")->AddComponent<game::PassiveManager>();
  game::PlayerPassiveData blessed;
  blessed.PassiveID = 50007;  // 祝福
  bm->playerPassives->push_back(blessed);
  bm->ApplyTurnStartPassives();
  auto blessing = BattleManager::FindStatus(bm->playerStatuses, "祝福");
  ASSERT_TRUE(blessing);
  EXPECT_TRUE(Logged("祝福：获得" + std::to_string(blessing->Stacks) + "层[祝福]，共" +
                     std::to_string(blessing->Stacks) + "层！"));
}

}  // namespace
