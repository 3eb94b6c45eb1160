#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleStepFixture.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/backpack/ItemStorage.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentSystem.h"

namespace {

using battlesteps::BattleStepTest;
using game::BattleManager;
using game::BattleTalentHooks;
using game::Combatant;
using game::TalentEvent;
using game::TalentSystem;

class CoreTalentTest : public BattleStepTest {
 protected:
  // The base set-up runs first because the tests need its battle and both fighters. Registration
  // must come before the first trigger, or the talents given later would have no handlers to
  // react.
  void SetUp() override {
    BattleStepTest::SetUp();
    TalentSystem::EnsureRegistered();
  }
  // Gives null when the player does not hold the status. Tests use that to prove absence, and
  // assert non-null before they read a field.
  std::shared_ptr<game::Status> PlayerStatus(const std::string& name) {
    return BattleManager::FindStatus(bm->GetPlayerStatuses(), name);
  }
  std::shared_ptr<game::Status> EnemyStatus(const std::string& name) {
    return BattleManager::FindStatus(bm->GetEnemyStatuses(), name);
  }
};

// ---------- Before damage ----------

TEST_F(CoreTalentTest, BeforeDamageTalentsEachSeeTheIncomingDamage) {
  GivePlayer("鳞片护甲");
  GivePlayer("硬化树皮");
  // Both talents work out their tenth from the original 100 and arrive at 90. The later result
  // replaces the earlier one, so the cuts neither multiply to 81 nor add up to 80.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(Me(), Foe(), bm, 100), 90);  // 90%, not 81%
  EXPECT_TRUE(Logged("鳞片护甲：伤害减少了10点！"));
  EXPECT_TRUE(Logged("硬化树皮：伤害减少10点！"));
}

TEST_F(CoreTalentTest, CunningSetsOneAtTheChanceEdgeUnlessALaterTalentSetsAnother) {
  struct Case {
    double draw;
    bool withArmorAfter;
    int expected;
  };
  // The chance is a strict comparison with 0.1: 0.099 turns 50 into 1, while 0.1 leaves it alone.
  // In the third case the draw succeeds, but the armour listed afterwards computes 50 - 5 = 45
  // from the incoming damage and overwrites the 1.
  for (const Case& c : std::vector<Case>{{0.099, false, 1}, {0.1, false, 50}, {0.0, true, 45}}) {
    // The enemy is shared by the cases, so armour or a second copy of the talent would otherwise
    // carry over.
    enemy->EnemyTalents.clear();
    GiveEnemy("狡诈");
    if (c.withArmorAfter) GiveEnemy("鳞片护甲");
    engine::Random::Script({c.draw});
    EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(Foe(), Me(), bm, 50), c.expected) << c.draw;
    engine::Random::ClearScript();
  }
}

TEST_F(CoreTalentTest, ScaleArmorIsSilentOnOtherEvents) {
  GivePlayer("鳞片护甲");
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 20);
  TalentSystem::TriggerOnTakeDamage(Me(), Foe(), bm, 20);
  TalentSystem::TriggerOnHeal(Me(), 20, bm);
  EXPECT_EQ(LoggedCount("鳞片护甲"), 0u);
}

// ---------- Low-health chain ----------

TEST_F(CoreTalentTest, LowHpThresholdsAtTheirEdges) {
  struct Case {
    int hp;
    bool tailFires;
  };
  for (const Case& c : std::vector<Case>{{20, false}, {19, true}}) {
    TalentSystem::BeginBattle();
    player.playerTalents.clear();
    GivePlayer("断尾再生");
    player.playerhp = c.hp;
    EXPECT_EQ(TalentSystem::TriggerOnLowHp(Me(), bm, c.hp, 100), c.tailFires) << c.hp;
    EXPECT_EQ(player.playerhp, c.tailFires ? c.hp + 20 : c.hp);
  }
}

TEST_F(CoreTalentTest, TailRegenerationBlocksTenaciousAndFiresAgainNextBattle) {
  GivePlayer("断尾再生");
  GivePlayer("坚韧不屈");
  player.playerhp = 10;
  EXPECT_TRUE(TalentSystem::TriggerOnLowHp(Me(), bm, 10, 100));
  EXPECT_EQ(player.playerhp, 30);
  EXPECT_TRUE(Logged("断尾再生：你恢复了20点生命！"));
  EXPECT_EQ(PlayerStatus("坚韧"), nullptr);
  player.playerhp = 10;
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(Me(), bm, 10, 100));
  EXPECT_EQ(player.playerhp, 10);
  TalentSystem::BeginBattle();
  EXPECT_TRUE(TalentSystem::TriggerOnLowHp(Me(), bm, 10, 100));
  EXPECT_EQ(player.playerhp, 30);
}

