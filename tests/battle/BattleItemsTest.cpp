/*
 * Tests potions and prepared items on a controller without a running round loop. UsePotion is the
 * guarded way in: it checks the turn, the one potion allowed and the stock, then takes the item.
 * ApplyPotionEffect and ApplySingleMiscEffect apply an effect directly, without those checks.
 * Prepared items are queued in BattlePreparationManager, emptied by ApplyPendingMiscEffect, and
 * then act through the start and turn calls, which the tests make themselves in place of a round.
 */
#include <gtest/gtest.h>

#include "game/backpack/BattlePreparationManager.h"
#include "game/battle/BattleDataTransfer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlePotionUIManager.h"
#include "game/skill/StatusManager.h"
#include "support/StateFixture.h"

namespace {

using game::BattleManager;
using game::ItemStorage;

// A controller made by hand, without its scene and round loop: the tests set whose turn it is.
class BattleItemsTest : public testing_state::StateTest {
 protected:
  // The base set-up runs first, since the player is read from the game state it prepares. The
  // enemy is handed over before the controller is created, and is set directly afterwards if the
  // controller has not taken it by then. Both turn flags must be true for a potion to be accepted.
  void SetUp() override {
    StateTest::SetUp();
    game::BattlePreparationManager::ClearPendingEffects();
    player = game::running::Instance()->player.get();
    player->playermaxhp = 200;
    player->playerhp = 100;
    player->playermaxvit = 100;
    player->playervit = 50;
    enemy = std::make_shared<game::EnemyData>();
    enemy->EnemyName = "测试狼";
    enemy->EnemyMaxHp = enemy->EnemyHp = 100;
    enemy->EnemyMaxMny = enemy->EnemyMny = 40;
    game::BattleDataTransfer::CurrentEnemy = enemy;
    bm = engine::GameObject::Create("BattleManager")->AddComponent<BattleManager>();
    if (!bm->currentEnemy) bm->currentEnemy = enemy;
    bm->player = player;
    bm->isPlayerTurn = true;
    bm->isWaitingForAction = true;
  }
  // The handed-over enemy, the queue and the status templates are static and would leak into the
  // next test. The base tear-down comes last.
  void TearDown() override {
    game::BattleDataTransfer::CurrentEnemy.reset();
    game::BattlePreparationManager::ClearPendingEffects();
    game::StatusManager::Reset();
    StateTest::TearDown();
  }
  static ItemStorage* Store() { return ItemStorage::Instance(); }
  // Returns a copy, so a test can change its values without touching the stored record. An unknown
  // id fails the test but still returns an empty item, because ASSERT cannot be used in a function
  // that returns a value.
  static ItemStorage::ItemData Item(int id) {
    auto record = Store()->GetItemDataById(id);
    EXPECT_TRUE(record) << id;
    return record ? *record : ItemStorage::ItemData{};
  }
  // AddItem returns how many really went in, so a full or refusing pack shows here. The ASSERT
  // leaves only this helper, and the test itself goes on.
  static void Give(int id, int count) { ASSERT_EQ(Store()->AddItem(Store()->GetItemDataById(id), count), count); }
  // Null when the player does not have the status. Statuses from potions carry the prefix 药剂:
  // before the item's name.
  std::shared_ptr<game::Status> PlayerStatus(const std::string& name) const {
    return BattleManager::FindStatus(bm->playerStatuses, name);
  }

