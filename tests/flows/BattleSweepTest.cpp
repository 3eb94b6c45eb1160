#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "flows/BattleFlowFixture.h"
#include "game/battle/EnemyDataManager.h"
#include "game/core/sceneont.h"
#include "game/home/ExpeditionModule.h"
#include "game/talent/TalentDataManager.h"
#include "support/BattleLineChecks.h"
#include "support/LogLines.h"
#include "support/WorldRings.h"

// Seeded fights against the creatures of every region, played to their end by a player of modest
// means with two of the table's talents who always takes the first skill. Each fight is read frame
// by frame, the way a player reads it: the lines a frame wrote beside the health panels it changed,
// and for each line the health both sides had when it was written.

namespace {

using testsupport::LatinLines;
using testsupport::ZeroClaims;

constexpr int kRoundLimit = 60;
constexpr int kFights = 360;
constexpr std::string_view kLinePrefix = "[战斗信息] ";

struct Creature {
  std::string name;
  int hp, atk, def, spd;  // the middle of the table's ranges
};

// A battle line and the health of both sides at the moment it was written.
struct Said {
  std::string line;
  int playerHp = 0;
  int enemyHp = 0;
  // The side was already at 0 health when the line before this one was written: the line comes
  // after the blow that felled it.
  bool playerWasDown = false;
  bool enemyWasDown = false;
  // The line with the state around it: the damage the player's hits took, the guards' stacks.
  testsupport::LineMoment moment;
};

// The two health panels as the page shows them ("生命：35/120" and "80/200").
struct Panels {
  std::string player, enemy;
  bool operator==(const Panels&) const = default;
};

// One frame of a fight: the lines it wrote, and the panels before and after it.
struct Frame {
  int index = 0;
  int round = 0;
  std::vector<Said> lines;
  std::optional<Panels> before;  // none on the frame the page opened
  Panels after;
};

struct Fight {
  bool opened = false;  // the battle page began the battle
  int rounds = 0;
  bool over = false;  // the battle page was left: a win, a loss, a flight or a mercy save
  bool enemyDown = false;
  std::string log;
  std::vector<Frame> frames;
};

// The lines that close a fight: once one is written, what follows is the fight's settlement.
bool EndsTheFight(const std::string& line) {
  return line == "战斗胜利！" || line.starts_with("你被击败了") || line.starts_with("慈悲被动生效") ||
         line.starts_with("分裂天赋发动");
}

// One check of a frame; it names each fault it finds.
struct FrameCheck {
  const char* what;
  std::function<void(const Frame&, std::vector<std::string>& faults)> check;
};

// What every frame of every fight must hold. A check reads the frame alone: its lines (with the
// health of both sides at each) and its panels.
const std::vector<FrameCheck>& FrameChecks() {
  static const std::vector<FrameCheck> checks = {
      {"a line about a side after its fall",
       [](const Frame& frame, std::vector<std::string>& faults) {
         // After the line of the blow that brought a side to 0 (while it stays there: a revival its
         // talent promises lifts it first), only the lines that close the fight may follow.
         bool closing = false;
         for (const Said& said : frame.lines) {
           closing = closing || EndsTheFight(said.line);
           if (closing) continue;
           if (said.enemyWasDown && said.enemyHp <= 0) faults.push_back("after the enemy fell: " + said.line);
           if (said.playerWasDown && said.playerHp <= 0) faults.push_back("after the player fell: " + said.line);
         }
       }},
      {"a claim of nothing",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines)
           for (const std::string& line : ZeroClaims(said.line)) faults.push_back(line);
       }},
      {"Latin letters",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines)
           for (const std::string& line : LatinLines(said.line)) faults.push_back(line);
       }},
      {"an empty line or a crit told apart from its damage",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines)
           if (said.line.empty() || said.line == "暴击！") faults.push_back("[" + said.line + "]");
       }},
      {"a heal told but not dealt",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines) testsupport::CheckHealDealt(said.moment, faults);
       }},
      {"a reflection told but not dealt",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines) testsupport::CheckReflectionDealt(said.moment, faults);
       }},
      {"a guard spent on a blow it did not lessen",
       [](const Frame& frame, std::vector<std::string>& faults) {
         for (const Said& said : frame.lines) testsupport::CheckGuardsSpentOnWhatTheyLessen(said.moment, faults);
       }},
      {"a health panel changed without a line",
       [](const Frame& frame, std::vector<std::string>& faults) {
         if (frame.before && !(*frame.before == frame.after) && frame.lines.empty())
           faults.push_back("player " + frame.before->player + " -> " + frame.after.player + ", enemy " +
                            frame.before->enemy + " -> " + frame.after.enemy);
       }},
  };
  return checks;
}

