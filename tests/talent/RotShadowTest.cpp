/*
 * Runs talents from four families through a fixture battle and compares the resulting health,
 * statuses and log lines. A test grants a talent by name, raises one event through the helpers
 * below or calls a battle hook directly, then looks the status up by name. Chance is fixed
 * beforehand with engine::Random::Script, so the order in which a handler draws is part of what a
 * test pins down. Talent state is reached through the static TalentSystem, per battle in Battle()
 * and per run in Run(), and is keyed by the player or enemy, which lets tests plant or inspect it
 * between events.
 */
#include <any>
#include <vector>

#include "battle/BattleStepFixture.h"
#include "game/battle/BattleTalentHooks.h"
#include "game/talent/TalentFamilies.h"

namespace {

using game::BattleManager;
using game::Status;
using game::StatusType;
using game::TalentEvent;
using game::TalentSystem;

class RotShadowTest : public battlesteps::BattleStepTest {
 protected:
  // The base fixture has to be ready before the families go in. The array is static, so it
  // outlives this call however the registry keeps the list.
  void SetUp() override {
    BattleStepTest::SetUp();
    static const game::TalentFamily mine[] = {game::RegisterRotFlourishFamily, game::RegisterRottenWoodFamily,
                                              game::RegisterShadowArmyFamily, game::RegisterWitheringFamily};
    TalentSystem::RegisterFamilies(mine);
  }
  // Names the enemy as target just for a damage-dealt event; other payloads, including the null
  // event, go out with an empty target.
  void PlayerEvent(const std::string& talent, const TalentEvent& e) {
    TalentSystem::TriggerTalent(Me(), e.IsDamageDealt() ? Foe() : game::Combatant(), bm, talent, e);
  }
  // Calls the one named talent instead of walking the player's list, so a second talent the player
  // holds does not answer the same hit.
  void Dealt(const std::string& talent, int damage) {
    TalentSystem::TriggerTalent(Me(), Foe(), bm, talent, TalentEvent::Tagged(damage, TalentEvent::kDamageDealt));
  }
  void TurnStart(const std::string& talent) {
    TalentSystem::TriggerTalent(Me(), nullptr, bm, talent, TalentEvent::Text(TalentEvent::kTurnStart));
  }
  void BattleStart() { TalentSystem::TriggerBattleStartTalents(Me(), bm); }
  std::shared_ptr<Status> PlayerStatus(std::string_view n) { return BattleManager::FindStatus(bm->playerStatuses, n); }
  std::shared_ptr<Status> EnemyStatus(std::string_view n) { return BattleManager::FindStatus(bm->enemyStatuses, n); }
  // Looks the state up afresh on each call, because tests replace the entry with Set. Null means
  // there is no entry for the player, which is why the first test asserts on it before reading a
  // field.
  TalentSystem::RotFulState* RotState() { return TalentSystem::Battle()._rotFulStates.Find(&player); }
  // Invokes the follow-up step for a dealt hit directly, without the talent walk, so what changes
  // comes from the step alone.
  void RotHitDealt(int damage) { TalentSystem::FollowUps().rotFulDamageDealt(&player, enemy.get(), damage, bm); }
  // Goes through the ordinary damage-taken dispatcher with an amount of 5. Tests write playerhp
  // themselves to choose the health at which the hit is judged.
  void RotHitTaken() { TalentSystem::TriggerOnTakeDamage(Me(), Foe(), bm, 5); }
};

// ---------------- Rot-flourish switch ----------------

TEST_F(RotShadowTest, RotFulStartsFlourishingAndWithersTheEnemyOnEveryHit) {
  GivePlayer("枯荣转换");
  BattleStart();
  ASSERT_NE(RotState(), nullptr);
  EXPECT_TRUE(RotState()->IsRong);
  auto rong = PlayerStatus("荣");
  ASSERT_NE(rong, nullptr);
  EXPECT_FLOAT_EQ(rong->AttackBonus, 0.4f);
  EXPECT_FLOAT_EQ(rong->DefenseBonus, 0.4f);
  EXPECT_TRUE(Logged("枯荣转换：战斗开始，进入[荣]状态，攻击、防御+40%"));
  // In the flourishing state a dealt hit puts 凋零 on the enemy.
  RotHitDealt(20);
  EXPECT_NE(EnemyStatus("凋零"), nullptr);
  EXPECT_TRUE(Logged("枯荣转换·荣：敌人获得[凋零]"));
  // A second battle start leaves the state alone.
  RotState()->AttackCount = 3;
  // The 3 written just above is a marker: a state built anew would not carry it.
  BattleStart();
  EXPECT_EQ(RotState()->AttackCount, 3);
}

// Hits dealt and hits taken feed one counter. Five dealt and four taken make nine, which changes
// nothing; the tenth flips the state, swaps the status 荣 for 枯 and sets the counter back to 0.
TEST_F(RotShadowTest, RotFulFlipsToWitheredOnTheTenthCountOrBelowHalfHealth) {
  GivePlayer("枯荣转换");
  BattleStart();
  // At 80 of 100 the health rule stays quiet, so the count alone can cause the flip.
  player.playerhp = 80;
  for (int i = 0; i < 5; ++i) RotHitDealt(10);
  for (int i = 0; i < 4; ++i) RotHitTaken();
  EXPECT_TRUE(RotState()->IsRong);
  RotHitTaken();
  EXPECT_FALSE(RotState()->IsRong);
  EXPECT_EQ(RotState()->AttackCount, 0);
  EXPECT_EQ(PlayerStatus("荣"), nullptr);
  EXPECT_NE(PlayerStatus("枯"), nullptr);
  EXPECT_TRUE(Logged("枯荣转换：生命低于50%或受到10次攻击，进入[枯]状态"));

  // Fresh state; one hit taken at 45% flips at once.
  TalentSystem::Battle()._rotFulStates.Set(&player, {});
  // The replaced state has no hits counted, so a single hit cannot reach ten and the flip must
  // come from health below half.
  player.playerhp = 45;
  RotHitTaken();
  EXPECT_FALSE(RotState()->IsRong);
}

TEST_F(RotShadowTest, RotFulWitheredHitDrainsAndParasitesAndTheHealCounts) {
  GivePlayer("枯荣转换");
  BattleStart();
  // Plants the withered state with both counters at zero, which saves going through ten hits
  // first.
  TalentSystem::Battle()._rotFulStates.Set(&player, {false, 0, 0});
  player.playerhp = 60;
  RotHitDealt(25);
  // The drain lifts 60 to 70, still short of the ninety percent at which the state would turn
  // back.
  EXPECT_EQ(player.playerhp, 70);
  EXPECT_NE(EnemyStatus("寄生"), nullptr);
  EXPECT_TRUE(Logged("枯荣转换·枯：回复10生命，敌人获得[寄生]"));
  // The drain's own heal is counted as a heal, and the hit that caused it is counted as well, so
  // both counters stand at 1.
  EXPECT_EQ(RotState()->HealCount, 1);
  EXPECT_EQ(RotState()->AttackCount, 1);
}

// The drain's heal can flip the state while the hit is still being handled. The hit is
// nevertheless counted in the new state, and the line about entering 荣 stands before the line
// about the drain.
TEST_F(RotShadowTest, RotFulDrainAboveNinetyPercentFlipsInsideTheHit) {
  GivePlayer("枯荣转换");
  BattleStart();
  TalentSystem::Battle()._rotFulStates.Set(&player, {false, 0, 0});
  player.playerhp = 85;
  // Battle start also logs a line containing 进入[荣]状态; clearing it away leaves just the flip for
  // the search below.
  log.Clear();
  RotHitDealt(25);  // heals 10: 95%
  EXPECT_TRUE(RotState()->IsRong);
  EXPECT_EQ(RotState()->AttackCount, 1);
  const auto& entries = log.entries();
  // The size of the log serves as "not found", so the two ASSERT_LT checks fail if either line is
  // missing, before the positions are compared.
  size_t rongAt = entries.size(), kuAt = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].message.find("进入[荣]状态") != std::string::npos) rongAt = i;
    if (entries[i].message.find("枯荣转换·枯：回复10生命") != std::string::npos) kuAt = i;
  }
  ASSERT_LT(rongAt, entries.size());
  ASSERT_LT(kuAt, entries.size());
  EXPECT_LT(rongAt, kuAt);
}