  game::playerattributes* player = nullptr;
  std::shared_ptr<game::EnemyData> enemy;
  BattleManager* bm = nullptr;
  engine::LogCapture log;
};

TEST_F(BattleItemsTest, OnePotionPerTurnAndOnlyWhileThePlayerChooses) {
  Give(90126, 3);  // 生命药剂: 30% health
  const auto potion = Item(90126);

  // The enemy's turn, and the pause between turns, refuse it and take nothing.
  bm->isPlayerTurn = false;
  EXPECT_FALSE(bm->UsePotion(potion));
  bm->isPlayerTurn = true;
  bm->isWaitingForAction = false;
  EXPECT_FALSE(bm->UsePotion(potion));
  EXPECT_EQ(Store()->GetItemCount(90126), 3);
  EXPECT_EQ(player->playerhp, 100);
  EXPECT_FALSE(bm->hasUsedPotionThisTurn);

  bm->isWaitingForAction = true;
  EXPECT_TRUE(bm->UsePotion(potion));
  // 30% of the maximum of 200 is 60, so 100 becomes 160. The next potion would reach 220 and is
  // cut to 200, a real heal of 40.
  EXPECT_EQ(player->playerhp, 160);
  EXPECT_EQ(Store()->GetItemCount(90126), 2);
  EXPECT_TRUE(log.Contains("[战斗信息] 回复 60 点生命！"));
  EXPECT_TRUE(log.Contains("[战斗信息] 使用了 生命药剂！"));

  EXPECT_FALSE(bm->UsePotion(potion));
  EXPECT_TRUE(log.Contains("本回合已经使用过药剂，无法再次使用！"));
  EXPECT_EQ(Store()->GetItemCount(90126), 2);

  // Near full health the line names what was really healed; at full health the potion would heal
  // nothing, so it is refused with the reason and kept, and the turn's potion is not spent.
  bm->hasUsedPotionThisTurn = false;  // the next player turn
  EXPECT_TRUE(bm->UsePotion(potion));
  EXPECT_EQ(player->playerhp, 200);
  EXPECT_TRUE(log.Contains("[战斗信息] 回复 40 点生命！"));
  bm->hasUsedPotionThisTurn = false;
  log.Clear();
  EXPECT_FALSE(bm->UsePotion(potion));
  EXPECT_EQ(player->playerhp, 200);
  EXPECT_EQ(Store()->GetItemCount(90126), 1);
  EXPECT_FALSE(bm->hasUsedPotionThisTurn);
  EXPECT_TRUE(log.Contains("[战斗信息] 生命值已满，生命药剂 不会有任何效果，没有使用。"));
  EXPECT_FALSE(log.Contains("使用了 生命药剂"));
}

TEST_F(BattleItemsTest, APotionThatIsNotOwnedDoesNothing) {
  const auto potion = Item(90141);  // 狂战药剂
  EXPECT_FALSE(bm->UsePotion(potion));
  EXPECT_TRUE(log.Contains("背包中没有 狂战药剂！"));
  EXPECT_EQ(PlayerStatus("药剂:狂战药剂"), nullptr);
  EXPECT_FALSE(bm->hasUsedPotionThisTurn);
}

// Calls the effect directly, so nothing needs to be in the pack and several potions can follow
// each other in one turn. Stamina goes from 50 to 80, then only 20 of the next 30 fit under the
// maximum of 100.
TEST_F(BattleItemsTest, PotionBuffsAndTheirLogs) {
  bm->ApplyPotionEffect(Item(90128));  // 体力药剂: stamina only
  EXPECT_EQ(player->playervit, 80);
  EXPECT_TRUE(log.Contains("[战斗信息] 体力 +30！"));
  bm->ApplyPotionEffect(Item(90128));
  EXPECT_EQ(player->playervit, 100);
  EXPECT_TRUE(log.Contains("[战斗信息] 体力 +20！")) << "what the maximum let in";
  EXPECT_EQ(PlayerStatus("药剂:体力药剂"), nullptr);
  EXPECT_FALSE(log.Contains("获得持续3回合的增益效果！"));

  bm->ApplyPotionEffect(Item(90130));  // 迅影药剂: speed and evasion for 3 rounds
  auto swift = PlayerStatus("药剂:迅影药剂");
  ASSERT_NE(swift, nullptr);
  EXPECT_EQ(swift->RemainingTurns, 3);
  EXPECT_FLOAT_EQ(swift->SpeedBonus, 0.2f);
  EXPECT_FLOAT_EQ(swift->EvasionBonus, 0.2f);

  // The next-hit stacks are told as the potion really gives them.
  auto frost = Item(90181);
  // Changing the value on the copy shows that the number of stacks, and the number in the text,
  // come from the item.
  frost.OtherValues = 4;
  bm->ApplyPotionEffect(frost);
  EXPECT_EQ(bm->extraFreezeOnNextHit, 4);
  EXPECT_TRUE(log.Contains("获得永霜狂怒：下一次攻击将附加4层冰冻！"));
  bm->ApplyPotionEffect(Item(90212));
  EXPECT_EQ(bm->extraArmorBreakOnNextHit, 3);
  EXPECT_TRUE(log.Contains("获得龙星之力：下一次攻击将附加3层碎甲！"));

  auto whole = Item(90126);
  // A value this large is read as points and not as a share of the maximum: 100 + 45 = 145, where
  // a share would fill health to 200.
  whole.FoodHp = 45;
  player->playerhp = 100;
  bm->ApplyPotionEffect(whole);
  EXPECT_EQ(player->playerhp, 145);
}

// The first item adds 10% of 100, the second 20% of the new 110, which is 22, for 132 in all. The
// reverse order would also end at 132 but log 12 last, so the line with (22) is what proves the
// order.
TEST_F(BattleItemsTest, QueuedItemsActAtBattleStartInUseOrder) {
  player->playermaxhp = player->playerhp = 100;
  auto first = Item(90172);  // 霜皮甲
  first.FoodHp = 0.1f;
  auto second = Item(90151);  // 青叶焚香: 3% health, curse on the enemy
  second.FoodHp = 0.2f;
  game::BattlePreparationManager::RecordPreBattleEffect(first);
  game::BattlePreparationManager::RecordPreBattleEffect(second);
  bm->ApplyPendingMiscEffect();
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
  EXPECT_EQ(player->playermaxhp, 132);
  EXPECT_EQ(player->playerhp, 132);
  EXPECT_EQ(bm->tempMaxHpBonus, 32);
  EXPECT_TRUE(log.Contains("【战斗前效果】霜皮甲 生效！"));
  EXPECT_TRUE(log.Contains("最大生命 +20% (22)"));
  EXPECT_NE(PlayerStatus("霜皮甲·防御"), nullptr);
  ASSERT_NE(PlayerStatus("霜皮甲"), nullptr);
  EXPECT_EQ(PlayerStatus("霜皮甲")->RemainingTurns, -1);
  ASSERT_NE(BattleManager::FindStatus(bm->enemyStatuses, "焚香诅咒"), nullptr);

  // Round start: the incense heals 20% and the curse drains 5 mental power.
  player->playerhp = 50;
  bm->ApplyMiscItemStartEffects();
  // 20% of the raised maximum, 132 x 0.2 = 26.4, rounds to 26.
  EXPECT_EQ(player->playerhp, 50 + 26);
  EXPECT_EQ(enemy->EnemyMny, 35);

  // A daytime star powder gives no status.
  bm->ApplySingleMiscEffect(Item(90139));
  EXPECT_EQ(PlayerStatus("极夜星粉"), nullptr);
  EXPECT_TRUE(log.Contains("极夜星粉：白天无效果。"));
}

TEST_F(BattleItemsTest, FeatherCloakActsOnlyOnItsRounds) {
  // Registers the status by hand, so the cloak has a template to copy when it acts.
  game::StatusManager::RegisterBonusTemplate("迷幻", game::StatusType::Debuff, 2);
  bm->ApplySingleMiscEffect(Item(90143));  // every 2 rounds, 50%
  for (int round = 1; round <= 4; ++round) {
    bm->currentRound = round;
    // A draw of 0.0 passes the 50% chance, so in odd rounds only the round check can keep the
    // status away. Clearing the script afterwards stops an unused draw from reaching the next
    // round.
    engine::Random::Script({0.0});
    bm->ApplyMiscItemTurnEffects();
    engine::Random::ClearScript();
    EXPECT_EQ(BattleManager::HasStatus(bm->enemyStatuses, "迷幻"), round % 2 == 0) << round;
    // Without this the status from round 2 would still be there in round 3 and look like a new
    // one.
    bm->enemyStatuses.clear();
  }
  int told = 0;
  for (const auto& entry : log.entries()) told += entry.message == "[战斗信息] 【幻彩羽装】敌人陷入迷幻！";
  EXPECT_EQ(told, 2);
}

TEST_F(BattleItemsTest, QueuedCharmsDoWhatTheirTextsSay) {
  // 沙漠玫瑰护符: no burn reaches the player; the enemy can still burn.
  bm->ApplySingleMiscEffect(Item(90177));
  bm->AddStatusToTarget(player, game::StatusManager::GetStatusCopy("灼烧"));
  EXPECT_EQ(PlayerStatus("灼烧"), nullptr);
  EXPECT_TRUE(log.Contains("沙漠玫瑰护符免疫了灼烧效果！"));
  bm->AddStatusToTarget(enemy.get(), game::StatusManager::GetStatusCopy("灼烧"));
  EXPECT_TRUE(BattleManager::HasStatus(bm->enemyStatuses, "灼烧"));

  // 旅风者的安宁: the enemy hits 10% worse; 凤羽护符 and 漫游熏香: the enemy is 10% and 5% slower.
  bm->enemyStatuses.clear();
  bm->ApplySingleMiscEffect(Item(90207));
  EXPECT_FLOAT_EQ(bm->GetHitModifiers(bm->enemyStatuses).first, 0.1f);
  bm->ApplySingleMiscEffect(Item(90213));
  // Slows add up before they are applied: 10% gives 90, and with the next item's 5% it is 15% off
  // 100, giving 85. The player's speed bonuses are summed on the base of 100 in the same way.
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->enemyStatuses), 90);
  bm->ApplySingleMiscEffect(Item(90196));
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->enemyStatuses), 85);
  EXPECT_EQ(bm->GetSpeedAfterStatus(100, bm->playerStatuses), 100 + 10 + 10 + 10 + 10 + 5);

  // 漫游熏香 each round: 30% chance of 迷幻 on the enemy.
  for (const double draw : {0.99, 0.29}) {
    engine::Random::Script({draw});
    bm->ApplyMiscItemTurnEffects();
    engine::Random::ClearScript();
    EXPECT_EQ(BattleManager::HasStatus(bm->enemyStatuses, "迷幻"), draw < 0.3) << draw;
  }
  EXPECT_TRUE(log.Contains("【漫游熏香】敌人陷入迷幻！"));
}