class BattleSweepTest : public battleflow::BattleRunTest {
 protected:
  // A fight from a fresh run: `setUp` shapes the player, then the battle page opens by day or by
  // night against a freshly rolled `enemy`, and the player always uses its first skill.
  // `foeSetUp`, when given, shapes the rolled enemy.
  Fight Play(const std::string& enemy, uint64_t seed, int hour,
             const std::function<void(game::playerattributes&)>& setUp,
             const std::function<void(game::EnemyData&)>& foeSetUp = {}) {
    Fight fight;
    StartWith(seed, 0.25f);  // every wait of the battle is at least a quarter of a second
    Ok("enemy " + enemy);
    setUp(*player);
    game::sceneont::Instance()->Hour = hour;
    const std::shared_ptr<game::EnemyData> foe = game::BattleDataTransfer::CurrentEnemy;
    if (foe && foeSetUp) foeSetUp(*foe);

    // Each battle line as it is written, with the health of both sides at that moment; a frame
    // takes the lines written since the one before it.
    std::vector<Said> written;
    bool playerDown = false;
    bool enemyDown = false;
    std::deque<testsupport::LineMoment> recent;  // the lines before, as many as a moment looks back
    engine::LogCapture lines([&](const engine::LogEntry& entry) {
      if (!entry.message.starts_with(kLinePrefix)) return;
      Said said;
      said.line = entry.message.substr(kLinePrefix.size());
      said.playerHp = player->playerhp;
      said.enemyHp = foe ? foe->EnemyHp : 0;
      said.playerWasDown = playerDown;
      said.enemyWasDown = enemyDown;
      playerDown = said.playerHp <= 0;
      enemyDown = said.enemyHp <= 0;
      said.moment = MomentOf(said, recent);
      recent.push_back(said.moment);
      if (recent.size() > testsupport::kLinesLookedBack) recent.pop_front();
      written.push_back(std::move(said));
    });
    Ok("scene Battle Page");
    std::optional<Panels> shown;
    for (int index = 0; index < 40 * kRoundLimit; ++index) {
      runner->Frames(1);
      Frame frame{index, 0, std::move(written), shown, {}};
      written.clear();
      game::BattleManager* bm = Controller();
      if (bm && !bm->IsBattleRefused()) fight.opened = true;
      frame.round = bm ? bm->currentRound : fight.rounds;
      frame.after = bm ? PanelsOf(*bm) : Panels{};
      if (!bm) frame.before.reset();  // the page is gone: there is nothing to compare
      fight.frames.push_back(std::move(frame));
      if (!bm) {
        fight.over = true;
        break;
      }
      shown = fight.frames.back().after;
      fight.rounds = bm->currentRound;
      fight.log = BattleLog();
      if (fight.rounds > kRoundLimit) break;
      if (bm->isWaitingForAction && bm->isPlayerTurn && !bm->playerSkills.empty())
        bm->OnSkillSelected(bm->playerSkills.front());
    }
    fight.enemyDown = foe && foe->EnemyHp <= 0;
    EndRun();
    return fight;
  }