// Standing at 50 of 100 is a loss of 50%, worth +32% to attack, defence and speed. The bonus
// depends on the largest loss seen, so healing must not lower it.
TEST_F(RotShadowTest, RotRestorationBonusFollowsTheLargestLossAndNeverFalls) {
  GivePlayer("枯荣复生");
  player.playerhp = 50;
  TalentSystem::TriggerOnTakeDamage(Me(), Foe(), bm, 50);
  auto buff = PlayerStatus("枯荣复生·增益");
  ASSERT_NE(buff, nullptr);
  EXPECT_NEAR(buff->AttackBonus, 0.32f, 1e-5);
  EXPECT_NEAR(buff->SpeedBonus, 0.32f, 1e-5);
  EXPECT_TRUE(Logged("枯荣复生：历史最大生命损失50.0%，提供攻防速+32%"));
  bm->HealTarget(Me(), 50, false);
  EXPECT_EQ(player.playerhp, 100);
  // The buff pointer was taken before the heal; the same status object still holds the full bonus
  // at full health.
  EXPECT_NEAR(buff->DefenseBonus, 0.32f, 1e-5);
  // One status after a hit and a heal shows that the update reuses the buff and does not add
  // another.
  EXPECT_EQ(bm->playerStatuses.size(), 1u);
}