TEST_F(CoreTalentTest, TenaciousAloneGivesThreeStacksOnce) {
  GiveEnemy("坚韧不屈");
  // 30 of 200 is 15%, low enough to fire. The repeat at the same health returns false because the
  // talent is used up, not because the threshold is missed.
  EXPECT_TRUE(TalentSystem::TriggerOnLowHp(Foe(), bm, 30, 200));
  auto tough = EnemyStatus("坚韧");
  ASSERT_NE(tough, nullptr);
  EXPECT_EQ(tough->Stacks, 3);
  EXPECT_TRUE(Logged("敌人的坚韧不屈触发，获得3层[坚韧]！"));
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(Foe(), bm, 30, 200));
}

TEST_F(CoreTalentTest, EcdysisMarksTheNextHitOnce) {
  GiveEnemy("蜕皮");
  enemy->EnemyHp = 30;
  EXPECT_TRUE(TalentSystem::TriggerOnLowHp(Foe(), bm, 30, 200));
  EXPECT_TRUE(enemy->hasEcdysisTriggered);
  // The trigger changes no damage itself. It leaves two flags: one says the talent is spent, the
  // other is a pending mark for the next hit.
  EXPECT_TRUE(enemy->ecdysisNextDamageReduced);
  EXPECT_TRUE(Logged("敌人蜕皮触发：下一次受到的伤害将变为1点！"));
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(Foe(), bm, 30, 200));
}

TEST_F(CoreTalentTest, LowHpWithZeroMaximumDoesNothing) {
  GivePlayer("断尾再生");
  // With a maximum of 0 there is no health ratio to compare, so the check must give up before
  // dividing.
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(Me(), bm, 0, 0));
}

// ---------- Damage-dealt chain ----------

TEST_F(CoreTalentTest, GrowthBuffHitsTwice) {
  bm->GetPlayerStatuses().push_back(Make("滋生增益", game::StatusType::Buff));
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(LoggedCount("滋生额外攻击造成35点伤害！"), 2u);  // 0.8 × 50 − 5
  // The buff is spent by the pair of strikes, not one stack per strike.
  EXPECT_EQ(PlayerStatus("滋生增益"), nullptr);
}

// A death is final: the second strike finds nobody to hit.
TEST_F(CoreTalentTest, GrowthBuffStopsAtAKill) {
  enemy->EnemyHp = 10;
  bm->GetPlayerStatuses().push_back(Make("滋生增益", game::StatusType::Buff));
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  // The first strike of 35 exceeds the 10 health left, and health stops at 0 instead of going
  // negative. The buff is used up even though its second strike never lands.
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(bm->IsDeclaredDead(Foe()));
  EXPECT_EQ(LoggedCount("滋生额外攻击造成35点伤害！"), 1u);
  EXPECT_EQ(PlayerStatus("滋生增益"), nullptr);
}

TEST_F(CoreTalentTest, ShadowClawAssistsOnceAndMayBind) {
  bm->GetPlayerStatuses().push_back(Make("影爪", game::StatusType::Buff));
  // This draw decides the bind. The assisting strike of 30 needs no luck.
  engine::Random::Script({0.29});
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(enemy->EnemyHp, 200 - 30);
  EXPECT_TRUE(Logged("影爪协助攻击，造成30点伤害！"));
  EXPECT_TRUE(Logged("影爪使敌人[束缚]！"));
  EXPECT_NE(EnemyStatus("束缚"), nullptr);
  EXPECT_EQ(PlayerStatus("影爪"), nullptr);
}

TEST_F(CoreTalentTest, BurstsFireOncePerRoundChargedFirst) {
  bm->GetPlayerStatuses().push_back(Make("充能爆发", game::StatusType::Buff));
  bm->GetPlayerStatuses().push_back(Make("鼓舞爆发", game::StatusType::Buff));
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  const auto& entries = log.entries();
  // The list size serves as "not found". The two ASSERT_LT checks below must pass before the
  // positions are compared, or a missing line could look like a valid order.
  size_t charged = entries.size(), inspired = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].message.find("日光充能爆炸造成 70 点额外伤害！") != std::string::npos) charged = i;
    if (entries[i].message.find("鼓舞爆发额外造成 35 点伤害！") != std::string::npos) inspired = i;
  }
  ASSERT_LT(charged, entries.size());
  ASSERT_LT(inspired, entries.size());
  EXPECT_LT(charged, inspired);
  ASSERT_NE(EnemyStatus("灼烧"), nullptr);
  EXPECT_EQ(EnemyStatus("灼烧")->Stacks, 3);
  EXPECT_EQ(enemy->EnemyHp, 200 - 70 - 35);
  // A new burst status in the same round does not fire; after the round-start cleanup it does.
  bm->GetPlayerStatuses().push_back(Make("鼓舞爆发", game::StatusType::Buff));
  // The trigger must leave health at 95, because the mark for this round is already set.
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(enemy->EnemyHp, 200 - 70 - 35);
  // Clears the round's mark. The next trigger takes 95 to 60: one more blow of 35 and no second
  // 70, so the charged burst was spent in the first round.
  TalentSystem::CleanupPerTurn(enemy.get(), bm->GetPlayerStatuses(), bm->GetEnemyStatuses());
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(enemy->EnemyHp, 200 - 70 - 35 - 35);
}

