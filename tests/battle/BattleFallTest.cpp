#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "game/talent/TalentDataManager.h"

// A fall is final at once, on both sides: the blow that brings a side to 0 is told, a revival
// that side's own talent promises may answer it, and then the side is down. Nothing of it acts
// or is told afterwards (no reaction, low-health heal, damage-dealt talent or extra hit of the
// blow, tick or turn), and no further blow lands on it. Battles on the battle page, with the
// talents of the talent table given by hand.

namespace {

using battletest::BattleTest;
using game::BattleManager;

game::TalentRef TableTalent(int id, const char* name) {
  game::TalentRef talent = game::TalentDataManager::GetTalentById(id);
  EXPECT_TRUE(talent && talent->TalentName == name) << id << " is not " << name;
  return talent;
}

// What the enemy's side answers a hit with: its damage-taken and low-health talents, and the
// heals that bring a low side back up.
std::vector<game::TalentRef> EnemyAnswers() {
  return {TableTalent(40249, "绝境"),     TableTalent(40195, "舍身蜂针"), TableTalent(40241, "完美再生"),
          TableTalent(40114, "断尾再生"), TableTalent(40244, "蜕皮新生"), TableTalent(40087, "生命果实"),
          TableTalent(40094, "枯木逢春"), TableTalent(40248, "断体重生")};
}

// What the player's side raises with a blow it deals: on-hit talents and an extra hit.
std::vector<game::TalentRef> PlayerOnHit() {
  return {TableTalent(40175, "狂野连击"), TableTalent(40063, "噬魂"), TableTalent(40020, "贪食欲")};
}

// The same of the enemy, and the heals of the player.
std::vector<game::TalentRef> EnemyOnHit() { return {TableTalent(40175, "狂野连击"), TableTalent(40063, "噬魂")}; }
std::vector<game::TalentRef> PlayerAnswers() {
  return {TableTalent(40114, "断尾再生"), TableTalent(40094, "枯木逢春"), TableTalent(40131, "蜕皮疗伤"),
          TableTalent(40087, "生命果实"), TableTalent(40095, "叶低语")};
}

bool SaysAny(const std::string& text, const std::vector<game::TalentRef>& talents) {
  for (const game::TalentRef& t : talents)
    if (t && text.find(t->TalentName) != std::string::npos) return true;
  return false;
}

// A blow of a side of 1000 health: one that leaves it at 5%, one that fells it.
struct BlowCase {
  const char* label;
  int blow;
  bool fells;
};

class FallTest : public BattleTest {
 protected:
  void TearDown() override {
    engine::Random::ClearScript();
    BattleTest::TearDown();
  }
  // Every draw 0 from here on: every chance is taken and nothing is dodged.
  static void EveryChanceTaken() {
    engine::Random::ClearScript();
    for (int i = 0; i < 4000; ++i) engine::Random::PushDraw(0.0);
  }
  // A battle against `enemy`, waiting for the player's first choice. Null on failure.
  BattleManager* Begin(std::shared_ptr<game::EnemyData> enemy) {
    BattleManager* bm = StartBattle(std::move(enemy));
    return bm && RunUntil(WaitingForChoice) ? bm : nullptr;
  }
  static std::string LogSince(size_t at) {
    const std::string log = Log();
    return at < log.size() ? log.substr(at) : std::string();
  }
};

// The player's blow on an enemy holding every answer to a hit. A blow that leaves it standing low
// meets them all (so they are there to be asked); the blow that fells it is the last thing it
// meets: the death is declared before any of them, and before the player's on-hit talents and
// extra hit of that blow.
TEST_F(FallTest, TheBlowThatFellsTheEnemyIsTheLastThingItMeets) {
  for (const BlowCase c : {BlowCase{"leaves it at 5%", 950, false}, BlowCase{"fells it", 1000, true}}) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    player->playerTalents = PlayerOnHit();
    auto enemy = MakeEnemy(1000, 10, 1);
    enemy->EnemyTalents = EnemyAnswers();
    BattleManager* bm = Begin(enemy);
    ASSERT_NE(bm, nullptr) << Log();
    EveryChanceTaken();
    const size_t before = Log().size();
    bm->StrikeEnemy(player, c.blow, BattleManager::HitKind::Skill,
                    [bm](int dealt) { bm->AddBattleInfo("造成了 " + std::to_string(dealt) + " 点伤害！"); });
    const std::string after = LogSince(before);
    if (!c.fells) {
      EXPECT_TRUE(Contains(after, "绝境")) << after;
      EXPECT_TRUE(Contains(after, "完美再生")) << after;
      EXPECT_TRUE(Contains(after, "狂野连击")) << after;
      EXPECT_TRUE(Contains(after, "噬魂")) << after;
      EXPECT_GT(enemy->EnemyHp, 0);
      EXPECT_FALSE(bm->IsDeclaredDead(enemy.get()));
      continue;
    }
    // The blow's own line, and nothing after it.
    EXPECT_EQ(after, "\n造成了 1000 点伤害！");
    EXPECT_FALSE(SaysAny(after, EnemyAnswers())) << after;
    EXPECT_FALSE(SaysAny(after, PlayerOnHit())) << after;
    EXPECT_EQ(enemy->EnemyHp, 0);
    EXPECT_TRUE(bm->IsDeclaredDead(enemy.get()));
    EXPECT_TRUE(bm->isBattleEnd);
    // A blow after the fall does not land, and the fight ends in victory with the enemy at 0.
    EXPECT_FALSE(bm->StrikeEnemy(player, 5, BattleManager::HitKind::Extra).landed);
    ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 3)) << Log();
    EXPECT_EQ(enemy->EnemyHp, 0);
    EXPECT_FALSE(SaysAny(LogSince(before), EnemyAnswers())) << Log();
  }
}