// The rescue needs the null event, health under 5% (here 4 of 100) and not to have been used
// before. A turn-start event at the same health does nothing.
TEST_F(RotShadowTest, RotRestorationFullHealOnlyWithoutPayloadBelowFivePercentOnce) {
  GivePlayer("枯荣复生");
  player.playerhp = 4;
  PlayerEvent("枯荣复生", TalentEvent::Text(TalentEvent::kTurnStart));
  EXPECT_EQ(player.playerhp, 4);
  PlayerEvent("枯荣复生", TalentEvent());
  EXPECT_EQ(player.playerhp, 100);
  EXPECT_TRUE(Logged("枯荣复生：生命低于5%，恢复至满血！"));
  // Same health and same event as the rescue that worked, so what holds it back now is that it was
  // already spent.
  player.playerhp = 4;
  PlayerEvent("枯荣复生", TalentEvent());
  EXPECT_EQ(player.playerhp, 4);
}

// ---------------- Rotten-wood bind ----------------

TEST_F(RotShadowTest, RottenWoodSubstituteBeforeTheHit) {
  GivePlayer("朽木替身");
  int damage = 50;
  // Starts as true to show that a failed roll writes false into it, while the damage keeps its 50.
  bool modified = true;
  engine::Random::Script({0.8});
  game::BattleTalentHooks::TryRottenWoodSubstitute(&player, enemy.get(), bm, damage, modified);
  EXPECT_FALSE(modified);
  EXPECT_EQ(damage, 50);
  EXPECT_EQ(EnemyStatus("朽木之缚"), nullptr);

  // 0.8 failed and 0.79 succeeds, so the roll must be strictly below 0.8. Success zeroes the
  // damage through the reference and sets modified.
  engine::Random::Script({0.79});
  game::BattleTalentHooks::TryRottenWoodSubstitute(&player, enemy.get(), bm, damage, modified);
  EXPECT_TRUE(modified);
  EXPECT_EQ(damage, 0);
  auto bind = EnemyStatus("朽木之缚");
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->Type, StatusType::Debuff);
  EXPECT_EQ(bind->RemainingTurns, 3);
  // The bind takes 3% of life a turn and, as the next line checks, does not raise the damage the
  // enemy takes. A separate status, 束缚, arrives with it.
  EXPECT_FLOAT_EQ(bind->LifeReductionPerTurn, 0.03f);
  EXPECT_FLOAT_EQ(bind->DamageTakenIncrease, 0.0f);
  EXPECT_NE(EnemyStatus("束缚"), nullptr);
  EXPECT_TRUE(Logged("朽木替身：野狼 被束缚！"));
}