TEST_F(CoreTalentTest, DeathlyStanceNeedsAtLeastOneExtra) {
  GivePlayer("亡者之姿");
  bm->GetEnemyStatuses().push_back(Make("惊吓"));
  // 30% of 1 is 0.3, which rounds to 0, so no extra blow is struck. With 20 the extra is 6, and
  // health falls from 200 to 194, not by the 20 itself.
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 1);
  EXPECT_EQ(enemy->EnemyHp, 200);
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 20);
  EXPECT_EQ(enemy->EnemyHp, 194);
  EXPECT_TRUE(Logged("亡者之姿：[惊吓]状态使伤害提升30%，额外造成 6 点伤害！"));
}

TEST_F(CoreTalentTest, EnemyVineAssistStrikesOnlyOnTheFirstCall) {
  bm->GetEnemyStatuses().push_back(Make("藤鞭", game::StatusType::Buff));
  TalentSystem::TriggerOnDamageDealt(Foe(), Me(), bm, 5);
  TalentSystem::TriggerOnDamageDealt(Foe(), Me(), bm, 5);
  EXPECT_EQ(LoggedCount("敌人的藤鞭协助攻击，造成11点伤害！"), 1u);  // 0.7 × 30 − 10
  // One strike of 11 from 100. A second one would have left 78.
  EXPECT_EQ(player.playerhp, 89);
}

// ---------- Moonlight field ----------

TEST_F(CoreTalentTest, MoonlightActivatesOnceAndBleedsHitsWhileActive) {
  GivePlayer("月光恩赐");
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_TRUE(BattleTalentHooks::IsMoonlightFieldActive(bm));
  EXPECT_EQ(BattleTalentHooks::GetMoonlightRemaining(bm), 10);
  BattleTalentHooks::SetMoonlightRemaining(bm, 4);
  TalentSystem::TriggerBattleStartTalents(Me(), bm);  // a second activation does nothing
  EXPECT_EQ(BattleTalentHooks::GetMoonlightRemaining(bm), 4);
  EXPECT_EQ(LoggedCount("月光领域展开"), 1u);

  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_NE(EnemyStatus("流血"), nullptr);
  EXPECT_TRUE(Logged("月光恩赐：敌人获得1层流血！"));

  BattleTalentHooks::SetMoonlightRemaining(bm, 0);
  EXPECT_FALSE(BattleTalentHooks::IsMoonlightFieldActive(bm));
  EXPECT_EQ(TalentSystem::Battle()._moonlightRemaining.size(), 0u);
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(LoggedCount("月光恩赐：敌人获得1层流血！"), 1u);
}

// ---------- Scale-armour regrowth ----------

TEST_F(CoreTalentTest, ScaleArmorRegrowsThreeRoundsAfterItWasUsedUp) {
  GivePlayer("逆鳞再生");
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_NE(PlayerStatus("鳞甲"), nullptr);
  EXPECT_TRUE(Logged("逆鳞再生：获得[鳞甲]！"));
  BattleManager::RemoveAllStatuses(bm->GetPlayerStatuses(), "鳞甲");
  BattleTalentHooks::OnScaleArmorConsumed(&player);
  BattleTalentHooks::UpdateScaleArmorCooldown(&player, bm);
  BattleTalentHooks::OnScaleArmorConsumed(&player);  // used up again: starts over at 3
  for (int round = 1; round <= 2; ++round) {
    BattleTalentHooks::UpdateScaleArmorCooldown(&player, bm);
    EXPECT_EQ(PlayerStatus("鳞甲"), nullptr) << round;
  }
  BattleTalentHooks::UpdateScaleArmorCooldown(&player, bm);
  EXPECT_NE(PlayerStatus("鳞甲"), nullptr);
  EXPECT_TRUE(Logged("逆鳞再生：鳞甲重新凝聚！"));
  EXPECT_EQ(TalentSystem::Battle().scaleArmorCooldown.Get(&player, -1), 0);
}

