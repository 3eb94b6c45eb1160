#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleStepFixture.h"
#include "game/talent/TalentSystem.h"

// A talent tells a status it puts on a side only once that side took it: an enemy already fallen or
// immune leaves no line behind that claims a change.

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::TalentSystem;

class StatusToldTest : public BattleStepTest {
 protected:
  void SetUp() override {
    BattleStepTest::SetUp();
    TalentSystem::EnsureRegistered();
  }
};

struct ToldCase {
  const char* talent;
  bool enemyOwns;
  const char* status;  // what the talent puts on
  const char* claim;   // the line that tells it
  std::function<void()> fire;
};

TEST_F(StatusToldTest, AStatusIsToldOnlyWhenItLanded) {
  const std::vector<ToldCase> cases = {
      {"硬化蛛丝", false, "蛛丝减速", "硬化蛛丝：敌人速度降低30%！",
       [this] { TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 20); }},
      {"朽败气息", false, "朽败气息", "朽败气息：敌人攻击降低1%，防御降低2%！",
       [this] { TalentSystem::TriggerTurnStartTalents(Me(), bm); }},
      {"坚韧体质", true, "坚韧体质", "敌人【野狼】的坚韧体质触发，防御+25%！",
       [this] { TalentSystem::TriggerBattleStartTalents(Foe(), bm); }},
      {"自语", true, "自语", "敌人自语：攻防速+2%（当前1层）",
       [this] { TalentSystem::TriggerTurnStartTalents(Foe(), bm); }},
  };
  enum class Foe { Alive, Fallen, Construct };
  for (const ToldCase& c : cases) {
    for (Foe foe : {Foe::Alive, Foe::Fallen, Foe::Construct}) {
      TalentSystem::ResetAll();
      player.playerTalents.clear();
      enemy->EnemyTalents.clear();
      bm->playerStatuses.clear();
      bm->enemyStatuses.clear();
      enemy->EnemyHp = foe == Foe::Fallen ? 0 : enemy->EnemyMaxHp;
      // The construct refuses every status; its own battle-start line is not the one looked for.
      if (foe == Foe::Construct) GiveEnemy("活化构装体");
      if (c.enemyOwns)
        GiveEnemy(c.talent);
      else
        GivePlayer(c.talent);
      log.Clear();
      c.fire();
      const bool landed = BattleManager::HasStatus(bm->enemyStatuses, c.status);
      const std::string label = std::string(c.talent) + (foe == Foe::Alive    ? " alive"
                                                         : foe == Foe::Fallen ? " fallen"
                                                                              : " construct");
      EXPECT_EQ(landed, foe == Foe::Alive) << label;
      EXPECT_EQ(Logged(c.claim), foe == Foe::Alive) << label;
      if (foe == Foe::Construct) {
        EXPECT_TRUE(Logged("【野狼】活化构装体：免疫所有状态，" + std::string(c.status) + "无效！")) << label;
      }
    }
  }
}

TEST_F(StatusToldTest, ALineOfTwoStatusesTellsOnlyTheHalfThatLanded) {
  // 追猎 raises the player and snares the enemy; a fallen enemy takes no snare.
  enemy->EnemySpd = 20;
  GivePlayer("追猎");
  enemy->EnemyHp = 0;
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "追猎·振奋"));
  EXPECT_FALSE(BattleManager::HasStatus(bm->enemyStatuses, "追猎·束缚"));
  EXPECT_TRUE(Logged("追猎：速度低于敌人，自身攻击+20%、防御+10%、速度+50%！"));
  EXPECT_EQ(LoggedCount("敌人闪避-30%"), 0u);

  // A resistant skin on the player refuses the raise: only the snare is told.
  TalentSystem::ResetAll();
  bm->playerStatuses.clear();
  enemy->EnemyHp = enemy->EnemyMaxHp;
  auto skin = Make("抗性皮肤-免疫", game::StatusType::Buff);
  skin->CustomData = std::string("追猎·振奋");
  bm->playerStatuses = {skin};
  log.Clear();
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "追猎·束缚"));
  EXPECT_TRUE(Logged("你 的抗性皮肤免疫了 [追猎·振奋] 效果！"));
  EXPECT_TRUE(Logged("追猎：速度低于敌人，敌人闪避-30%！"));
  EXPECT_EQ(LoggedCount("自身攻击+20%"), 0u);
}

}  // namespace