// "敌人攻击时有80%概率以朽木替身抵挡伤害": one roll a blow, before it lands. A blow the roll let
// through lands whole and is not called immune after; a blow it took binds the attacker once.
TEST_F(RotShadowTest, RottenWoodSubstituteActsOnceABlowAndClaimsOnlyTheImmunityItGave) {
  GivePlayer("朽木替身");
  // Four equal rolls are queued, so a second roll within the same blow would come out the same way
  // and show up in the line counts below.
  engine::Random::Script({0.8, 0.8, 0.8, 0.8});
  bm->StrikePlayer(Foe(), 30, BattleManager::HitKind::Attack);
  EXPECT_EQ(player.playerhp, 70);
  EXPECT_EQ(LoggedCount("朽木替身"), 0u);
  EXPECT_EQ(EnemyStatus("朽木之缚"), nullptr);

  engine::Random::Script({0.1, 0.1, 0.1, 0.1});
  bm->StrikePlayer(Foe(), 30, BattleManager::HitKind::Attack);
  // Still 70 from the first blow: the second one was absorbed whole.
  EXPECT_EQ(player.playerhp, 70);
  EXPECT_EQ(LoggedCount("朽木替身：免疫了本次伤害！"), 1u);
  EXPECT_EQ(LoggedCount("被束缚！"), 1u);
  auto bind = EnemyStatus("朽木之缚");
  ASSERT_NE(bind, nullptr);
  EXPECT_EQ(bind->Stacks, 1);
}

// A tick takes 3% of maximum health but at least 1: 200 gives 6, while 10 gives 0.3 and is raised
// to 1. The amounts are appended to a vector in the status's CustomData, and removal heals the
// player by their sum, 12 in the first case and 2 in the second.
TEST_F(RotShadowTest, RottenBindTicksRecordAndHealTheRecordedTotal) {
  struct Case {
    int maxHp;
    int loss;
  };
  for (const Case c : {Case{200, 6}, Case{10, 1}}) {
    SCOPED_TRACE(c.maxHp);
    bm->enemyStatuses.clear();
    enemy->EnemyMaxHp = c.maxHp;
    enemy->EnemyHp = c.maxHp;
    auto bind = std::make_shared<Status>(Status::Bonus("朽木之缚", StatusType::Debuff, 3));
    bm->enemyStatuses.push_back(bind);  // no record yet: the first tick makes one
    game::BattleTalentHooks::ProcessRottenBindDamage(enemy.get(), bm);
    game::BattleTalentHooks::ProcessRottenBindDamage(enemy.get(), bm);
    EXPECT_EQ(enemy->EnemyHp, c.maxHp - 2 * c.loss);
    // The pointer form of any_cast gives null when the content is of another type, so a missing
    // record fails the assertion and does not throw.
    const auto* record = std::any_cast<std::vector<int>>(&bind->CustomData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record, (std::vector<int>{c.loss, c.loss}));
    player.playerhp = 50;
    game::BattleTalentHooks::OnRottenBindRemoved(enemy.get(), bm);
    EXPECT_EQ(player.playerhp, 50 + 2 * c.loss);
  }
  EXPECT_TRUE(Logged("朽木之缚：野狼 损失 6 点生命。"));
  EXPECT_TRUE(Logged("朽木替身：束缚解除，回复 12 点生命！"));
}

// Covers a CustomData that was never filled and one holding an empty vector; both add up to no
// healing.
TEST_F(RotShadowTest, RottenBindWithoutARecordHealsNothing) {
  auto bind = std::make_shared<Status>(Status::Bonus("朽木之缚", StatusType::Debuff, 3));
  bm->enemyStatuses.push_back(bind);
  player.playerhp = 50;
  game::BattleTalentHooks::OnRottenBindRemoved(enemy.get(), bm);
  bind->CustomData = std::vector<int>{};
  game::BattleTalentHooks::OnRottenBindRemoved(enemy.get(), bm);
  EXPECT_EQ(player.playerhp, 50);
}