TEST_F(CoreTalentTest, ScaleArmorRegainedOtherwiseIsNotDoubled) {
  GivePlayer("逆鳞再生");
  BattleTalentHooks::OnScaleArmorConsumed(&player);
  bm->GetPlayerStatuses().push_back(Make("鳞甲", game::StatusType::Buff));
  // The countdown runs out while the armour is already held, so it must end silently without
  // adding a stack or a second status.
  for (int i = 0; i < 3; ++i) BattleTalentHooks::UpdateScaleArmorCooldown(&player, bm);
  EXPECT_EQ(LoggedCount("鳞甲重新凝聚"), 0u);
  EXPECT_EQ(PlayerStatus("鳞甲")->Stacks, 1);
}

TEST_F(CoreTalentTest, ScaleArmorConsumedWithoutTheTalentSetsNothing) {
  BattleTalentHooks::OnScaleArmorConsumed(&player);
  EXPECT_FALSE(TalentSystem::Battle().scaleArmorCooldown.Contains(&player));
}

// ---------- Defensive, proc and battle-end ----------

TEST_F(CoreTalentTest, WebWeavingOfAnEnemySlowsThePlayerForTwoTurns) {
  GiveEnemy("织网");
  TalentSystem::TriggerBattleStartTalents(Foe(), bm);
  // The slow is looked up on the player's side: the talent's owner is the enemy, but the status
  // goes to its opponent.
  auto web = PlayerStatus("蛛网减速");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->RemainingTurns, 2);
  EXPECT_FLOAT_EQ(web->SpeedReduction, 0.2f);
  EXPECT_TRUE(Logged("织网：敌人编织蛛网，降低敌方20%速度！"));
}

TEST_F(CoreTalentTest, DevourDrawsOneOfSixStats) {
  GivePlayer("吞噬");
  // The draw is the choice of stat, not a chance. Here 3 picks maximum health: a tenth of the
  // enemy's 200 is 20, added to both the maximum and the current health.
  engine::Random::Script({3});
  TalentSystem::TriggerBattleEndTalents(Me(), bm, Foe());
  EXPECT_EQ(player.playermaxhp, 120);
  EXPECT_EQ(player.playerhp, 120);
  EXPECT_TRUE(Logged("吞噬天赋：获得敌人生命属性+20点！"));
  TalentSystem::TriggerBattleEndTalents(Foe(), bm, Me());  // an enemy owner: nothing
  EXPECT_EQ(LoggedCount("吞噬天赋"), 1u);
}

TEST_F(CoreTalentTest, MimicryAndEnemyAgility) {
  GivePlayer("变形模仿");
  GiveEnemy("敏捷");
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  TalentSystem::TriggerBattleStartTalents(Foe(), bm);
  // A fifth of the enemy's stats is added to the player's own: 30 attack gives 6, 5 defence gives
  // 1.
  EXPECT_EQ(player.playeratk, 56);
  EXPECT_EQ(player.playerdef, 11);
  EXPECT_EQ(player.playerspd, 12);
  EXPECT_TRUE(Logged("变形模仿：攻击+6，防御+1，速度+2！"));
  EXPECT_EQ(enemy->EnemySpd, 11);
}

// Against a small, soft enemy or a small blow there is nothing to copy, soften or drain: the
// lines name what really changed and leave out a 0.
TEST_F(CoreTalentTest, SmallNumbersAreNotClaimedAsChanges) {
  enemy->EnemyDef = 2;  // a fifth of it rounds to 0
  GivePlayer("变形模仿");
  TalentSystem::TriggerBattleStartTalents(Me(), bm);
  EXPECT_TRUE(Logged("变形模仿：攻击+6，速度+2！"));
  EXPECT_EQ(LoggedCount("防御+0"), 0u);

  GivePlayer("厚蛇皮");
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(Me(), Foe(), bm, 1), 1);
  EXPECT_EQ(LoggedCount("厚蛇皮"), 0u);

  GivePlayer("死亡气息");
  enemy->EnemyMaxHp = enemy->EnemyHp = 40;  // a hundredth of it rounds to 0
  auto qi = game::StatusManager::GetStatusCopy("死气");
  ASSERT_NE(qi, nullptr);
  // Talents pile up through this test, so the silence checked at each step also holds beside the
  // ones given before.
  bm->AddStatusToTarget(Foe(), qi);
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);
  EXPECT_EQ(enemy->EnemyHp, 40);
  EXPECT_EQ(LoggedCount("死亡气息触发"), 0u);

  // An enemy's heal of nothing (or less) is no heal 枯竭 turns into damage.
  GivePlayer("枯竭");
  // Below the maximum of 40, so there is room to heal and the 0 returned comes from the amount.
  enemy->EnemyHp = 30;
  for (int amount : {0, -5}) EXPECT_EQ(bm->HealTarget(Foe(), amount, false), 0);
  EXPECT_EQ(enemy->EnemyHp, 30);
  EXPECT_EQ(LoggedCount("枯竭"), 0u);

  // A blow of 1 steals nothing: 30% of it rounds to 0.
  GivePlayer("窃取生机");
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 1);
  EXPECT_EQ(LoggedCount("窃取生机"), 0u);

  // Whichever stat 吞噬 draws, a tenth of a small enemy's is nothing.
  GivePlayer("吞噬");
  // All six stats that can be drawn are made 4, because the draw is not scripted. A tenth is 0.4
  // and rounds to 0 whichever comes up.
  enemy->EnemyAtk = enemy->EnemyDef = enemy->EnemySpd = 4;
  enemy->EnemyMaxHp = enemy->EnemyMaxVit = enemy->EnemyMaxMny = 4;
  TalentSystem::TriggerBattleEndTalents(Me(), bm, Foe());
  EXPECT_EQ(LoggedCount("吞噬天赋"), 0u);
}

