#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flows/BattleFlowFixture.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/sceneont.h"
#include "game/home/ExpeditionModule.h"
#include "game/talent/TalentDataManager.h"
#include "support/LogLines.h"
#include "support/WorldRings.h"

// Seeded fights against the creatures of every region, played to their end by a player of modest
// means with two of the table's talents who always takes the first skill, and their battle logs
// read the way a player reads them.

namespace {

using testsupport::LatinLines;
using testsupport::Lines;
using testsupport::ZeroClaims;

constexpr int kRoundLimit = 60;

struct Creature {
  std::string name;
  int hp, atk, def, spd;  // the middle of the table's ranges
};

struct Fight {
  int rounds = 0;
  bool over = false;  // the battle page was left: a win, a loss, a flight or a mercy save
  bool enemyDown = false;
  std::string log;
};

class BattleSweepTest : public battleflow::BattleRunTest {
 protected:
  // A fight from a fresh run: `setUp` shapes the player, then the battle page opens by day or by
  // night against a freshly rolled `enemy`, and the player always uses its first skill.
  Fight Play(const std::string& enemy, uint64_t seed, int hour,
             const std::function<void(game::playerattributes&)>& setUp, int roundLimit = kRoundLimit) {
    Fight fight;
    StartWith(seed, 0.25f);  // every wait of the battle is at least a quarter of a second
    Ok("enemy " + enemy);
    setUp(*player);
    game::sceneont::Instance()->Hour = hour;
    const std::shared_ptr<game::EnemyData> foe = game::BattleDataTransfer::CurrentEnemy;
    Ok("scene Battle Page");
    for (int frame = 0; frame < 40 * roundLimit; ++frame) {
      runner->Frames(1);
      game::BattleManager* bm = Controller();
      if (!bm) {
        fight.over = true;
        break;
      }
      fight.rounds = bm->currentRound;
      fight.log = BattleLog();
      if (fight.rounds > roundLimit) break;
      if (bm->isWaitingForAction && bm->isPlayerTurn && !bm->playerSkills.empty())
        bm->OnSkillSelected(bm->playerSkills.front());
    }
    fight.enemyDown = foe && foe->EnemyHp <= 0;
    EndRun();
    return fight;
  }
};

// The common creatures of every region, the regions in the order of their rings.
std::vector<std::pair<std::string, std::vector<Creature>>> CreaturesByRegion() {
  const testing_world::World world = testing_world::LoadWorld();
  std::map<std::string, std::vector<Creature>> byRegion;
  game::EnemyDataManager::LoadAllEnemies();
  for (const game::EnemyData& row : game::EnemyDataManager::GetAllEnemies()) {
    auto region = world.regionOf.find(row.Refreshlocation);
    if (row.IsUnique() || game::ExpeditionModule::IsSpecialPlace(row.Refreshlocation) || region == world.regionOf.end())
      continue;
    byRegion[region->second].push_back(
        {row.EnemyName, (row.minEnemymaxhp + row.maxEnemymaxhp) / 2, (row.minEnemyatk + row.maxEnemyatk) / 2,
         (row.minEnemydef + row.maxEnemydef) / 2, (row.minEnemyspd + row.maxEnemyspd) / 2});
  }
  std::vector<std::pair<std::string, std::vector<Creature>>> out(byRegion.begin(), byRegion.end());
  std::stable_sort(out.begin(), out.end(),
                   [&](const auto& a, const auto& b) { return world.ring.at(a.first) < world.ring.at(b.first); });
  return out;
}

// A player of modest means against that creature: a plain exchange of blows takes it about ten
// rounds to win and about twenty to lose.
void ModestFor(game::playerattributes& p, const Creature& c) {
  p.playeratk = c.def + std::max(1, c.hp / 10);
  p.playerdef = c.atk / 2;
  p.playermaxhp = p.playerhp = 20 * std::max(1, c.atk - p.playerdef);
  p.playerspd = c.spd;
  p.playermaxvit = p.playervit = 100;
  p.playermaxmny = p.playermny = 100;
  p.playercri = 0.05f;
  p.playerdmg = 1.5f;
}

TEST_F(BattleSweepTest, SixtyFightsInEveryRegionEndInTimeAndTheirLogsClaimNoNothingAndNoLatin) {
  const auto regions = CreaturesByRegion();
  ASSERT_GE(regions.size(), 3u);
  int won = 0;
  for (int i = 0; i < 60; ++i) {
    const auto& [region, creatures] = regions[static_cast<size_t>(i) % regions.size()];
    const Creature& c = creatures[(static_cast<size_t>(i) / regions.size()) % creatures.size()];
    const uint64_t seed = 7000 + static_cast<uint64_t>(i);
    // Two of the table's talents each time, so that the player's own lines are read too.
    const std::vector<game::TalentRef>& talents = game::TalentDataManager::GetAllTalents();
    ASSERT_FALSE(talents.empty());
    const Fight fight = Play(c.name, seed, i % 3 == 2 ? 21 : 9, [&](game::playerattributes& p) {
      ModestFor(p, c);
      p.playerTalents = {talents[(seed * 7) % talents.size()], talents[(seed * 13 + 5) % talents.size()]};
    });
    SCOPED_TRACE(region + " " + c.name + " seed " + std::to_string(seed));
    EXPECT_TRUE(fight.over) << "still fighting in round " << fight.rounds << "\n" << fight.log;
    for (const std::string& line : ZeroClaims(fight.log)) ADD_FAILURE() << "claims nothing: " << line;
    for (const std::string& line : LatinLines(fight.log)) ADD_FAILURE() << "Latin letters: " << line;
    for (const std::string& line : Lines(fight.log)) {
      EXPECT_FALSE(line.empty()) << "an empty line in the log";
      EXPECT_NE(line, "暴击！") << "a crit said apart from its damage";
    }
    won += fight.enemyDown ? 1 : 0;
    std::printf("sweep %2d %s %s: %d rounds, %s\n", i, region.c_str(), c.name.c_str(), fight.rounds,
                fight.enemyDown ? "won"
                : fight.over    ? "left"
                                : "unfinished");
  }
  std::printf("sweep: %d of 60 won\n", won);
}

// By day the rotten-swamp dryad falls about as often as the cave beetle of its ring to a player of
// 3000 health and attack 52, fruits and all.
TEST_F(BattleSweepTest, TheDryadFallsByDayAsOftenAsTheCaveBeetle) {
  auto sturdy = [](game::playerattributes& p) {
    p.playermaxhp = p.playerhp = 3000;
    p.playeratk = 52;
  };
  int dryads = 0;
  int beetles = 0;
  for (uint64_t seed = 500; seed < 510; ++seed) {
    dryads += Play("腐沼树妖", seed, 9, sturdy).enemyDown ? 1 : 0;
    beetles += Play("洞窟甲虫", seed, 9, sturdy).enemyDown ? 1 : 0;
  }
  std::printf("by day the dryad fell in %d of 10 fights, the beetle in %d\n", dryads, beetles);
  EXPECT_GE(dryads, 9);
  EXPECT_GE(beetles, 9);
}

}  // namespace