// ---------------- Shadow army, domain, armament ----------------

TEST_F(RotShadowTest, ArmyCallsOneSoldierPerHitAndClosesOnTheThirteenth) {
  GivePlayer("影之军势");
  player.playeratk = 100;
  enemy->EnemyDef = 30;
  // Enough health to outlast all the soldiers, so the enemy's death cannot cut the sequence short.
  enemy->EnemyMaxHp = enemy->EnemyHp = 100000;
  BattleStart();
  EXPECT_TRUE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_TRUE(Logged("影之军势展开！12位影兵协助战斗，每次攻击随机召唤一位影兵攻击。"));
  engine::Random::Script({5});  // 刺客影兵 ignores defence
  Dealt("影之军势", 10);
  EXPECT_TRUE(Logged("刺客影兵 造成 130 点伤害！"));
  EXPECT_TRUE(Logged("刺客影兵：附加3层流血"));
  // A called soldier leaves the list and those behind it move up one place, so a scripted draw is
  // an index into who remains, not a fixed soldier number.
  engine::Random::Script({8});  // 长枪影兵 now sits at place 8
  Dealt("影之军势", 10);
  EXPECT_TRUE(Logged("长枪影兵 造成 120 点伤害！"));
  // The default of -1 tells a missing entry from an army that has run down to 0.
  EXPECT_EQ(TalentSystem::Run()._remainingSoldiers.Get(&player, -1), 10);
  for (int i = 0; i < 10; ++i) {
    engine::Random::Script({0});
    Dealt("影之军势", 10);
  }
  EXPECT_EQ(TalentSystem::Run()._remainingSoldiers.Get(&player, -1), 0);
  // The twelfth soldier does not close the army. It stays active with nobody left until one more
  // hit finds the list empty and ends it.
  EXPECT_TRUE(TalentSystem::IsArmyOfShadowActive(&player));
  Dealt("影之军势", 10);
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_TRUE(Logged("影之军势影兵耗尽，领域消散。"));
}

TEST_F(RotShadowTest, AnOpenArmyCarriesIntoTheNextBattleWithoutAnOpeningLine) {
  GivePlayer("影之军势");
  BattleStart();
  // Starts a new battle without resetting the run. The army lives in the run state, so it stays
  // open with its 12 soldiers, and the opening line is not told again.
  TalentSystem::BeginBattle();
  TalentSystem::ResetPlayerForNewBattle(&player, &bm->playerStatuses);
  log.Clear();
  BattleStart();
  EXPECT_TRUE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_EQ(TalentSystem::Run()._remainingSoldiers.Get(&player, -1), 12);
  EXPECT_EQ(LoggedCount("影之军势展开"), 0u);
}

TEST_F(RotShadowTest, DomainPollutesGrowsAndDevours) {
  GivePlayer("影之领域");
  enemy->EnemyMaxHp = enemy->EnemyHp = 1000;
  BattleStart();
  EXPECT_TRUE(TalentSystem::IsShadowDomainActive(&player));
  TurnStart("影之领域");
  TurnStart("影之领域");
  // Two turn starts at 10 each: 1000 falls to 980, with 20 recorded as polluted and the growth
  // buff raised in place from 2% to 4%.
  EXPECT_EQ(enemy->EnemyHp, 980);
  EXPECT_TRUE(Logged("影之领域：污染 10 点生命，累计污染 20。"));
  EXPECT_TRUE(Logged("影之领域：攻防速提升至 +2%"));
  EXPECT_TRUE(Logged("影之领域：攻防速提升至 +4%"));
  auto buff = PlayerStatus("影之领域·增益");
  ASSERT_NE(buff, nullptr);
  EXPECT_NEAR(buff->AttackBonus, 0.04f, 1e-5);
  EXPECT_EQ(bm->playerStatuses.size(), 1u);

  enemy->EnemyHp = 40;  // after the next 10 it holds exactly the 30 polluted
  TurnStart("影之领域");
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(Logged("影之领域：敌人剩余生命等于污染值，被直接吞噬！"));
}

