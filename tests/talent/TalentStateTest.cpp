/*
 * Checks how long talent state lives in TalentSystem's two shared tables: entries in Battle() end
 * when a battle starts, while the player's entries in Run() last until they are cancelled or
 * ResetAll is called. The first group of tests plants entries straight into the tables, calls one
 * lifecycle step and looks at what is left. Entries are keyed by object address, so some tests
 * build a second object where a dead one stood. The last test plays two battles through the battle
 * page and judges by the log text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/skill/Status.h"
#include "game/talent/TalentData.h"
#include "game/talent/TalentEvent.h"
#include "game/talent/TalentMap.h"
#include "game/talent/TalentSet.h"
#include "game/talent/TalentSystem.h"

namespace {

using game::BattleManager;
using game::EnemyData;
using game::playerattributes;
using game::Status;
using game::StatusType;
using game::TalentSystem;
using StatusList = TalentSystem::StatusList;

// The type is Buff whatever the name, so the tests below tell statuses apart by name alone.
std::shared_ptr<Status> Named(const std::string& name) { return std::make_shared<Status>(name, StatusType::Buff); }

// A family's own part of the memory, as a family declares one beside its handlers.
struct ProbePart {
  // Battle() and Run() each hold their own ProbePart: the first test stores 2 in one and 5 in the
  // other, and still reads 5 after the battle's copy has ended.
  game::TalentMap<playerattributes, int> count;
  game::TalentSet<game::Combatant> once;
};

class TalentStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }
  void TearDown() override {
    // Tests leave entries keyed by the fixture's own player and enemy. The next fixture may be
    // built at the same address, so the tables are emptied before these members die.
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }

  // The talent steps of a battle's start, in the controller's order.
  void StartBattle(BattleManager* controller, StatusList* playerStatuses = nullptr) {
    TalentSystem::BeginBattle();
    TalentSystem::ResetPlayerForNewBattle(&player, playerStatuses);
    // Set after the clearing steps, so this controller's mark is still there when the helper
    // returns, while an earlier controller's mark is not.
    TalentSystem::SetFirstRound(controller, true);
    TalentSystem::ResetVenomBonusStacks(&player);
  }

  playerattributes player;
  EnemyData enemy;
  // Stand in for two controllers: the tables only use them as keys.
  alignas(std::max_align_t) unsigned char battleStorage[2][16] = {};
  // No BattleManager is ever constructed here, so these pointers may be stored and compared but
  // never followed. The two rows only provide two distinct addresses.
  BattleManager* battle = reinterpret_cast<BattleManager*>(battleStorage[0]);
  BattleManager* otherBattle = reinterpret_cast<BattleManager*>(battleStorage[1]);
};

TEST_F(TalentStateTest, OncePerBattleMarksEndAtBattleStartWhileRunMarksCarryOver) {
  TalentSystem::Battle().regenerationUsed.Add(&player);
  TalentSystem::Battle().moltingHealUsed.Add(&player);
  TalentSystem::Battle().venomBonusStacks.Set(&player, 3);
  TalentSystem::Run().undyingUsed.Add(&player);
  TalentSystem::Run()._sleepUsed.Add(&player);
  TalentSystem::Run().fruitStacks.Set(&player, 4);
  TalentSystem::Run()._armyOfShadowActive.Add(&player);
  TalentSystem::Run()._remainingSoldiers.Set(&player, 7);
  TalentSystem::Run()._shadowDomainActive.Add(&player);
  TalentSystem::Run().devouringVictory.Add(&player);
  // The same part type goes into both tables under the same key, so the lifetime has to come from
  // the table and not from the type.
  TalentSystem::Battle().Part<ProbePart>().count.Set(&player, 2);
  TalentSystem::Battle().Part<ProbePart>().once.Add(&player);
  TalentSystem::Run().Part<ProbePart>().count.Set(&player, 5);

  StartBattle(battle);

  EXPECT_FALSE(TalentSystem::Battle().Part<ProbePart>().count.Contains(&player)) << "a family's part ends too";
  EXPECT_FALSE(TalentSystem::Battle().Part<ProbePart>().once.Contains(&player));
  EXPECT_EQ(TalentSystem::Run().Part<ProbePart>().count.Get(&player), 5);

  EXPECT_FALSE(TalentSystem::Battle().regenerationUsed.Contains(&player));
  EXPECT_FALSE(TalentSystem::Battle().moltingHealUsed.Contains(&player));
  EXPECT_FALSE(TalentSystem::Battle().venomBonusStacks.Contains(&player));
  EXPECT_TRUE(TalentSystem::Run().undyingUsed.Contains(&player));
  EXPECT_TRUE(TalentSystem::Run()._sleepUsed.Contains(&player));
  EXPECT_EQ(TalentSystem::Run().fruitStacks.Get(&player), 4);
  // The query functions must agree with the entries planted directly in Run() above.
  EXPECT_TRUE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_EQ(TalentSystem::Run()._remainingSoldiers.Get(&player), 7);
  EXPECT_TRUE(TalentSystem::IsShadowDomainActive(&player));
  EXPECT_TRUE(TalentSystem::HasDevouringVictory(&player)) << "only victory clears it";

  // Cancelling ends more than the active mark: the count of 7 soldiers has to go with it, or the
  // next army would find a stale entry.
  TalentSystem::CancelArmyOfShadow(&player);
  TalentSystem::CancelShadowDomain(&player);
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(&player));
  EXPECT_FALSE(TalentSystem::Run()._remainingSoldiers.Contains(&player));
  EXPECT_FALSE(TalentSystem::IsShadowDomainActive(&player));
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(nullptr));
}

TEST_F(TalentStateTest, ANewEnemyOrControllerAtAFreedAddressInheritsNothing) {
  alignas(EnemyData) std::byte storage[sizeof(EnemyData)];
  // Placement new fixes the address. An ordinary allocation might or might not reuse it, and the
  // test would then pass by luck.
  EnemyData* first = new (storage) EnemyData();
  TalentSystem::Battle()._woodCurseAccumulated.Set(first, 12);
  TalentSystem::Battle()._witheringCounter.Set(first, 2);
  TalentSystem::Battle()._severedRegenerationRemaining.Set(first, 3);
  TalentSystem::Battle().lastTurnDamageTaken.Set(first, 40);
  TalentSystem::Battle().regenerationUsed.Add(first);
  // Run() normally outlasts a battle, but these two entries belong to an enemy. Battle start is
  // given the player and must keep only that player's entries.
  TalentSystem::Run().undyingUsed.Add(first);
  TalentSystem::Run().fruitStacks.Set(first, 2);
  TalentSystem::SetFirstRound(battle, true);
  TalentSystem::Battle()._moonlightRemaining.Set(battle, 6);
  TalentSystem::Battle().leafStormProcessed.Add(battle);
  TalentSystem::Run().undyingUsed.Add(&player);
  // Ends the object but keeps its storage, so its address stays in the tables as a key with
  // nothing alive behind it.
  first->~EnemyData();

  StartBattle(otherBattle);
  EnemyData* second = new (storage) EnemyData();
  // Stops the test if the addresses differ, since every check below would then pass without
  // proving anything.
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  EXPECT_FALSE(TalentSystem::Battle()._woodCurseAccumulated.Contains(second));
  EXPECT_FALSE(TalentSystem::Battle()._witheringCounter.Contains(second));
  EXPECT_FALSE(TalentSystem::Battle()._severedRegenerationRemaining.Contains(second));
  EXPECT_FALSE(TalentSystem::Battle().lastTurnDamageTaken.Contains(second));
  EXPECT_FALSE(TalentSystem::Battle().regenerationUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::Run().undyingUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::Run().fruitStacks.Contains(second));
  EXPECT_TRUE(TalentSystem::Battle()._woodCurseAccumulated.empty()) << "old battles' entries do not pile up";
  // Two marks went in, one for the first enemy and one for the player; a size of 1 shows the
  // enemy's was really erased.
  EXPECT_EQ(TalentSystem::Run().undyingUsed.size(), 1u) << "the player's mark stays";
  second->~EnemyData();

  // The earlier battle's controller, or a new one at its address, is not in its first round.
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
  EXPECT_FALSE(TalentSystem::Battle()._moonlightRemaining.Contains(battle));
  EXPECT_FALSE(TalentSystem::Battle().leafStormProcessed.Contains(battle));
  EXPECT_TRUE(TalentSystem::IsFirstRound(otherBattle));
}

TEST_F(TalentStateTest, ANewRunStartsWithNoTalentStateEvenAtTheOldPlayersAddress) {
  alignas(playerattributes) std::byte storage[sizeof(playerattributes)];
  playerattributes* first = new (storage) playerattributes();
  TalentSystem::Run().undyingUsed.Add(first);
  TalentSystem::Run()._sleepUsed.Add(first);
  TalentSystem::Run().fruitStacks.Set(first, 5);
  TalentSystem::Run()._armyOfShadowActive.Add(first);
  TalentSystem::Run()._shadowDomainPollution.Set(first, 90);
  TalentSystem::Run().devouringVictory.Add(first);
  // One entry in the battle table and one plain flag join the keyed run entries, so ResetAll is
  // checked on each kind of state.
  TalentSystem::Battle().hintStacks.Set(&enemy, 2);
  TalentSystem::Run()._inFlowerRiot = true;
  TalentSystem::Run().Part<ProbePart>().count.Set(first, 1);
  first->~playerattributes();

  // No battle start takes part here: ResetAll alone has to empty both tables.
  TalentSystem::ResetAll();
  playerattributes* second = new (storage) playerattributes();
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  EXPECT_FALSE(TalentSystem::Run().undyingUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::Run()._sleepUsed.Contains(second));
  EXPECT_FALSE(TalentSystem::Run().fruitStacks.Contains(second));
  EXPECT_FALSE(TalentSystem::IsArmyOfShadowActive(second));
  EXPECT_FALSE(TalentSystem::Run()._shadowDomainPollution.Contains(second));
  EXPECT_FALSE(TalentSystem::HasDevouringVictory(second));
  EXPECT_TRUE(TalentSystem::Run().undyingUsed.empty());
  EXPECT_TRUE(TalentSystem::Battle().hintStacks.empty());
  EXPECT_FALSE(TalentSystem::Run()._inFlowerRiot);
  EXPECT_TRUE(TalentSystem::Run().Part<ProbePart>().count.empty());
  second->~playerattributes();
}

TEST_F(TalentStateTest, BattleStartTakesTheShadowStatusesOffThePlayer) {
  // Three of the four must go, including both copies of 控影, which catches a removal that stops at
  // the first match or skips a neighbour after erasing.
  StatusList statuses = {Named("影子吞噬·增益"), Named("荣"), Named("控影"), Named("控影")};
  TalentSystem::ResetPlayerForNewBattle(&player, &statuses);
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses[0]->StatusName, "荣");

  StatusList kept = {Named("控影")};
  // Without a player the call leaves the list alone, even though it holds a status that would
  // otherwise be removed.
  TalentSystem::ResetPlayerForNewBattle(nullptr, &kept);
  EXPECT_EQ(kept.size(), 1u) << "no player: nothing at all";
  TalentSystem::ResetPlayerForNewBattle(&player, nullptr);  // no controller: nothing to take off
}

TEST_F(TalentStateTest, RoundStartCleanupEndsPerRoundMarks) {
  TalentSystem::Battle().rockSleepActive.Add(&player);
  TalentSystem::Battle().rockSleepActive.Add(&enemy);
  TalentSystem::Battle().soaringUsedThisTurn.Add(&player);
  TalentSystem::Battle().soaringUsedThisTurn.Add(&enemy);
  TalentSystem::Battle()._chargedBurstUsed.Add(&player);
  TalentSystem::Battle()._inspiredBurstUsed.Add(&enemy);
  TalentSystem::Battle()._deathlyStanceProcessedThisTurn.Add(&enemy);
  // The player's list still names 岩眠, so that rock sleep mark stays. The enemy's list holds only
  // 中毒, so the enemy's mark ends.
  StatusList playerStatuses = {Named("岩眠")};
  StatusList enemyStatuses = {Named("中毒")};

  TalentSystem::CleanupPerTurn(&enemy, playerStatuses, enemyStatuses);

  EXPECT_TRUE(TalentSystem::Battle().rockSleepActive.Contains(&player)) << "still asleep";
  EXPECT_FALSE(TalentSystem::Battle().rockSleepActive.Contains(&enemy));
  EXPECT_TRUE(TalentSystem::Battle().soaringUsedThisTurn.Contains(&player)) << "only the enemy's mark ends per round";
  EXPECT_FALSE(TalentSystem::Battle().soaringUsedThisTurn.Contains(&enemy));
  // This mark was the player's, yet it ends although only the enemy is passed in, unlike the
  // soaring mark above.
  EXPECT_TRUE(TalentSystem::Battle()._chargedBurstUsed.empty());
  EXPECT_TRUE(TalentSystem::Battle()._inspiredBurstUsed.empty());
  EXPECT_FALSE(TalentSystem::Battle()._deathlyStanceProcessedThisTurn.Contains(&enemy));

  // A null enemy must not stop the cleanup: with no 岩眠 in the empty player list, the mark that
  // survived the first call now goes.
  TalentSystem::CleanupPerTurn(nullptr, {}, {});
  EXPECT_TRUE(TalentSystem::Battle().rockSleepActive.empty());
}

TEST_F(TalentStateTest, FirstRoundLastsFromBattleStartToTheEndOfRoundOne) {
  StartBattle(battle);
  EXPECT_TRUE(TalentSystem::IsFirstRound(battle));
  EXPECT_FALSE(TalentSystem::IsFirstRound(otherBattle));
  TalentSystem::TriggerBattleStartTalents(&player, battle);
  TalentSystem::ClearFirstRound(battle);
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
  // Setting the mark to false must end the round just as ClearFirstRound does, so it is set again
  // first.
  TalentSystem::SetFirstRound(battle, true);
  TalentSystem::SetFirstRound(battle, false);
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
}

TEST_F(TalentStateTest, AbsoluteDefenseCooldownFallsToZeroAndStays) {
  TalentSystem::Battle().absoluteDefenseCooldown.Set(&player, 2);
  // Three steps from 2 give 1, 0 and 0; the third one checks that the value does not drop below
  // zero.
  for (int round = 0; round < 3; ++round) TalentSystem::UpdateAbsoluteDefenseCooldown(&player);
  // The fallback of -1 tells an entry that stands at 0 from one that was removed.
  EXPECT_EQ(TalentSystem::Battle().absoluteDefenseCooldown.Get(&player, -1), 0);
  TalentSystem::UpdateAbsoluteDefenseCooldown(nullptr);
  // A null player must not leave an entry under a null key.
  EXPECT_FALSE(TalentSystem::Battle().absoluteDefenseCooldown.Contains(nullptr));
}

// Two battles on the real battle page, one after the other in the same run: what the player's
// talents counted, stacked or spent once in the first is gone when the second begins.
class TwoBattlesTest : public battletest::BattleTest {
 protected:
  // Only the name is filled in. The talent stays on the player, so the second battle starts with
  // it already held.
  void Hold(const std::string& name) {
    auto talent = std::make_shared<game::TalentData>();
    talent->TalentName = name;
    player->playerTalents.push_back(talent);
  }
  // Brings the player to 5 health and asks the low-health talents, as a hit that low would.
  void FallLow(BattleManager* bm) {
    player->playerhp = 5;
    TalentSystem::TriggerOnLowHp(player, bm, player->playerhp, player->playermaxhp);
    // A low-health talent may just have healed the player, as 断尾再生 does by 20, so health is put
    // back to 5 before 绝境 is asked.
    player->playerhp = 5;
    TalentSystem::TriggerTalent(player, {}, bm, "绝境");
  }
  // Counts matches that do not overlap: "aa" is found twice in "aaaa", not three times. The part
  // must not be empty, or the search would never move forward.
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
};

TEST_F(TwoBattlesTest, TheSecondBattleStartsWithNothingTheFirstRemembered) {
  BattleManager* first = StartBattle(MakeEnemy(1000, 1));
  ASSERT_TRUE(first);
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // Counts and stacks (诡术, 蛇发之舞, 花盾) and once-per-battle marks (断尾再生, 绝境).
  for (const char* name : {"诡术", "蛇发之舞", "花盾", "断尾再生", "绝境"}) Hold(name);
  TalentSystem::TriggerTurnStartTalents(player, first);
  TalentSystem::TriggerTurnStartTalents(player, first);
  FallLow(first);
  // The second fall is the real check: a talent already spent in this battle must stay silent, so
  // the counts below are 1 and not 2.
  FallLow(first);
  const std::string firstLog = Log();
  EXPECT_TRUE(Contains(firstLog, "诡术：层数增加至2"));
  EXPECT_TRUE(Contains(firstLog, "蛇发之舞：蛇发层数增加至 8"));
  EXPECT_EQ(Count(firstLog, "断尾再生：你恢复了20点生命！"), 1u) << "once per battle";
  EXPECT_EQ(Count(firstLog, "触发绝境"), 1u) << "once per battle";

  // FallLow sets health to 5, so it is filled up again before the next battle.
  player->playerhp = player->playermaxhp;
  BattleManager* second = StartBattle(MakeEnemy(1000, 1));
  ASSERT_TRUE(second);
  ASSERT_TRUE(RunUntil(WaitingForChoice));
  // Round 1's turn starts count again from nothing.
  const std::string opening = Log();
  // This time the talents were held from the start, so the opening itself counts one turn. Had the
  // first battle's counts carried over, these lines would read 3 and 12 instead of 1 and 4.
  EXPECT_TRUE(Contains(opening, "诡术：层数增加至1")) << opening;
  EXPECT_TRUE(Contains(opening, "蛇发之舞：蛇发层数增加至 4")) << opening;
  EXPECT_FALSE(Contains(opening, "花盾：获得")) << "the shield counts this battle's turns only";
  FallLow(second);
  const std::string secondLog = Log();
  // A mark left from the first battle would keep both talents silent here, so one line each shows
  // they can be spent again.
  EXPECT_EQ(Count(secondLog, "断尾再生：你恢复了20点生命！"), 1u);
  EXPECT_EQ(Count(secondLog, "触发绝境"), 1u);
}

}  // namespace
