/*
 * Checks how long talent state lives in TalentSystem's static tables, which are keyed by the
 * address of a player, an enemy or a controller. Tests fill the tables directly, run a reset step
 * and look at what is left. Some marks end with the round, some with the battle, and some of the
 * player's last until ResetAll starts a new run. Because addresses can be used again, an entry
 * left too long would pass to a stranger.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/Status.h"
#include "game/talent/TalentSystem.h"

namespace {

using game::BattleManager;
using game::EnemyData;
using game::playerattributes;
using game::Status;
using game::StatusType;
using game::TalentSystem;
using StatusList = TalentSystem::StatusList;

// All statuses here share one type, so a clean-up that removes one and keeps another must be
// telling them apart by name.
std::shared_ptr<Status> Named(const std::string& name) { return std::make_shared<Status>(name, StatusType::Buff); }

class TalentStateTest : public ::testing::Test {
 protected:
  // The next fixture may lie at the same address as the last one, so entries left behind would
  // look like its own.
  void SetUp() override {
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }
  void TearDown() override {
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }

  // The talent steps of a battle's start, in the controller's order.
  void StartBattle(BattleManager* controller, StatusList* playerStatuses = nullptr) {
    // For tests that want the whole effect of a battle's start. The test of
    // ResetPlayerForNewBattle calls that step alone, so that the other steps cannot hide what it
    // does or fails to do.
    TalentSystem::BeginBattle();
    TalentSystem::ClearRootEntangleData();
    TalentSystem::ClearDevouringCurseStacks();
    TalentSystem::ResetPlayerForNewBattle(&player, playerStatuses);
    TalentSystem::ResetQueenSpiderData();
    TalentSystem::ResetLifeStealAccumulated(&player);
    // Comes after the clearing steps above, so none of them can take the new controller's mark
    // away.
    TalentSystem::SetFirstRound(controller, true);
    TalentSystem::ClearBoundDamageRecord();
    TalentSystem::ResetVenomBonusStacks(&player);
  }

  // Lives through the whole test, so an entry under its address disappears only when a reset
  // removes it.
  playerattributes player;
  EnemyData enemy;
  // Stand in for two controllers: the tables only use them as keys.
  alignas(std::max_align_t) unsigned char battleStorage[2][16] = {};
  // Two separate blocks give two different keys, which is all that is needed to tell an earlier
  // battle from the present one.
  BattleManager* battle = reinterpret_cast<BattleManager*>(battleStorage[0]);
  BattleManager* otherBattle = reinterpret_cast<BattleManager*>(battleStorage[1]);
};

// All entries are filled before the battle starts, so one that survives was left alone by the
// whole series of start steps.
TEST_F(TalentStateTest, OncePerBattleMarksEndAtBattleStartWhileRunMarksCarryOver) {
  TalentSystem::regenerationUsed.Add(&player);
  TalentSystem::moltingHealUsed.Add(&player);
  TalentSystem::venomBonusStacks.Set(&player, 3);
  // From here to devouringVictory are the entries that must outlive the battle start.
  TalentSystem::undyingUsed.Add(&player);
  TalentSystem::_sleepUsed.Add(&player);
  TalentSystem::fruitStacks.Set(&player, 4);
  TalentSystem::_armyOfShadowActive.Add(&player);
  TalentSystem::_remainingSoldiers.Set(&player, 7);
  TalentSystem::_shadowDomainActive.Add(&player);
  TalentSystem::devouringVictory.Add(&player);

  StartBattle(battle);

  EXPECT_FALSE(TalentSystem::regenerationUsed.Contains(&player));
  EXPECT_FALSE(TalentSystem::moltingHealUsed.Contains(&player));
  EXPECT_FALSE(TalentSystem::venomBonusStacks.Contains(&player));
  EXPECT_TRUE(TalentSystem::undyingUsed.Contains(&player));
  EXPECT_TRUE(TalentSystem::_sleepUsed.Contains(&player));
  EXPECT_EQ(TalentSystem::fruitStacks.Get(&player), 4);
  EXPECT_TRUE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_EQ(TalentSystem::_remainingSoldiers.Get(&player), 7);
  EXPECT_TRUE(TalentSystem::IsShadowDomainActive(&player));
  EXPECT_TRUE(TalentSystem::HasDevouringVictory(&player)) << "only victory clears it";

  // Cancelling removes the soldier count together with the active mark; a count left behind would
  // still be there for the next army.
  TalentSystem::CancelArmyOfShadow(&player);
  TalentSystem::CancelShadowDomain(&player);
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_FALSE(TalentSystem::_remainingSoldiers.Contains(&player));
  EXPECT_FALSE(TalentSystem::IsShadowDomainActive(&player));
  // A null owner may be asked about and simply has no army.
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(nullptr));
}

TEST_F(TalentStateTest, ANewEnemyOrControllerAtAFreedAddressInheritsNothing) {
  // Building both enemies in one buffer forces the reuse of an address, which the heap would give
  // only by chance.
  alignas(EnemyData) std::byte storage[sizeof(EnemyData)];
  EnemyData* first = new (storage) EnemyData();
  TalentSystem::_woodCurseAccumulated.Set(first, 12);
  TalentSystem::_witheringCounter.Set(first, 2);
  TalentSystem::_severedRegenerationRemaining.Set(first, 3);
  TalentSystem::lastTurnDamageTaken.Set(first, 40);
  TalentSystem::regenerationUsed.Add(first);
  // This mark and the fruit stacks last for the run when the player holds them, but under an enemy
  // they must end with the battle.
  TalentSystem::undyingUsed.Add(first);
  TalentSystem::fruitStacks.Set(first, 2);
  TalentSystem::SetFirstRound(battle, true);
  TalentSystem::_moonlightRemaining.Set(battle, 6);
  TalentSystem::leafStormProcessed.Add(battle);
  // Put in the same table as the enemy's mark, to show that the clean-up picks out single entries
  // and does not empty the table.
  TalentSystem::undyingUsed.Add(&player);
  // An object made by placement new has to be destroyed by hand. Nothing here tells the tables, so
  // the stale entries are left to the next battle start.
  first->~EnemyData();

  StartBattle(otherBattle);
  EnemyData* second = new (storage) EnemyData();
  // The test proves something only if the new enemy really has the old address.
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  EXPECT_FALSE(TalentSystem::_woodCurseAccumulated.Contains(second));
  EXPECT_FALSE(TalentSystem::_witheringCounter.Contains(second));
  EXPECT_FALSE(TalentSystem::_severedRegenerationRemaining.Contains(second));
  EXPECT_FALSE(TalentSystem::lastTurnDamageTaken.Contains(second));
  EXPECT_FALSE(TalentSystem::regenerationUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::undyingUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::fruitStacks.Contains(second));
  // Contains could be false for a stale entry that is merely ignored, so emptiness and size are
  // checked too: the entries must be gone, or the tables would grow with each battle.
  EXPECT_TRUE(TalentSystem::_woodCurseAccumulated.empty()) << "old battles' entries do not pile up";
  EXPECT_EQ(TalentSystem::undyingUsed.size(), 1u) << "the player's mark stays";
  second->~EnemyData();

  // The earlier battle's controller, or a new one at its address, is not in its first round.
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
  EXPECT_FALSE(TalentSystem::_moonlightRemaining.Contains(battle));
  EXPECT_FALSE(TalentSystem::leafStormProcessed.Contains(battle));
  EXPECT_TRUE(TalentSystem::IsFirstRound(otherBattle));
}

// A battle start keeps the player's run marks, so a new run depends on ResetAll to remove them; no
// battle start is called here for that reason.
TEST_F(TalentStateTest, ANewRunStartsWithNoTalentStateEvenAtTheOldPlayersAddress) {
  alignas(playerattributes) std::byte storage[sizeof(playerattributes)];
  playerattributes* first = new (storage) playerattributes();
  TalentSystem::undyingUsed.Add(first);
  TalentSystem::_sleepUsed.Add(first);
  TalentSystem::fruitStacks.Set(first, 5);
  TalentSystem::_armyOfShadowActive.Add(first);
  TalentSystem::_shadowDomainPollution.Set(first, 90);
  TalentSystem::devouringVictory.Add(first);
  // An enemy's entry is added to show that the reset is not limited to players.
  TalentSystem::hintStacks.Set(&enemy, 2);
  // These flags belong to no key, so removing entries cannot clear them; left true they would
  // carry over into the new run.
  TalentSystem::_armyProcessing = true;
  TalentSystem::_rottenLeafProcessing = true;
  first->~playerattributes();

  TalentSystem::ResetAll();
  playerattributes* second = new (storage) playerattributes();
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  EXPECT_FALSE(TalentSystem::undyingUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::_sleepUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::fruitStacks.Contains(second));
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(second));
  EXPECT_FALSE(TalentSystem::_shadowDomainPollution.Contains(second));
  EXPECT_FALSE(TalentSystem::HasDevouringVictory(second));
  EXPECT_TRUE(TalentSystem::undyingUsed.empty());
  EXPECT_TRUE(TalentSystem::hintStacks.empty());
  EXPECT_FALSE(TalentSystem::_armyProcessing);
  EXPECT_FALSE(TalentSystem::_rottenLeafProcessing);
  second->~playerattributes();
}

// Entries are reset in two ways: some stay with a zero or empty value, others are removed. The
// checks keep the two apart, since code reading a table may treat a missing entry differently from
// a zero.
TEST_F(TalentStateTest, BattleStartResetZeroesSomeEntriesRemovesOthersAndTakesShadowStatusesOff) {
  TalentSystem::trickeryStacks.Set(&player, 4);
  TalentSystem::roaringComboDepth.Set(&player, 2);
  TalentSystem::demonSwords.Set(&player, {"炎魔剑"});
  TalentSystem::_currentWeapon.Set(&player, TalentSystem::WeaponType::镰刃);
  TalentSystem::_statusDurations.GetOrAdd(&player)["中毒"] = 2;
  TalentSystem::_resistanceImmunity.GetOrAdd(&player).insert("中毒");
  TalentSystem::lifeStealAccumulated.Set(&player, 30);
  TalentSystem::scaleArmorCooldown.Set(&player, 2);
  TalentSystem::absoluteDefenseCooldown.Set(&player, 3);
  TalentSystem::_rotFulStates.Set(&player, {false, 4, 1});
  TalentSystem::_shadowArmamentRemainingTurns.Set(&player, 3);
  // These four are keyed by the enemy or the controller, yet a reset given only the player empties
  // their tables.
  TalentSystem::boundDamageRecord.Set(&enemy, 5);
  TalentSystem::_shadowDevourCount.Set(&enemy, 3);
  TalentSystem::assimilationImmunity.Set(&enemy, "中毒");
  TalentSystem::leafStormProcessed.Add(battle);
  // 控影 stands twice to show that removal does not stop at the first match; 荣 must be left.
  StatusList statuses = {Named("影子吞噬·增益"), Named("荣"), Named("控影"), Named("控影")};

  TalentSystem::ResetPlayerForNewBattle(&player, &statuses);

  EXPECT_EQ(TalentSystem::trickeryStacks.Find(&player) ? *TalentSystem::trickeryStacks.Find(&player) : -1, 0);
  // The fallback -1 separates the two outcomes: 0 means the entry is there with zero, -1 would
  // mean it was removed.
  EXPECT_EQ(TalentSystem::roaringComboDepth.Get(&player, -1), 0);
  ASSERT_TRUE(TalentSystem::demonSwords.Contains(&player));
  EXPECT_TRUE(TalentSystem::demonSwords.Find(&player)->empty());
  EXPECT_EQ(TalentSystem::_currentWeapon.Get(&player), TalentSystem::WeaponType::无);
  // Find gives a pointer that is null for a missing key, so presence is asserted before it is
  // used.
  ASSERT_TRUE(TalentSystem::_statusDurations.Contains(&player));
  EXPECT_TRUE(TalentSystem::_statusDurations.Find(&player)->empty());
  EXPECT_TRUE(TalentSystem::_resistanceImmunity.Find(&player)->empty());
  EXPECT_EQ(TalentSystem::lifeStealAccumulated.Get(&player, -1), 0);
  EXPECT_FALSE(TalentSystem::scaleArmorCooldown.Contains(&player));
  EXPECT_FALSE(TalentSystem::absoluteDefenseCooldown.Contains(&player));
  EXPECT_FALSE(TalentSystem::_rotFulStates.Contains(&player));
  EXPECT_FALSE(TalentSystem::_shadowArmamentRemainingTurns.Contains(&player));
  EXPECT_TRUE(TalentSystem::boundDamageRecord.empty());
  EXPECT_TRUE(TalentSystem::_shadowDevourCount.empty());
  EXPECT_TRUE(TalentSystem::assimilationImmunity.empty());
  EXPECT_TRUE(TalentSystem::leafStormProcessed.empty());
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0]->StatusName, "荣");

  StatusList kept = {Named("控影")};
  // Without a player even the status list is left as it was, although 控影 would otherwise be
  // removed from it.
  TalentSystem::ResetPlayerForNewBattle(nullptr, &kept);
  EXPECT_EQ(kept.size(), 1u) << "no player: nothing at all";
  TalentSystem::ResetPlayerForNewBattle(&player, nullptr);  // no controller: the tables only
}

// Per-round marks follow different rules: the sleep mark depends on a status, soaring and the
// deadly stance end for the enemy passed in, and the burst marks are cleared for both sides.
TEST_F(TalentStateTest, RoundStartCleanupEndsPerRoundMarks) {
  TalentSystem::rockSleepActive.Add(&player);
  TalentSystem::rockSleepActive.Add(&enemy);
  TalentSystem::soaringUsedThisTurn.Add(&player);
  TalentSystem::soaringUsedThisTurn.Add(&enemy);
  TalentSystem::_chargedBurstUsed.Add(&player);
  TalentSystem::_inspiredBurstUsed.Add(&enemy);
  TalentSystem::_deathlyStanceProcessedThisTurn.Add(&enemy);
  // The player still has the status 岩眠 and keeps the sleep mark; the enemy has only 中毒 and loses
  // it.
  StatusList playerStatuses = {Named("岩眠")};
  StatusList enemyStatuses = {Named("中毒")};

  TalentSystem::CleanupPerTurn(&enemy, playerStatuses, enemyStatuses);

  EXPECT_TRUE(TalentSystem::rockSleepActive.Contains(&player)) << "still asleep";
  EXPECT_FALSE(TalentSystem::rockSleepActive.Contains(&enemy));
  EXPECT_TRUE(TalentSystem::soaringUsedThisTurn.Contains(&player)) << "only the enemy's mark ends per round";
  EXPECT_FALSE(TalentSystem::soaringUsedThisTurn.Contains(&enemy));
  EXPECT_TRUE(TalentSystem::_chargedBurstUsed.empty());
  EXPECT_TRUE(TalentSystem::_inspiredBurstUsed.empty());
  EXPECT_FALSE(TalentSystem::_deathlyStanceProcessedThisTurn.Contains(&enemy));

  // Now the player's list is empty too, so the sleep mark goes. A null enemy does not stop the
  // rest of the clean-up.
  TalentSystem::CleanupPerTurn(nullptr, {}, {});
  EXPECT_TRUE(TalentSystem::rockSleepActive.empty());
}

TEST_F(TalentStateTest, FirstRoundLastsFromBattleStartToTheEndOfRoundOne) {
  StartBattle(battle);
  EXPECT_TRUE(TalentSystem::IsFirstRound(battle));
  EXPECT_FALSE(TalentSystem::IsFirstRound(otherBattle));
  // Raising the battle start sets the same mark again. It is a mark and not a count, so a single
  // clear ends it.
  TalentSystem::TriggerBattleStartTalents(&player, battle);
  TalentSystem::ClearFirstRound(battle);
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
  TalentSystem::SetFirstRound(battle, true);
  // Setting false has the same effect as ClearFirstRound.
  TalentSystem::SetFirstRound(battle, false);
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
}

TEST_F(TalentStateTest, AbsoluteDefenseCooldownFallsToZeroAndStays) {
  TalentSystem::absoluteDefenseCooldown.Set(&player, 2);
  // Three steps from 2 give 1, 0 and 0: the value stops at zero. The entry also stays in the
  // table, as the fallback -1 would show if it were gone.
  for (int round = 0; round < 3; ++round) TalentSystem::UpdateAbsoluteDefenseCooldown(&player);
  EXPECT_EQ(TalentSystem::absoluteDefenseCooldown.Get(&player, -1), 0);
  // A null player is ignored and must not leave an entry under the null key.
  TalentSystem::UpdateAbsoluteDefenseCooldown(nullptr);
  EXPECT_FALSE(TalentSystem::absoluteDefenseCooldown.Contains(nullptr));
}

}  // namespace