TEST_F(RotShadowTest, ArmamentTentaclesOncePerRoundForFiveRoundsThenCooldown) {
  GivePlayer("暗影武装");
  player.playeratk = 50;
  enemy->EnemyDef = 5;
  enemy->EnemyMaxHp = enemy->EnemyHp = 10000;
  BattleStart();
  auto buff = PlayerStatus("暗影武装");
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->RemainingTurns, 5);
  EXPECT_FLOAT_EQ(buff->SpeedBonus, 0.25f);
  engine::Random::Script({2});
  Dealt("暗影武装", 10);
  Dealt("暗影武装", 10);
  // Both hits fall in the same round with one draw scripted, and together they leave exactly two
  // strike lines.
  EXPECT_EQ(LoggedCount("影触攻击造成 60 点伤害！"), 2u);  // round(65) - 5
  // The armament lasts five turn ends; the closing line must appear at the fifth and not sooner.
  for (int round = 1; round <= 5; ++round) {
    game::BattleTalentHooks::UpdateShadowArmamentTurnEnd(&player, bm);
    EXPECT_EQ(LoggedCount("暗影武装效果结束"), round == 5 ? 1u : 0u);
  }
  const int hp = enemy->EnemyHp;
  Dealt("暗影武装", 10);
  EXPECT_EQ(enemy->EnemyHp, hp);
  // The fifth turn end opened the cooldown. The next one passes silently and the one after it
  // reports the armament ready.
  game::BattleTalentHooks::UpdateShadowArmamentTurnEnd(&player, bm);
  EXPECT_EQ(LoggedCount("暗影武装冷却完毕"), 0u);
  game::BattleTalentHooks::UpdateShadowArmamentTurnEnd(&player, bm);
  EXPECT_TRUE(Logged("暗影武装冷却完毕，下次战斗开始可重新激活。"));
}

// ---------------- Withering, wolf, blade, scale and demon ----------------

TEST_F(RotShadowTest, LeafStormStrikesOncePerRoundAtTurnStartButOnEveryHit) {
  GivePlayer("枯叶风暴");
  enemy->EnemyMaxHp = enemy->EnemyHp = 10000;
  engine::Random::Script({0.9, 0.9, 0.1, 0.1});
  TurnStart("枯叶风暴");
  TurnStart("枯叶风暴");
  // The second turn start in the same round adds no strike, whereas both dealt hits below bring
  // their extra damage.
  EXPECT_EQ(LoggedCount("枯叶风暴：造成 60 点伤害！"), 1u);  // round(65) - 5
  Dealt("枯叶风暴", 10);
  Dealt("枯叶风暴", 10);
  EXPECT_EQ(LoggedCount("枯叶风暴（追加）：造成 60 点额外伤害！"), 2u);
  EXPECT_EQ(LoggedCount("枯叶风暴（追加）：敌人获得3层[侵蚀]！"), 1u);
  // Clears the once-a-round mark, after which a turn start strikes again.
  TalentSystem::ResetLeafStormProcessed(bm);
  TurnStart("枯叶风暴");
  EXPECT_EQ(LoggedCount("枯叶风暴：造成 60 点伤害！"), 2u);
}

TEST_F(RotShadowTest, ElementalWolvesChainWhileDrawsHold) {
  GivePlayer("元素狼影");
  enemy->EnemyMaxHp = enemy->EnemyHp = 10000;
  // link 1: draw 0.6 (succeeds), wolf 1 (火狼影); link 2: draw 0.3, wolf 0 (雷狼影); link 3: 0.61 fails.
  engine::Random::Script({0.6, 1, 0.3, 0, 0.61});
  Dealt("元素狼影", 10);
  EXPECT_TRUE(Logged("元素狼影：火狼影 造成 65 点伤害！"));  // round(70) - 5
  EXPECT_TRUE(Logged("元素狼影：附加 灼烧 3层！"));
  EXPECT_TRUE(Logged("元素狼影：雷狼影 造成 70 点伤害！"));
  EXPECT_TRUE(Logged("元素狼影：附加 麻痹！"));
  // Two links with a damage line and a status line each make four; the failed third draw logs
  // nothing under this prefix.
  EXPECT_EQ(LoggedCount("元素狼影："), 4u);
  // The flag in the run state must be down again once the chain has ended.
  EXPECT_FALSE(TalentSystem::Run()._inElementalWolfShadow);
}