// The two halves act in different calls: the start call restores 5% of the player's 100, and the
// turn call drains 5% of the enemy's 40, which is 2.
TEST_F(BattleItemsTest, StarFrostDustRestoresMentalPowerEachRound) {
  player->playermaxmny = 100;
  player->playermny = 50;
  bm->ApplySingleMiscEffect(Item(90221));
  bm->ApplyMiscItemStartEffects();
  EXPECT_EQ(player->playermny, 55);
  EXPECT_TRUE(log.Contains("【星晶霜尘】回复 5 精神力"));
  bm->ApplyMiscItemTurnEffects();
  EXPECT_EQ(enemy->EnemyMny, 38);  // and 5% of the enemy's 40 drained
}

// The item's own text is used unless it is empty or just 材料. Then the description is built from
// the values, one line per effect, with the sign of a loss kept, and an item without values gets
// 无效果.
TEST_F(BattleItemsTest, PotionDescriptions) {
  using game::BattlePotionUIManager;
  auto potion = Item(90141);
  EXPECT_EQ(BattlePotionUIManager::GetPotionEffectDescription(potion), potion.ItemEffect);
  potion.ItemEffect = "材料";
  EXPECT_EQ(BattlePotionUIManager::GetPotionEffectDescription(potion), "攻击 +25%（3回合）\n防御 +10%（3回合）");
  auto cure = Item(90129);
  cure.ItemEffect.clear();
  cure.FoodVit = -5;
  EXPECT_EQ(BattlePotionUIManager::GetPotionEffectDescription(cure), "回复 10% 生命\n体力 -5\n清除3层中毒");
  ItemStorage::ItemData empty;
  EXPECT_EQ(BattlePotionUIManager::GetPotionEffectDescription(empty), "无效果");
}

// The panel refuses to open once the turn's potion is spent, and pressing use without a selection
// only gives a hint. Both messages go to the Information list, not to the battle log.
TEST_F(BattleItemsTest, PanelStaysShutAfterThisTurnsPotion) {
  auto* panel = engine::GameObject::Create("PotionPanel")->AddComponent<game::BattlePotionUIManager>();
  panel->potionPanel = panel->gameObject();
  panel->battleManager = bm;
  bm->hasUsedPotionThisTurn = true;
  panel->TogglePotionPanel();
  EXPECT_FALSE(panel->isPanelOpen);
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("本回合已经使用过药剂，无法再次打开！"),
            std::string::npos);
  panel->OnUseButtonClicked();
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("请先选择一个药剂！"), std::string::npos);
}

}  // namespace