  // The line's moment: the state now, beside the state at the lines before it.
  static testsupport::LineMoment MomentOf(const Said& said, const std::deque<testsupport::LineMoment>& recent) {
    testsupport::LineMoment m;
    m.line = said.line;
    m.playerHp = m.playerHpBefore = m.playerHpLowest = said.playerHp;
    m.enemyHp = m.enemyHpBefore = m.enemyHpLowest = said.enemyHp;
    if (const game::BattleManager* bm = Controller()) {
      m.damageTaken = m.damageTakenBefore = bm->battleTotalDmgTaken;
      auto guards = [](const game::BattleManager::StatusList& list) {
        std::map<std::string, int> out;
        for (const std::string& name : testsupport::GuardNames())
          if (auto held = game::BattleManager::FindStatus(list, name)) out[name] = held->Stacks;
        return out;
      };
      m.playerGuards = m.playerGuardsBefore = guards(bm->playerStatuses);
      m.enemyGuards = m.enemyGuardsBefore = guards(bm->enemyStatuses);
    }
    if (!recent.empty()) {
      const testsupport::LineMoment& last = recent.back();
      m.lineBefore = last.line;
      m.playerHpBefore = last.playerHp;
      m.enemyHpBefore = last.enemyHp;
      m.damageTakenBefore = last.damageTaken;
      m.playerGuardsBefore = last.playerGuards;
      m.enemyGuardsBefore = last.enemyGuards;
    }
    for (const testsupport::LineMoment& back : recent) {
      m.playerHpLowest = std::min(m.playerHpLowest, back.playerHp);
      m.enemyHpLowest = std::min(m.enemyHpLowest, back.enemyHp);
    }
    return m;
  }

  static Panels PanelsOf(const game::BattleManager& bm) {
    return {bm.playerHpText ? bm.playerHpText->text() : "", bm.enemyHpText ? bm.enemyHpText->text() : ""};
  }