// One heal is told once: by the line that names its cause, never again as a bare
// "恢复了 N 点生命！" beside it.
TEST_F(CoreTalentTest, OneHealIsToldOnce) {
  player.playerhp = 10;
  GivePlayer("百花粉");
  TalentSystem::TriggerTurnStartTalents(Me(), bm);
  EXPECT_EQ(player.playerhp, 13);
  EXPECT_TRUE(Logged("百花粉：回复 3 点生命。"));

  auto* store = engine::GameObject::Create("Items")->AddComponent<game::ItemStorage>();
  const auto potion = store->GetItemDataById(90126);  // 生命药剂: 30% of the maximum
  ASSERT_TRUE(potion.has_value());
  bm->ApplyPotionEffect(*potion);
  EXPECT_EQ(player.playerhp, 43);
  EXPECT_TRUE(Logged("回复 30 点生命！"));

  EXPECT_EQ(LoggedCount("[战斗信息] 恢复了"), 0u);

  // The enemy's side alike: 自我修复 names the enemy's heal, and the heal adds no bare line of its own.
  GiveEnemy("自我修复");
  enemy->EnemyHp = 190;
  TalentSystem::TriggerTurnStartTalents(Foe(), bm);
  EXPECT_EQ(enemy->EnemyHp, 196);
  EXPECT_TRUE(Logged("敌人【野狼】的自我修复回复了 6 点生命！"));
  EXPECT_EQ(LoggedCount("[战斗信息] 敌人恢复了"), 0u);
}

// "再生龙鳞" names its owner as every side word does: "你的", "敌人的".
TEST_F(CoreTalentTest, RegenerativeScaleNamesItsOwner) {
  GivePlayer("再生龙鳞");
  GiveEnemy("再生龙鳞");
  engine::Random::Script({0.0, 0.0});
  TalentSystem::TriggerTurnStartTalents(Me(), bm);
  TalentSystem::TriggerTurnStartTalents(Foe(), bm);
  EXPECT_TRUE(Logged("你的再生龙鳞生效，获得了 [鳞甲]！"));
  EXPECT_TRUE(Logged("敌人的再生龙鳞生效，获得了 [鳞甲]！"));
}

// 巨魔图腾's fear is told when it took hold: a fallen enemy takes none, and no line says it did.
TEST_F(CoreTalentTest, TrollTotemTellsOnlyAFearThatTookHold) {
  bm->ActivateTrollTotem(&player);
  engine::Random::Script({0.0});
  bm->ProcessTrollTotem();
  EXPECT_NE(EnemyStatus("畏惧"), nullptr);
  EXPECT_EQ(LoggedCount("巨魔图腾：敌人陷入畏惧！"), 1u);

  // Removes the first fear, so that the lookup below can only find one added to the fallen enemy.
  // The draw is again 0.0, which leaves the enemy's death as the reason for the refusal.
  bm->GetEnemyStatuses().clear();
  enemy->EnemyHp = 0;
  engine::Random::Script({0.0});
  bm->ProcessTrollTotem();
  EXPECT_EQ(EnemyStatus("畏惧"), nullptr);
  EXPECT_EQ(LoggedCount("巨魔图腾：敌人陷入畏惧！"), 1u);
}

TEST_F(CoreTalentTest, FangProcsAtTheirChanceEdge) {
  GiveEnemy("毒牙");
  GiveEnemy("尖牙");
  // The draws are used in the order the talents were given. The first fang misses at exactly 0.3
  // and the second hits at 0.29, so the comparison is strict.
  engine::Random::Script({0.3, 0.29});
  TalentSystem::TriggerOnDamageDealt(Foe(), Me(), bm, 5);
  EXPECT_EQ(PlayerStatus("中毒"), nullptr);
  EXPECT_NE(PlayerStatus("流血"), nullptr);
  EXPECT_TRUE(Logged("尖牙效果：你获得流血！"));
}

// ---------- Regeneration and survival ----------

