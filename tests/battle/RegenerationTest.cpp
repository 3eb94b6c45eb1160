#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "game/talent/TalentDataManager.h"

namespace {

using battletest::BattleTest;
using game::BattleManager;

// 完美再生 heals a tenth of the holder's health once a round while it is below a tenth: a blow
// that leaves it low is healed over, a blow that fells it ends the fight.
class RegenerationTest : public BattleTest {
 protected:
  BattleManager* Begin() {
    serpent = MakeEnemy(76, 1, 1);
    const auto regeneration = game::TalentDataManager::GetTalentById(40241);
    if (!regeneration || regeneration->TalentName != "完美再生") return nullptr;
    serpent->EnemyTalents = {regeneration};
    BattleManager* bm = StartBattle(serpent);
    return bm && RunUntil(WaitingForChoice) ? bm : nullptr;
  }
  std::shared_ptr<game::EnemyData> serpent;
};

TEST_F(RegenerationTest, ABlowThatLeavesItLowIsHealedOver) {
  BattleManager* bm = Begin();
  ASSERT_NE(bm, nullptr) << Log();
  bm->StrikeEnemy(player, 70, BattleManager::HitKind::Skill);
  EXPECT_EQ(serpent->EnemyHp, 6 + 8);
  EXPECT_NE(Log().find("完美再生：敌人回复 8 生命！"), std::string::npos) << Log();
  EXPECT_FALSE(bm->isBattleEnd);
}

TEST_F(RegenerationTest, ABlowThatFellsItStaysAKill) {
  BattleManager* bm = Begin();
  ASSERT_NE(bm, nullptr) << Log();
  bm->StrikeEnemy(player, 80, BattleManager::HitKind::Skill);
  EXPECT_EQ(serpent->EnemyHp, 0);
  EXPECT_EQ(Log().find("完美再生"), std::string::npos) << Log();
  EXPECT_TRUE(bm->isBattleEnd);
  ASSERT_TRUE(RunUntil([] { return Log().find("战斗胜利！") != std::string::npos; }, 3)) << Log();
  EXPECT_EQ(serpent->EnemyHp, 0);
}

}  // namespace
