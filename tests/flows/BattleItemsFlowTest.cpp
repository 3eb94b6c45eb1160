#include <gtest/gtest.h>

#include <memory>

#include "flows/BattleFlowFixture.h"
#include "game/battle/BattlePotionUIManager.h"

namespace {

using game::ItemStorage;

// Items carried into a fight, tapped on the backpack page and the battle screen with a fixed seed.
class BattleItemsFlowTest : public battleflow::BattleRunTest {
 protected:
  void SetUp() override {
    StartWith(20261226);
    player->playermaxhp = 5000;
    player->playerhp = 1000;
    player->playerdef = 999;
  }
  static void Give(int id, int count) {
    ItemStorage* store = ItemStorage::Instance();
    ASSERT_EQ(store->AddItem(store->GetItemDataById(id), count), count);
  }
  // Steps single frames until the predicate holds (at most `seconds`).
  template <class Pred>
  bool StepUntil(Pred pred, float seconds = 10) {
    for (float t = 0; t < seconds; t += runner->frameSeconds()) {
      if (pred()) return true;
      runner->Frames(1);
    }
    return pred();
  }
};

TEST_F(BattleItemsFlowTest, AnItemUsedOnTheBackpackPageActsAtTheNextBattlesStart) {
  Give(90172, 1);  // 霜皮甲: defence for the next battle
  Ok("scene Backpack Page");
  Ok("frames 3");
  Ok("click ItemButton_90172_霜皮甲");
  Ok("click UseButton");
  EXPECT_FALSE(ItemStorage::Instance()->HasItem(90172));
  EXPECT_TRUE(game::BattlePreparationManager::HasPendingEffect());

  player->playerspd = 999;
  Ok("scene Battle Page");
  Ok("wait 0.2");
  std::string log = BattleLog();
  EXPECT_NE(log.find("【战斗前效果】霜皮甲 生效！"), std::string::npos) << log;
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  EXPECT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "霜皮甲"));
  EXPECT_TRUE(game::BattleManager::HasStatus(bm->playerStatuses, "霜皮甲·防御"));
  EXPECT_FALSE(game::BattlePreparationManager::HasPendingEffect());
}

TEST_F(BattleItemsFlowTest, APotionIsDrunkInThePlayersTurnOnlyAndOncePerTurn) {
  Give(90126, 3);         // 生命药剂: 30% of maximum health
  player->playerspd = 1;  // the wolf acts first
  Ok("scene Battle Page");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(StepUntil(
      [bm] {
        return bm->currentRound == 1 && !bm->isWaitingForAction &&
               BattleLog().find("【灰背狼的回合】") != std::string::npos;
      },
      1));

  // During the wolf's turn the panel opens but the potion is refused and kept.
  Ok("click PotionMainButton");
  Ok("click PotionButton_90126_生命药剂");
  Ok("expect-text PotionEffectText 回复30%生命");
  Ok("click UsePotionButton");
  EXPECT_EQ(ItemStorage::Instance()->GetItemCount(90126), 3);
  EXPECT_NE(game::Information::Instance()->GetAllMessages().find("使用药剂失败，可能数量不足或条件不满足。"),
            std::string::npos);

  // In the player's own turn it works once.
  ASSERT_TRUE(StepUntil([bm] { return bm->isPlayerTurn && bm->isWaitingForAction; }, 10));
  const int hp = player->playerhp;
  Ok("click PotionButton_90126_生命药剂");
  Ok("click UsePotionButton");
  EXPECT_EQ(player->playerhp, std::min(player->playermaxhp, hp + 1500));
  EXPECT_EQ(ItemStorage::Instance()->GetItemCount(90126), 2);
  EXPECT_NE(BattleLog().find("使用了 生命药剂！"), std::string::npos);
  EXPECT_FALSE(runner->Execute("click PotionMainButton").ok);  // off until the next turn
  EXPECT_TRUE(bm->isWaitingForAction);                         // drinking is no action

  Ok("click SkillButton_撞击");
  ASSERT_TRUE(StepUntil([bm] { return bm->currentRound == 2 && bm->isPlayerTurn && bm->isWaitingForAction; }, 10));
  Ok("click PotionMainButton");
  Ok("click PotionButton_90126_生命药剂");
  Ok("click UsePotionButton");
  EXPECT_EQ(ItemStorage::Instance()->GetItemCount(90126), 1);
}