TEST_F(CoreTalentTest, SeveredRegenerationFourTimesThenDeath) {
  GiveEnemy("截肢再生");
  int maxHp = 200;
  for (int left = 4; left >= 1; --left) {
    enemy->EnemyHp = 0;
    TalentSystem::CheckSeveredRegeneration(enemy.get(), bm);
    maxHp = std::max(1, engine::RoundToInt(0.9f * maxHp));
    EXPECT_EQ(enemy->EnemyMaxHp, maxHp);
    EXPECT_EQ(enemy->EnemyHp, engine::RoundToInt(0.5f * maxHp));
    EXPECT_EQ(TalentSystem::Battle()._severedRegenerationRemaining.Get(enemy.get()), left);
  }
  EXPECT_TRUE(Logged("截肢再生：野狼 最大生命减少10%至180，回复90生命。剩余再生次数：4"));
  enemy->EnemyHp = 10;
  TalentSystem::CheckSeveredRegeneration(enemy.get(), bm);
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(Logged("截肢再生：野狼 已无再生能力，直接死亡！"));
  // A later low-health check regenerates no more.
  enemy->EnemyHp = 5;
  TalentSystem::CheckSeveredRegeneration(enemy.get(), bm);
  EXPECT_EQ(enemy->EnemyHp, 5);
}

TEST_F(CoreTalentTest, VenomGlandCountsUpAndSettlesTheExcess) {
  GivePlayer("毒腺淬炼");
  engine::Random::Script({0, 0, 0});
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);  // n=1
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);  // n=2
  auto poison = EnemyStatus("中毒");
  ASSERT_NE(poison, nullptr);
  const int stacks = poison->Stacks;
  const int hpBefore = enemy->EnemyHp;
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 5);  // n=3
  const int t = 3 + stacks;
  if (t < 6) {
    EXPECT_TRUE(Logged("毒腺淬炼：附加3层中毒！"));
  } else {
    EXPECT_EQ(hpBefore - enemy->EnemyHp, engine::RoundToInt(0.03f * 200 * (t - 5)));
    EXPECT_EQ(EnemyStatus("中毒")->Stacks, 5);
  }
  EXPECT_EQ(TalentSystem::Battle().venomBonusStacks.Get(Me()), 3);
}

TEST_F(CoreTalentTest, LifeStealSwitchesToDrainAtTheCap) {
  GivePlayer("窃取生机");
  player.playerhp = 50;
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 100);
  EXPECT_EQ(player.playerhp, 80);
  EXPECT_TRUE(Logged("窃取生机：回复30生命（累计30/100）。"));
  TalentSystem::Battle().lifeStealAccumulated.Set(Me(), 100);
  player.playerhp = 50;
  TalentSystem::TriggerOnDamageDealt(Me(), Foe(), bm, 100);
  EXPECT_EQ(enemy->EnemyHp, 160);
  EXPECT_EQ(player.playerhp, 90);
  EXPECT_TRUE(Logged("窃取生机：从敌人吸取40生命！"));
}

TEST_F(CoreTalentTest, CrazyCrossesTwentyPercentBothWays) {
  GivePlayer("疯狂");
  player.playerhp = 19;
  BattleTalentHooks::UpdateCrazyState(Me(), bm);
  // The state is updated twice at the same health to show that entering it is announced once.
  BattleTalentHooks::UpdateCrazyState(Me(), bm);
  EXPECT_EQ(LoggedCount("你触发了疯狂！"), 1u);
  ASSERT_NE(PlayerStatus("疯狂代价"), nullptr);
  EXPECT_EQ(PlayerStatus("疯狂代价")->RemainingTurns, -1);
  // Exactly 20 of 100 already ends the state, and both its bonus and its cost must go together.
  player.playerhp = 20;
  BattleTalentHooks::UpdateCrazyState(Me(), bm);
  EXPECT_EQ(PlayerStatus("疯狂加成"), nullptr);
  EXPECT_EQ(PlayerStatus("疯狂代价"), nullptr);
  EXPECT_TRUE(Logged("你的疯狂状态解除"));
}

TEST_F(CoreTalentTest, BattleScarFollowsLostHealth) {
  GivePlayer("战痕");
  player.playerhp = 60;
  TalentSystem::TriggerOnTakeDamage(Me(), Foe(), bm, 40);
  ASSERT_NE(PlayerStatus("战痕加成"), nullptr);
  // 40% of health lost gives 8 layers, one per 5%, and a layer is worth 1%, hence 0.08.
  EXPECT_FLOAT_EQ(PlayerStatus("战痕加成")->AttackBonus, 0.08f);
  EXPECT_TRUE(Logged("战痕：生命损失40.0%，获得8层加成（攻防速+8%）"));
  // Empties the log, so the final count shows that removing the bonus at full health says nothing.
  log.Clear();
  player.playerhp = 100;
  TalentSystem::TriggerOnHeal(Me(), 40, bm);
  EXPECT_EQ(PlayerStatus("战痕加成"), nullptr);
  EXPECT_EQ(LoggedCount("战痕"), 0u);
}

