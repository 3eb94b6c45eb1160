#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

TEST_F(BattleLogTruthTest, MercyNamesItsHealAndEndsOnTheEnemyAsOnThePlayerOnceAtFull) {
  enemy->EnemyHp = 190;
  auto mercy = std::make_shared<game::Status>(
      game::Status::Bonus("救恤", game::StatusType::Buff, -1, 0, 0, 0, 0, /*heal per turn=*/0.05f));
  bm->enemyStatuses = {mercy};
  bm->ProcessStatusEffect(bm->enemyStatuses, false);
  EXPECT_EQ(enemy->EnemyHp, 200);
  EXPECT_TRUE(Logged("【救恤】敌人恢复了 10 点生命！"));
  EXPECT_EQ(LoggedCount("[战斗信息] 敌人恢复了"), 0u);
  EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, "救恤"));
  EXPECT_TRUE(Logged("救恤：敌人【野狼】生命已回满，状态解除。"));
}

// A heal line names the health the heal really gave, as the heal returned it: a part of nothing is
// left out, and a line with nothing left to tell is not written.
TEST_F(BattleLogTruthTest, AHealLineNamesTheHealMade) {
  struct Case {
    const char* name;
    int hp;  // the player's health before
    std::function<void()> act;
    const char* told;     // the line, or "" when there is nothing to tell
    const char* notTold;  // a fragment no line may hold
  };
  // A blow of 10 dealt by a holder of 窃取生机.
  auto steal = [this] {
    GivePlayer("窃取生机");
    game::TalentSystem::TriggerTalent(Me(), Foe(), bm, "窃取生机",
                                      game::TalentEvent::Tagged(10, game::TalentEvent::kDamageDealt));
  };
  const Case cases[] = {
      {"雨幕 near full", 99,
       [this] {
         bm->isRainFieldActive = true;
         bm->ProcessRainField();
       },
       "雨幕：回复 1 点生命。", "回复 3"},
      {"雨幕 at full", 100,
       [this] {
         bm->isRainFieldActive = true;
         bm->ProcessRainField();
       },
       "", "雨幕"},
      {"生命汲取网", 99,
       [this] {
         GivePlayer("生命汲取网");
         bm->enemyStatuses = {Copy("束缚")};
         engine::Random::Script({0.99});
         game::TalentSystem::TriggerTurnStartTalents(Me(), bm);
       },
       "生命汲取网：敌人损失 2 点生命，你回复 1 点生命！", "汲取 2"},
      {"窃取生机 at full", 100, steal, "", "窃取生机"},
      {"窃取生机's drain", 99,
       [this, steal] {
         game::TalentSystem::Battle().lifeStealAccumulated.Set(Me(), 100);
         steal();
       },
       "窃取生机：敌人损失4生命，你回复1生命！", "吸取4"},
      {"破法之丝 at full mental power", 100,
       [this] {
         GivePlayer("破法之丝");
         bm->playerStatuses = {Copy("中毒")};
         game::TalentSystem::TriggerTurnStartTalents(Me(), bm);
       },
       "破法之丝：清除了自身负面状态，攻击力+3%。", "精神力+"},
      {"古老赐福-流转", 100,
       [this] {
         auto flowing = Make("古老赐福-流转", game::StatusType::Buff, 1);
         flowing->CustomData = std::string("Flowing");
         bm->playerStatuses = {flowing};
         bm->StrikePlayer(Foe(), 10, BattleManager::HitKind::Skill);
       },
       "古老赐福-流转：回复10生命", "回复15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player.playerTalents.clear();
    player.playerhp = c.hp;
    enemy->EnemyHp = 200;
    bm->playerStatuses.clear();
    bm->enemyStatuses.clear();
    game::TalentSystem::ResetAll();
    log.Clear();
    c.act();
    if (*c.told) {
      EXPECT_TRUE(Logged(c.told));
    }
    EXPECT_EQ(LoggedCount(c.notTold), 0u);
  }
}

// "熔岩喷吐：造成N伤害并附加灼烧！": the line names the damage the breath did and only the statuses
// that then took hold; a breath a guard took whole carries nothing and is told by the guard alone.
TEST_F(BattleLogTruthTest, ABreathNamesOnlyTheStatusesThatLanded) {
  struct Case {
    const char* talent;
    const char* playerTalent;  // what the player holds, or ""
    const char* playerStatus;  // a status the player holds, or ""
    const char* told;          // the breath's line, or "" when it says nothing
    std::vector<const char*> landed;
  };
  const Case cases[] = {
      {"熔岩喷吐", "", "", "熔岩喷吐：造成29伤害并附加灼烧！", {"灼烧"}},
      {"熔岩喷吐", "耐热抗寒", "", "熔岩喷吐：造成29伤害！", {}},
      {"龙息", "", "", "龙息：造成35伤害，附加3层灼烧、冰冻、中毒！", {"灼烧", "冰冻", "中毒"}},
      {"龙息", "耐热抗寒", "", "龙息：造成35伤害，附加3层中毒！", {"中毒"}},
      {"龙息", "", "不灭", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.talent) + " " + c.playerTalent + c.playerStatus);
    enemy->EnemyTalents.clear();
    player.playerTalents.clear();
    GiveEnemy(c.talent);
    if (*c.playerTalent) GivePlayer(c.playerTalent);
    bm->playerStatuses.clear();
    if (*c.playerStatus) bm->playerStatuses = {Copy(c.playerStatus)};
    player.playerhp = 100;
    log.Clear();
    engine::Random::Script({0.0});
    game::TalentSystem::TriggerTalent(Foe(), {}, bm, c.talent, game::TalentEvent::Text(game::TalentEvent::kTurnStart));
    if (*c.told) {
      EXPECT_TRUE(Logged(c.told));
    } else {
      EXPECT_EQ(LoggedCount(c.talent), 0u);
    }
    for (const char* status : {"灼烧", "冰冻", "中毒"}) {
      const bool expected = std::find(c.landed.begin(), c.landed.end(), std::string_view(status)) != c.landed.end();
      EXPECT_EQ(BattleManager::HasStatus(bm->playerStatuses, status), expected) << status;
    }
  }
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