// The same for the player: the enemy's blow that brings the player to 0 is told, and then the
// player is down. No heal of the player's brings it back, no on-hit talent or extra hit of the
// enemy's follows, and no further hit or tick lands or is told.
TEST_F(FallTest, TheBlowThatFellsThePlayerIsTheLastThingItMeets) {
  for (const BlowCase c : {BlowCase{"leaves the player at 5%", 950, false}, BlowCase{"fells the player", 1000, true}}) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    player->playermaxhp = player->playerhp = 1000;
    player->playerdef = 0;
    player->playerTalents = PlayerAnswers();
    auto enemy = MakeEnemy(5000, 10, 1);
    enemy->EnemyTalents = EnemyOnHit();
    BattleManager* bm = Begin(enemy);
    ASSERT_NE(bm, nullptr) << Log();
    EveryChanceTaken();
    const size_t before = Log().size();
    bm->StrikePlayer(enemy.get(), c.blow, BattleManager::HitKind::Attack,
                     [bm](int dealt) { bm->AddBattleInfo("测试狼 造成了 " + std::to_string(dealt) + " 点伤害！"); });
    const std::string after = LogSince(before);
    if (!c.fells) {
      EXPECT_TRUE(Contains(after, "枯木逢春")) << after;
      EXPECT_TRUE(Contains(after, "狂野连击")) << after;
      EXPECT_GT(player->playerhp, 50);
      EXPECT_FALSE(bm->IsDeclaredDead(player));
      continue;
    }
    EXPECT_EQ(after, "\n测试狼 造成了 1000 点伤害！");
    EXPECT_EQ(player->playerhp, 0);
    EXPECT_TRUE(bm->IsDeclaredDead(player));
    EXPECT_TRUE(bm->isBattleEnd);
    // A further hit, a tick and a heal: none lands, none is told.
    EXPECT_FALSE(bm->StrikePlayer(enemy.get(), 5, BattleManager::HitKind::Extra, [bm](int) {
                     bm->AddBattleInfo("追加了一击！");
                   }).landed);
    EXPECT_EQ(bm->TickPlayer(5, BattleManager::TickKind::Status), 0);
    EXPECT_EQ(bm->HealTarget(player, 100, false), 0);
    EXPECT_EQ(LogSince(before), after);
    EXPECT_EQ(player->playerhp, 0);
    ASSERT_TRUE(RunUntil([] { return Contains(Log(), "你被击败了"); }, 3)) << Log();
  }
}

// A revival the side's own talent promises answers the fall before it is declared, once: 灵魂之火
// ("被击倒时有50%概率...以30%最大生命复活") for the enemy, 不灭狼魂 ("生命低于3%时有50%概率完全恢复生命")
// for the player. The next fall is final.
TEST_F(FallTest, APromisedRevivalAnswersTheFallOnce) {
  player->playermaxhp = player->playerhp = 1000;
  player->playerdef = 0;
  player->playerTalents = {TableTalent(40181, "不灭狼魂")};
  auto enemy = MakeEnemy(1000, 10, 1);
  enemy->EnemyTalents = {TableTalent(40236, "灵魂之火")};
  BattleManager* bm = Begin(enemy);
  ASSERT_NE(bm, nullptr) << Log();
  EveryChanceTaken();

  bm->StrikeEnemy(player, 1000, BattleManager::HitKind::Skill);
  EXPECT_EQ(enemy->EnemyHp, 300);
  EXPECT_FALSE(bm->IsDeclaredDead(enemy.get()));
  bm->StrikePlayer(enemy.get(), 1000, BattleManager::HitKind::Special);
  EXPECT_EQ(player->playerhp, 1000);
  EXPECT_TRUE(Contains(Log(), "不灭狼魂：生命完全恢复！")) << Log();
  EXPECT_FALSE(bm->IsDeclaredDead(player));
  EXPECT_FALSE(bm->isBattleEnd);

  bm->StrikeEnemy(player, 300, BattleManager::HitKind::Skill);
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->IsDeclaredDead(enemy.get()));
}