TEST_F(CoreTalentTest, SacrificeStingFiresOnEveryEventAtLowHealth) {
  GiveEnemy("舍身蜂针");
  // The limit is inclusive: 20 of 200 fires on both events, while 21 further down does not. Attack
  // is halved with each firing.
  enemy->EnemyHp = 20;  // 10%
  TalentSystem::TriggerOnDamageDealt(Foe(), Me(), bm, 5);
  TalentSystem::TriggerOnTakeDamage(Foe(), Me(), bm, 5);
  EXPECT_EQ(LoggedCount("舍身蜂针：造成"), 2u);
  EXPECT_EQ(enemy->EnemyAtk, 8);  // 30 → 15 → 8 (ties to even)
  enemy->EnemyHp = 21;
  TalentSystem::TriggerOnTakeDamage(Foe(), Me(), bm, 5);
  EXPECT_EQ(LoggedCount("舍身蜂针：造成"), 2u);
}

// "首次被击倒时化茧求生" holds for a player who holds it as for an enemy: the blow (or a field's
// round) that fells the player leaves 1 health, no status but the cocoon, and the cocoon takes the
// player's turn.
TEST_F(CoreTalentTest, CocoonSavesThePlayerOnceFromTheBlowThatFelledIt) {
  GivePlayer("蜕变之茧");
  bm->TickPlayer(150, BattleManager::TickKind::Field);
  EXPECT_EQ(player.playerhp, 1);
  EXPECT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "茧"));
  TalentSystem::ResetAll();
  bm->playerStatuses = {Make("中毒")};
  player.playerhp = 100;
  log.Clear();

  bm->StrikePlayer(Foe(), 150, BattleManager::HitKind::Attack);
  EXPECT_EQ(player.playerhp, 1);
  EXPECT_FALSE(bm->isBattleEnd);
  auto cocoon = BattleManager::FindStatus(bm->playerStatuses, "茧");
  ASSERT_NE(cocoon, nullptr);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
  EXPECT_FLOAT_EQ(cocoon->HealPerTurnRatio, 0.1f);
  EXPECT_TRUE(Logged("蜕变之茧：你变为茧，每回合回复10%生命，无法行动，持续3回合"));
  RunToEnd(bm->StartRoutine(bm->PlayerTurn()));
  EXPECT_TRUE(Logged("你被状态影响，无法行动！"));

  bm->StrikePlayer(Foe(), 150, BattleManager::HitKind::Attack);
  EXPECT_EQ(player.playerhp, 0);
  EXPECT_TRUE(bm->isBattleEnd);
  EXPECT_EQ(LoggedCount("蜕变之茧"), 1u);
}

// 巨熊之力's "你被眩晕" takes the player's next turn, even when the player had already acted in the
// round of the blow: the stun outlasts the next round start and is spent by the turn it takes.
TEST_F(CoreTalentTest, BearStrengthsStunTakesThePlayersNextTurn) {
  GiveEnemy("巨熊之力");
  engine::Random::Script({0.0});
  TalentSystem::TriggerTalent(Foe(), Me(), bm, "巨熊之力", TalentEvent::Tagged(20, TalentEvent::kDamageDealt));
  EXPECT_TRUE(Logged("巨熊之力：你被眩晕并获得2层碎甲！"));
  bm->ProcessStatusesAtStart();
  ASSERT_TRUE(BattleManager::HasStatus(bm->playerStatuses, "眩晕"));
  RunToEnd(bm->StartRoutine(bm->PlayerTurn()));
  EXPECT_EQ(LoggedCount("你被状态影响，无法行动！"), 1u);
  EXPECT_FALSE(BattleManager::HasStatus(bm->playerStatuses, "眩晕"));

  // The next turn is the player's own again.
  bm->ProcessStatusesAtStart();
  bm->StartRoutine(bm->PlayerTurn());
  for (int i = 0; i < 20; ++i) engine::Engine::Frame(0.1f);
  EXPECT_TRUE(bm->isWaitingForAction);
  EXPECT_EQ(LoggedCount("无法行动"), 1u);
}