// Five debuffs are left alone. The sixth makes the talent act, and it removes one, picked by the
// scripted index 2, which brings the list back to five.
TEST_F(RotShadowTest, MoltCleanseNeedsSixRemovableDebuffs) {
  GivePlayer("蜕皮清创");
  for (int i = 0; i < 5; ++i) bm->playerStatuses.push_back(Make("减速" + std::to_string(i)));
  TurnStart("蜕皮清创");
  EXPECT_EQ(bm->playerStatuses.size(), 5u);
  bm->playerStatuses.push_back(Make("减速5"));
  engine::Random::Script({2});
  TurnStart("蜕皮清创");
  EXPECT_EQ(bm->playerStatuses.size(), 5u);
  EXPECT_TRUE(Logged("你的蜕皮清创清除了 [减速2] ！"));
}

TEST_F(RotShadowTest, UndyingSoulNeedsNineHealthPointsOrLessOncePerBattle) {
  GivePlayer("不灭之魂");
  // With a maximum of 66, 10 health is about 15.2% and 9 is about 13.6%; just the second sets the
  // talent off.
  player.playermaxhp = 66;
  player.playerhp = 10;
  PlayerEvent("不灭之魂", TalentEvent());
  EXPECT_EQ(PlayerStatus("不灭"), nullptr);
  player.playerhp = 9;
  PlayerEvent("不灭之魂", TalentEvent());
  auto s = PlayerStatus("不灭");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->RemainingTurns, 4);
  EXPECT_TRUE(TalentSystem::Battle().undyingSoulTriggered.Contains(Me()));
}

// Half of each hit is banked and the enemy loses nothing extra until the fourth stack pays out 5 +
// 10 + 15 + 20 = 50. The stacks go with it, so the next hit opens a new bank at 5 with one stack.
TEST_F(RotShadowTest, WoodCurseReleasesTheBankOnTheFourthStack) {
  GivePlayer("木质诅咒");
  enemy->EnemyMaxHp = enemy->EnemyHp = 1000;
  for (int d : {10, 20, 30}) Dealt("木质诅咒", d);
  auto wood = EnemyStatus("木化");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->Stacks, 3);
  EXPECT_EQ(enemy->EnemyHp, 1000);
  Dealt("木质诅咒", 40);
  EXPECT_EQ(enemy->EnemyHp, 950);  // 5 + 10 + 15 + 20
  EXPECT_TRUE(Logged("木质诅咒：4层[木化]触发，造成 50 点伤害！"));
  EXPECT_EQ(EnemyStatus("木化"), nullptr);
  Dealt("木质诅咒", 10);
  ASSERT_NE(EnemyStatus("木化"), nullptr);
  EXPECT_EQ(EnemyStatus("木化")->Stacks, 1);
  EXPECT_EQ(TalentSystem::Battle()._woodCurseAccumulated.Get(enemy.get(), 0), 5);
}

TEST_F(RotShadowTest, DeathWhisperKillsByDemonQiChanceOnlyUnderDeepFear) {
  GivePlayer("亡语低吟");
  bm->enemyStatuses.push_back(Make("深度恐惧"));
  // A draw of 0 against a chance of 0 must not kill, so the comparison is strict.
  engine::Random::Script({0.9, 0.0});  // no fear; kill draw 0 against chance 0
  Dealt("亡语低吟", 10);
  EXPECT_GT(enemy->EnemyHp, 0);
  // A hundred stacks of 魔气 make the chance 100%, so even a draw of 0.999 kills.
  auto qi = Make("魔气", StatusType::Buff, -1, 100);
  bm->playerStatuses.push_back(qi);
  engine::Random::Script({0.9, 0.999});
  Dealt("亡语低吟", 10);
  EXPECT_EQ(enemy->EnemyHp, 0);
  EXPECT_TRUE(Logged("亡语低吟：敌人处于深度恐惧，野狼 被直接击杀！（概率 100.0%）"));
  TurnStart("亡语低吟");
  EXPECT_EQ(qi->Stacks, 101);
}