  // Every frame of the fight through every check; each fault names its frame and round.
  static void ExpectEveryFrameHolds(const Fight& fight) {
    EXPECT_TRUE(fight.opened) << "the battle never began";
    EXPECT_GE(fight.rounds, 1) << "no round was fought";
    EXPECT_FALSE(fight.log.empty()) << "the fight wrote no line";
    for (const Frame& frame : fight.frames) {
      for (const FrameCheck& check : FrameChecks()) {
        std::vector<std::string> faults;
        check.check(frame, faults);
        for (const std::string& fault : faults)
          ADD_FAILURE() << check.what << " (frame " << frame.index << ", round " << frame.round << "): " << fault
                        << "\n"
                        << fight.log;
      }
    }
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

TEST_F(BattleSweepTest, FightsInEveryRegionEndInTimeAndEveryFrameReadsTrue) {
  const auto regions = CreaturesByRegion();
  ASSERT_GE(regions.size(), 3u);
  const std::vector<game::TalentRef>& talents = game::TalentDataManager::GetAllTalents();
  ASSERT_FALSE(talents.empty());
  int won = 0;
  for (int i = 0; i < kFights; ++i) {
    const auto& [region, creatures] = regions[static_cast<size_t>(i) % regions.size()];
    const Creature& c = creatures[(static_cast<size_t>(i) / regions.size()) % creatures.size()];
    const uint64_t seed = 7000 + static_cast<uint64_t>(i);
    // Two of the table's talents each time, so that the player's own lines are read too.
    const Fight fight = Play(c.name, seed, i % 3 == 2 ? 21 : 9, [&](game::playerattributes& p) {
      ModestFor(p, c);
      p.playerTalents = {talents[(seed * 7) % talents.size()], talents[(seed * 13 + 5) % talents.size()]};
    });
    SCOPED_TRACE(region + " " + c.name + " seed " + std::to_string(seed));
    EXPECT_TRUE(fight.over) << "still fighting in round " << fight.rounds << "\n" << fight.log;
    ExpectEveryFrameHolds(fight);
    won += fight.enemyDown ? 1 : 0;
  }
  // A player of modest means wins about two fights in three: a sweep in which the fights do not
  // happen wins none, and one in which every enemy falls at once wins them all.
  EXPECT_GE(won, kFights / 2);
  EXPECT_LE(won, kFights * 9 / 10);
}

// Fights in which the player holds the talents that heal, send damage back and wear armour (石甲's
// four layers, 花盾, 鳞甲, 坚韧), against an enemy with one of its own, in half of them with blows of 1
// both ways: every heal and reflection told was dealt, and no guard was spent on a blow it did not
// lessen.
TEST_F(BattleSweepTest, ArmouredFightsTellEveryHealAndReflectionAsDealt) {
  static const char* const kPlayerTalents[] = {
      "荆棘藤曼", "倒刺外壳", "窃取生机", "生命汲取网", "破法之丝", "人偶皮套", "古老赐福", "枯荣转换", "荆棘",
      "花盾",     "石甲",     "恩泽雨露", "逆鳞再生",   "蛟鳞",     "坚韧不屈", "断尾再生", "朽木替身", "水灵护体"};
  static const char* const kEnemyTalents[] = {"石甲", "荆棘", "厚实鳞片", "断尾再生", "自我修复"};
  auto named = [](const std::string& name) {
    for (const game::TalentRef& talent : game::TalentDataManager::GetAllTalents())
      if (talent && talent->TalentName == name) return talent;
    ADD_FAILURE() << "no talent " << name;
    return game::TalentRef();
  };
  const auto regions = CreaturesByRegion();
  ASSERT_GE(regions.size(), 3u);
  const size_t talents = std::size(kPlayerTalents);
  int heals = 0, reflections = 0, guards = 0;
  for (size_t i = 0; i < 24; ++i) {
    const auto& [region, creatures] = regions[i % regions.size()];
    const Creature& c = creatures[(i / regions.size()) % creatures.size()];
    const bool blunt = i % 2 == 0;
    const std::vector<std::string> held = {kPlayerTalents[i % talents], kPlayerTalents[(i * 5 + 3) % talents],
                                           kPlayerTalents[(i * 11 + 7) % talents]};
    const std::string foeTalent = kEnemyTalents[i % std::size(kEnemyTalents)];
    SCOPED_TRACE(c.name + " seed " + std::to_string(8100 + i) + ": " + held[0] + "、" + held[1] + "、" + held[2] +
                 " against " + foeTalent);
    const Fight fight = Play(
        c.name, 8100 + i, 9,
        [&](game::playerattributes& p) {
          ModestFor(p, c);
          p.playermaxhp = p.playerhp = 40 * std::max(1, c.atk);
          // A defence the enemy's blows barely pass, and an attack its defence barely lets through.
          if (blunt) {
            p.playerdef = c.atk;
            p.playeratk = c.def + 1;
          }
          p.playerTalents = {named(held[0]), named(held[1]), named(held[2]), named("石甲")};
        },
        [&](game::EnemyData& foe) { foe.EnemyTalents = {named(foeTalent), named("石甲")}; });
    ExpectEveryFrameHolds(fight);
    for (const Frame& frame : fight.frames)
      for (const Said& said : frame.lines) {
        heals += testsupport::HealTold(said.line) > 0 ? 1 : 0;
        reflections += testsupport::ReflectionTold(said.line) > 0 ? 1 : 0;
        guards += testsupport::IsGuardLine(said.line) ? 1 : 0;
      }
  }
  // Each check met lines of its kind: a sweep in which none came would prove nothing.
  EXPECT_GE(heals, 10);
  EXPECT_GE(reflections, 10);
  EXPECT_GE(guards, 10);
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
    const Fight dryad = Play("腐沼树妖", seed, 9, sturdy);
    const Fight beetle = Play("洞窟甲虫", seed, 9, sturdy);
    ExpectEveryFrameHolds(dryad);
    ExpectEveryFrameHolds(beetle);
    dryads += dryad.enemyDown ? 1 : 0;
    beetles += beetle.enemyDown ? 1 : 0;
  }
  EXPECT_GE(dryads, 9);
  EXPECT_GE(beetles, 9);
}

// 完美再生 ("生命低于10%时回复10%最大生命，每回合最多一次") heals a snake still standing, never one
// a blow brought to 0: 绿洲巨蟒 holding it falls to a player of 3000 health and attack 52.
TEST_F(BattleSweepTest, TheOasisPythonsRegenerationDoesNotUndoTheKillingBlow) {
  const game::TalentRef regeneration = game::TalentDataManager::GetTalentById(40241);
  ASSERT_TRUE(regeneration && regeneration->TalentName == "完美再生");
  int fell = 0;
  for (uint64_t seed = 600; seed < 610; ++seed) {
    const Fight fight = Play(
        "绿洲巨蟒", seed, 9,
        [](game::playerattributes& p) {
          p.playermaxhp = p.playerhp = 3000;
          p.playeratk = 52;
        },
        [&](game::EnemyData& snake) { snake.EnemyTalents = {regeneration}; });
    ExpectEveryFrameHolds(fight);
    fell += fight.enemyDown ? 1 : 0;
  }
  EXPECT_GE(fell, 9);
}

}  // namespace