// A potion that only refills meters already full would be used up for nothing: its use button is
// off and says why, a use asked all the same is refused with that reason, and the potion and the
// turn's potion are kept; once the meter is down the same potion is drunk.
TEST_F(BattleItemsFlowTest, APotionThatWouldRefillNothingIsRefusedAndKept) {
  struct Case {
    int id;
    const char* name;
    int* value;
    int* max;
    const char* reason;
  };
  const Case cases[] = {{90126, "生命药剂", &player->playerhp, &player->playermaxhp, "生命值已满"},
                        {90128, "体力药剂", &player->playervit, &player->playermaxvit, "体力已满"},
                        {90127, "精神药剂", &player->playermny, &player->playermaxmny, "精神力已满"}};
  for (const Case& c : cases) Give(c.id, 1);
  player->playerspd = 999;  // the player acts first
  Ok("scene Battle Page");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(StepUntil([bm] { return bm->isPlayerTurn && bm->isWaitingForAction; }, 5));
  auto* panel = engine::SceneManager::FindObjectOfType<game::BattlePotionUIManager>(true);
  ASSERT_NE(panel, nullptr);
  Ok("click PotionMainButton");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.value = *c.max;
    Ok(std::string("click PotionButton_") + std::to_string(c.id) + "_" + c.name);
    Ok("frames 1");
    Ok(std::string("expect-text UsePotionButton 使用（") + c.reason + "）");
    EXPECT_FALSE(runner->Execute("click UsePotionButton").ok);
    panel->OnUseButtonClicked();  // a tap that came in just before
    const std::string line = std::string(c.reason) + "，" + c.name + " 不会有任何效果，没有使用。";
    EXPECT_TRUE(Has(BattleLog(), line)) << BattleLog();
    EXPECT_TRUE(Has(game::Information::Instance()->GetAllMessages(), line));
    EXPECT_EQ(ItemStorage::Instance()->GetItemCount(c.id), 1);
    EXPECT_FALSE(bm->hasUsedPotionThisTurn);
  }
  // Below its maximum the meter takes the potion.
  player->playerhp = player->playermaxhp - 1;
  Ok("click PotionButton_90126_生命药剂");
  Ok("frames 1");
  Ok("expect-text UsePotionButton 使用");
  Ok("click UsePotionButton");
  EXPECT_EQ(player->playerhp, player->playermaxhp);
  EXPECT_EQ(ItemStorage::Instance()->GetItemCount(90126), 0);
  EXPECT_TRUE(bm->hasUsedPotionThisTurn);
}

// The potion button shows what it can do: after this turn's potion and with none left it is off
// and its label says why; the back key closes the open list.
TEST_F(BattleItemsFlowTest, ThePotionButtonSaysWhyItIsOffAndEscapeClosesTheList) {
  Give(90126, 1);
  player->playerspd = 999;  // the player acts first
  Ok("scene Battle Page");
  game::BattleManager* bm = Controller();
  ASSERT_NE(bm, nullptr);
  ASSERT_TRUE(StepUntil([bm] { return bm->isPlayerTurn && bm->isWaitingForAction; }, 5));
  Ok("expect-text PotionMainButton 药剂");
  Ok("click PotionMainButton");
  engine::GameObject* potionPanel = engine::SceneManager::Find("PotionPanel", true);
  ASSERT_NE(potionPanel, nullptr);
  EXPECT_TRUE(potionPanel->activeInHierarchy());
  Ok("key Escape");
  EXPECT_FALSE(potionPanel->activeInHierarchy());
  Ok("expect-scene Battle Page");

  Ok("click PotionMainButton");
  Ok("click PotionButton_90126_生命药剂");
  Ok("click UsePotionButton");
  Ok("frames 1");
  Ok("expect-text PotionMainButton 药剂（本回合已用）");
  EXPECT_FALSE(runner->Execute("click PotionMainButton").ok);

  // The next turn: no potion is left, so the button stays off and says so.
  Ok("click SkillButton_撞击");
  ASSERT_TRUE(StepUntil([bm] { return bm->currentRound == 2 && bm->isPlayerTurn && bm->isWaitingForAction; }, 10));
  Ok("frames 1");
  Ok("expect-text PotionMainButton 药剂（没有药剂）");
  EXPECT_FALSE(runner->Execute("click PotionMainButton").ok);
  // Asked all the same (a tap that came in just before), the panel stays shut and the log says why.
  auto* panel = engine::SceneManager::FindObjectOfType<game::BattlePotionUIManager>(true);
  ASSERT_NE(panel, nullptr);
  panel->TogglePotionPanel();
  EXPECT_FALSE(panel->isPanelOpen);
  EXPECT_TRUE(Has(BattleLog(), "背包里没有药剂！")) << BattleLog();
}

}  // namespace