TEST_F(RotShadowTest, SmallHitsAndBeforeDamageSteps) {
  GivePlayer("蓄力扑击");
  GivePlayer("厚蛇皮");
  // A draw of 0.0 would pass the chance, so the missing damage comes from half of 1 rounding down
  // to 0.
  engine::Random::Script({0.0});
  Dealt("蓄力扑击", 1);  // round(0.5) is 0
  EXPECT_EQ(enemy->EnemyHp, 200);
  engine::Random::Script({0.49});
  Dealt("蓄力扑击", 30);
  EXPECT_EQ(enemy->EnemyHp, 185);
  EXPECT_TRUE(Logged("蓄力扑击：额外造成 15 点伤害！"));
  // 厚蛇皮 takes 30% off: 50 loses 15 and 35 is left.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(Me(), Foe(), bm, 50), 35);
  EXPECT_TRUE(Logged("你的厚蛇皮减免了 15 点伤害！"));
}

TEST_F(RotShadowTest, PhantomSlashIgnoresDefenceAndLowersIt) {
  GivePlayer("昙切虚断");
  enemy->EnemyDef = 100;
  engine::Random::Script({0.89});
  Dealt("昙切虚断", 10);
  // The full 40 comes off 200 although defence stands at 100.
  EXPECT_EQ(enemy->EnemyHp, 160);
  auto debuff = EnemyStatus("昙切虚断");
  ASSERT_NE(debuff, nullptr);
  EXPECT_FLOAT_EQ(debuff->DefenseReduction, 0.2f);
  EXPECT_TRUE(Logged("昙切虚断：敌人防御降低20%！"));
}

// Half of the mental power is spent, 20 of 40, and its share of the maximum, 20 of 50, is healed
// as a share of maximum health: 40% of 200 is 80.
TEST_F(RotShadowTest, ScatteredBonesTradeMentalPowerForHealthOnce) {
  GiveEnemy("散骨重组");
  enemy->EnemyHp = 19;
  enemy->EnemyMny = 40;
  TalentSystem::TriggerTalent(Foe(), nullptr, bm, "散骨重组", TalentEvent());
  EXPECT_EQ(enemy->EnemyMny, 20);
  EXPECT_EQ(enemy->EnemyHp, 19 + 80);  // 20 / 50 of 200
  EXPECT_TRUE(Logged("散骨重组：消耗20精神力，回复80生命！"));
  // No mental power left: nothing, and the talent is not spent on it.
  game::TalentSystem::Battle().scatteredBoneUsed.Remove(Foe());
  enemy->EnemyHp = 10;
  enemy->EnemyMny = 0;
  // With nothing to spend the handler leaves without marking itself used, so the talent remains
  // available this battle.
  TalentSystem::TriggerTalent(Foe(), nullptr, bm, "散骨重组", TalentEvent());
  EXPECT_FALSE(TalentSystem::Battle().scatteredBoneUsed.Contains(Foe()));
  // No mental-power maximum: the cost is paid, nothing is healed.
  enemy->EnemyMny = 10;
  // A maximum of 0 would be the divisor of the healed share. The cost of 5 is still taken from 10,
  // and health stays as it was.
  enemy->EnemyMaxMny = 0;
  TalentSystem::TriggerTalent(Foe(), nullptr, bm, "散骨重组", TalentEvent());
  EXPECT_EQ(enemy->EnemyHp, 10);
  EXPECT_EQ(enemy->EnemyMny, 5);
}

}  // namespace