// The round start stops at a fall: a tick that fells the player deals and tells none of the
// enemy's, and an enemy felled by its own tick gets no low-health heal and no turn: the round
// offers the player no choice and the fight is won.
TEST_F(FallTest, ATickThatFellsASideEndsTheRoundStart) {
  auto lethalPoison = [] {
    auto poison = game::StatusManager::GetStatusCopy("中毒");
    EXPECT_NE(poison, nullptr);
    if (poison) poison->LifeReductionPerTurn = 1.0f;
    return poison;
  };
  {
    SCOPED_TRACE("the player falls to its tick");
    BattleManager* bm = Begin(MakeEnemy(1000, 10, 1));
    ASSERT_NE(bm, nullptr) << Log();
    ASSERT_TRUE(bm->AddStatusToTarget(player, lethalPoison()));
    ASSERT_TRUE(bm->AddStatusToTarget(bm->currentEnemy.get(), lethalPoison()));
    bm->ProcessStatusesAtStart();
    EXPECT_EQ(player->playerhp, 0);
    EXPECT_TRUE(bm->IsDeclaredDead(player));
    EXPECT_EQ(bm->currentEnemy->EnemyHp, 1000);
    EXPECT_FALSE(Contains(Log(), "对敌人造成了")) << Log();
  }
  TearDown();
  SetUp();
  {
    SCOPED_TRACE("the enemy falls to its tick");
    strike->damage = 0;  // the player's skill does nothing: only the tick can fell the enemy
    auto enemy = MakeEnemy(1000, 0, 1);
    enemy->EnemyTalents = {TableTalent(40241, "完美再生")};
    enemy->EnemyInherentPassivity = {50016};  // 纯洁: clears a debuff of its holder at its round start
    enemy->GeneratePassives();
    ASSERT_EQ(enemy->EnemyRuntimePassives.size(), 1u);
    BattleManager* bm = Begin(enemy);
    ASSERT_NE(bm, nullptr) << Log();
    ASSERT_TRUE(bm->AddStatusToTarget(enemy.get(), lethalPoison()));
    ASSERT_TRUE(bm->AddStatusToTarget(enemy.get(), game::StatusManager::GetStatusCopy("碎甲")));
    EveryChanceTaken();
    const size_t before = Log().size();
    bm->OnSkillSelected(FirstSkill());
    ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 5)) << Log();
    const std::string after = LogSince(before);
    EXPECT_TRUE(Contains(after, "【中毒】对敌人造成了 1000 伤害！")) << after;
    const std::string afterTick = after.substr(std::min(after.size(), after.find("【中毒】对敌人造成了")));
    EXPECT_FALSE(Contains(after, "完美再生")) << after;
    EXPECT_FALSE(Contains(afterTick, "纯洁")) << after;
    EXPECT_FALSE(Contains(afterTick, "【你的回合】")) << after;
    EXPECT_EQ(enemy->EnemyHp, 0);
  }
}

// A talent of the player's turn start that fells the enemy ends the fight before the turn is
// offered: 朽败低语 ("回合开始时使敌人损失1%最大生命（至少1点）") on an enemy of 1 health.
TEST_F(FallTest, AnEnemyFelledAtThePlayersTurnStartIsOfferedNoTurn) {
  player->playerTalents = {TableTalent(40062, "朽败低语")};
  auto enemy = MakeEnemy(100, 10, 1);
  enemy->EnemyHp = 1;
  StartBattle(enemy);
  ASSERT_TRUE(RunUntil([] { return Contains(Log(), "战斗胜利！"); }, 5)) << Log();
  EXPECT_TRUE(Contains(Log(), "朽败低语：敌人损失1生命")) << Log();
  EXPECT_FALSE(Contains(Log(), "【你的回合】")) << Log();
  EXPECT_EQ(enemy->EnemyHp, 0);
}

}  // namespace