// Every talent's [眩晕] ("下一回合无法行动") takes the stunned side's next turn, on either side and
// whoever moves first: put on before that side's turn in the round, it takes that turn; put on
// after it, it outlasts the next round's countdown and takes the next one. Either way the turn it
// takes spends it, so the turn after is the side's own again. 战争践踏 ("造成伤害时有15%概率使对手
// [眩晕]") and 震踏 (25%) stun the player; 雄狮之吼 stuns whichever side it hits; 异常附着 and 勾魂凝视
// stun the enemy.
TEST_F(CoreTalentTest, EveryTalentsStunTakesTheStunnedSidesNextTurn) {
  struct Case {
    const char* talent;
    bool enemyHolds;
    bool onTurnStart;
    std::vector<double> draws;
    const char* line;  // the talent's line for the stun, when it has one
  };
  const std::vector<Case> cases = {
      {"战争践踏", true, false, {0.0}, "战争践踏：你被眩晕！"},
      {"震踏", true, false, {0.0}, "敌人【野狼】的震踏使玩家眩晕！"},
      {"雄狮之吼", true, false, {0.0, 0.99}, nullptr},
      {"雄狮之吼", false, false, {0.0, 0.99}, nullptr},
      {"异常附着", false, false, {6}, "异常附着：敌人获得眩晕"},
      {"勾魂凝视", false, true, {0.0}, "勾魂凝视：敌人陷入[眩晕]！"},
  };
  for (const Case& c : cases) {
    for (const bool actedThisRound : {true, false}) {
      SCOPED_TRACE(std::string(c.talent) + (c.enemyHolds ? " (enemy)" : " (player)") +
                   (actedThisRound ? ", stunned side already acted" : ", stunned side still to act"));
      TearDown();
      SetUp();
      // 勾魂凝视 stuns only an enemy left with less stamina than the player; its mental power stays above.
      enemy->EnemyMny = 500;
      const Combatant owner = c.enemyHolds ? Foe() : Me();
      const Combatant stunned = c.enemyHolds ? Me() : Foe();
      (c.enemyHolds ? enemy->EnemyTalents : player.playerTalents).push_back(Talent(c.talent));
      engine::Random::ClearScript();
      for (double draw : c.draws) engine::Random::PushDraw(draw);
      if (c.onTurnStart)
        TalentSystem::TriggerTalent(owner, {}, bm, c.talent, TalentEvent::Text(TalentEvent::kTurnStart));
      else
        TalentSystem::TriggerTalent(owner, stunned, bm, c.talent, TalentEvent::Tagged(20, TalentEvent::kDamageDealt));
      engine::Random::ClearScript();
      if (c.line) {
        EXPECT_TRUE(Logged(c.line));
      }
      auto& held = bm->StatusesOf(stunned);

      // The next round's countdown comes first when the stunned side has already had its turn.
      if (actedThisRound) bm->ProcessStatusesAtStart();
      const bool stillHeld = BattleManager::HasStatus(held, "眩晕");
      EXPECT_TRUE(stillHeld);
      if (!stillHeld) continue;
      const std::string unable = c.enemyHolds ? "你被状态影响，无法行动！" : "野狼无法行动！";
      auto turn = [&] { return bm->StartRoutine(c.enemyHolds ? bm->PlayerTurn() : bm->EnemyTurn()); };
      RunToEnd(turn());
      EXPECT_EQ(LoggedCount(unable), 1u);

      // The turn after, past the next countdown, is the side's own.
      bm->ProcessStatusesAtStart();
      if (c.enemyHolds) {
        turn();
        for (int i = 0; i < 20; ++i) engine::Engine::Frame(0.1f);
        EXPECT_TRUE(bm->isWaitingForAction);
      } else {
        RunToEnd(turn());
        EXPECT_EQ(LoggedCount("【野狼的回合】"), 2u);
      }
      EXPECT_EQ(LoggedCount(unable), 1u);
      EXPECT_FALSE(BattleManager::HasStatus(held, "眩晕"));
    }
  }
}

TEST_F(CoreTalentTest, CocoonSavesTheEnemyOnce) {
  GiveEnemy("蜕变之茧");
  bm->GetEnemyStatuses().push_back(Make("中毒"));
  enemy->EnemyHp = 0;
  // The talent is called by name with health already at 0, the state it rescues from. It leaves 1
  // health, swaps the poison for a cocoon and is then spent, so the second call lets the enemy
  // stay at 0.
  TalentSystem::TriggerTalent(Foe(), Me(), bm, "蜕变之茧");
  EXPECT_EQ(enemy->EnemyHp, 1);
  auto cocoon = EnemyStatus("茧");
  ASSERT_NE(cocoon, nullptr);
  EXPECT_EQ(EnemyStatus("中毒"), nullptr);
  // A probability of 1 means the saved enemy cannot act while the cocoon holds.
  EXPECT_FLOAT_EQ(cocoon->ProbabilityUnableAct, 1.f);
  enemy->EnemyHp = 0;
  TalentSystem::TriggerTalent(Foe(), Me(), bm, "蜕变之茧");
  EXPECT_EQ(enemy->EnemyHp, 0);
}

}  // namespace
