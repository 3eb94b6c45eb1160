/*
 * Checks how TalentSystem registers talent handlers and hands battle events to them, mostly with
 * handlers that just record what they were given. A test registers handlers under talent names,
 * gives those names to a player or an enemy, raises a dispatcher and compares the recorded calls
 * with the expected order, target and payload. Three routes are covered: ordinary event handlers,
 * before-damage handlers that may change a hit, and the follow-up steps that dispatchers run
 * around the walk of the talent list. The registry and the talent state are static, so the fixture
 * resets both before and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "game/battle/EnemyData.h"
#include "game/player/playerattributes.h"
#include "game/talent/TalentSystem.h"

namespace {

using game::BattleManager;
using game::Combatant;
using game::EnemyData;
using game::playerattributes;
using game::TalentEvent;
using game::TalentSystem;

// What one handler call saw.
struct Call {
  std::string handler;
  Combatant owner;
  Combatant target;
  BattleManager* battle = nullptr;
  std::string form;  // "null", "boxed", the text of a text event or the tag of a tagged one
  // 0 for the null event and for text events, which carry no number.
  int amount = 0;
};

// Null and boxed events are settled first, and Tag() names the rest. A text event and a tagged
// event with the same word therefore give the same form; the amount and the tests of TalentEvent
// itself tell them apart.
std::string FormOf(const TalentEvent& event) {
  if (event.IsNull()) return "null";
  if (event.IsBoxed()) return "boxed";
  return std::string(event.Tag());
}

// Appends without looking for the name, so giving a talent twice makes two entries. Several tests
// below rely on that.
void Give(playerattributes& player, const std::string& name) {
  player.playerTalents.push_back(std::make_shared<game::TalentData>(game::TalentData{0, "", name, "", ""}));
}
void Give(EnemyData& enemy, const std::string& name) {
  enemy.EnemyTalents.push_back(std::make_shared<game::TalentData>(game::TalentData{0, "", name, "", ""}));
}

class TalentDispatchTest : public ::testing::Test {
 protected:
  // Clears whatever an earlier test left in the static registry and state, so that first-wins
  // registration starts from nothing.
  void SetUp() override {
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }
  // Recording handlers keep a pointer to this fixture. Dropping them here prevents a later
  // dispatch from calling into a destroyed test object.
  void TearDown() override {
    TalentSystem::ResetRegistry();
    TalentSystem::ResetAll();
  }

  // A handler that records its calls under `label`.
  game::TalentEffectHandler Recorder(const std::string& label) {
    // The label is copied into the handler, while the calls go to the fixture's own vector through
    // this.
    return [this, label](Combatant owner, Combatant target, BattleManager* battle, const TalentEvent& event) {
      calls.push_back({label, owner, target, battle, FormOf(event), event.Amount()});
    };
  }
  // Registers a recording handler under the talent's own name.
  void Record(const std::string& name, game::TalentHooks hooks = {}) {
    // With the default hooks the talent declares no special moment: it hears the ordinary list
    // events, but neither the battle end nor the hit before damage.
    TalentSystem::RegisterTalent(name, Recorder(name), hooks);
  }

  // Reduces the recorded calls to their labels in the order they came, which is what most order
  // checks compare.
  std::vector<std::string> Handlers() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.handler);
    return names;
  }

  std::vector<Call> calls;
  playerattributes player;
  EnemyData enemy;
  // Stands in for the running controller: dispatchers only pass it on or use it as a key.
  alignas(std::max_align_t) unsigned char battleStorage[16] = {};
  // No BattleManager is ever constructed in this storage. A handler that runs with this pointer
  // may compare it or pass it on but must not read through it.
  BattleManager* battle = reinterpret_cast<BattleManager*>(battleStorage);
};

TEST_F(TalentDispatchTest, FirstRegistrationOfANameWins) {
  TalentSystem::RegisterTalent("毒牙", Recorder("first"));
  TalentSystem::RegisterTalent("毒牙", Recorder("second"));
  Give(player, "毒牙");
  // Both registrations used the same name, and the one call that arrives bears the first label.
  TalentSystem::TriggerTalent(&player, &enemy, battle, "毒牙");
  EXPECT_EQ(Handlers(), std::vector<std::string>{"first"});
  // Whatever its kind: a later before-damage registration leaves the name's moments as the first
  // declared them, so the handler kept is asked when it asked to be.
  TalentSystem::RegisterBeforeDamageTalent(
      "毒牙", game::BeforeDamageHooks::Chained(game::TalentHooks::kChainBlock, /*perHit=*/true),
      [](Combatant, Combatant, BattleManager*, const game::IncomingHit& hit) { hit.SetDamage(0); });
  EXPECT_EQ(TalentSystem::HooksOf("毒牙").beforeDamage, game::TalentHooks::BeforeDamage::None);
  EXPECT_FALSE(TalentSystem::IsPerHitTalent("毒牙"));
  calls.clear();
  // The refused handler would have set the damage to 0. Getting 9 back shows that neither it nor
  // the recorder was asked.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 9), 9);
  EXPECT_TRUE(calls.empty());
}

// Two families as the game's list would hold them: plain registration functions.
std::vector<std::string> familyCalls;
// The families are plain functions without captures, so their handlers report to a variable at
// namespace scope and not to the fixture.
game::TalentEffectHandler MarkFamily(std::string label) {
  return [label](Combatant, Combatant, BattleManager*, const TalentEvent&) { familyCalls.push_back(label); };
}
void EarlierFamily() { TalentSystem::RegisterTalent("敏捷", MarkFamily("earlier")); }
// Claims 敏捷 a second time and adds 分裂 of its own. A lost name must not stop the rest of the family
// from registering.
void LaterFamily() {
  TalentSystem::RegisterTalent("敏捷", MarkFamily("later"));
  TalentSystem::RegisterTalent("分裂", MarkFamily("later"));
}

TEST_F(TalentDispatchTest, FamiliesRegisterInListOrderAndTheEarlierFamilyKeepsASharedName) {
  // This vector is not part of the fixture, so nothing else empties it between runs.
  familyCalls.clear();
  const game::TalentFamily families[] = {&EarlierFamily, &LaterFamily};
  TalentSystem::RegisterFamilies(families);
  Give(player, "敏捷");
  Give(player, "分裂");
  // 敏捷 is answered by the family listed first and 分裂 by the second, which gives one mark from
  // each.
  TalentSystem::TriggerTurnStartTalents(&player, battle);
  EXPECT_EQ(familyCalls, (std::vector<std::string>{"earlier", "later"}));
}

TEST_F(TalentDispatchTest, EnsureRegisteredFillsOnceAndLogs) {
  // Capturing must begin before the first fill, since the line being counted is logged there.
  engine::LogCapture log;
  TalentSystem::EnsureRegistered();
  TalentSystem::Initialize();
  TalentSystem::EnsureRegistered();
  size_t lines = 0;
  // The comparison adds 1 for a matching line and 0 otherwise. Three requests to fill, under two
  // function names, must add up to one line.
  for (const auto& entry : log.entries()) lines += entry.message == "[天赋系统] 已注册所有天赋效果";
  EXPECT_EQ(lines, 1u);
  // A hand registration made after the fill still counts (first wins only by name).
  Record("测试");
  Give(player, "测试");
  TalentSystem::TriggerTalent(&player, nullptr, battle, "测试");
  EXPECT_EQ(calls.size(), 1u);
}

// A direct call goes through when there is an owner, the owner holds the name and the name has a
// handler. The first three calls each lack one of these and are dropped without an error.
TEST_F(TalentDispatchTest, DirectCallNeedsAnOwnerHoldingARegisteredTalent) {
  Record("甲");
  Give(player, "甲");
  Give(enemy, "乙");  // held but without a handler
  TalentSystem::TriggerTalent(nullptr, &enemy, battle, "甲");
  TalentSystem::TriggerTalent(&enemy, &player, battle, "甲");  // not held
  TalentSystem::TriggerTalent(&enemy, &player, battle, "乙");
  EXPECT_TRUE(calls.empty());

  TalentSystem::TriggerTalent(&player, &enemy, battle, "甲", TalentEvent::Boxed(17));
  // Leaving the event out sends the null event, and a null target reaches the handler as an empty
  // Combatant.
  TalentSystem::TriggerTalent(&player, nullptr, battle, "甲");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].owner, Combatant(&player));
  EXPECT_EQ(calls[0].target, Combatant(&enemy));
  EXPECT_EQ(calls[0].battle, battle);
  EXPECT_EQ(calls[0].form, "boxed");
  EXPECT_EQ(calls[0].amount, 17);
  EXPECT_EQ(calls[1].form, "null");
  EXPECT_TRUE(calls[1].target.IsEmpty());
}

// Handlers are looked up when the event is raised, not when the talent is given. The first battle
// start finds none and is not made up for later, so one call remains.
TEST_F(TalentDispatchTest, EventsBeforeRegistrationHaveNoEffect) {
  Give(player, "甲");
  TalentSystem::TriggerBattleStartTalents(&player, battle);
  Record("甲");
  TalentSystem::TriggerBattleStartTalents(&player, battle);
  EXPECT_EQ(calls.size(), 1u);
}

// Each list event reaches every entry of the owner's list in order, a name standing twice
// twice, with its own payload form and target.
struct ListEventCase {
  const char* name;
  // Raises one event with the given player, enemy and battle, so a single loop can check all
  // dispatchers against the same talent list.
  std::function<void(playerattributes&, EnemyData&, BattleManager*)> raise;
  std::string form;
  int amount;
  bool targetIsEnemy;
};

TEST_F(TalentDispatchTest, ListEventsReachEveryEntryInOrderWithTheirPayload) {
  const std::vector<ListEventCase> cases = {
      {"battle start", [](auto& p, auto&, auto* b) { TalentSystem::TriggerBattleStartTalents(&p, b); }, "BattleStart",
       0, false},
      {"turn start", [](auto& p, auto&, auto* b) { TalentSystem::TriggerTurnStartTalents(&p, b); }, "TurnStart", 0,
       false},
      {"damage dealt", [](auto& p, auto& e, auto* b) { TalentSystem::TriggerOnDamageDealt(&p, &e, b, 23); },
       "DamageDealt", 23, true},
      {"damage taken", [](auto& p, auto& e, auto* b) { TalentSystem::TriggerOnTakeDamage(&p, &e, b, 9); },
       "DamageTaken", 9, true},
      {"heal", [](auto& p, auto&, auto* b) { TalentSystem::TriggerOnHeal(&p, 0, b); }, "Heal", 0, false},
  };
  Record("甲");
  Record("乙");
  Give(player, "甲");
  Give(player, "乙");
  // A held name without a handler is passed over, and the walk goes on to the entry behind it.
  Give(player, "未注册");
  Give(player, "甲");
  for (const ListEventCase& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    c.raise(player, enemy, battle);
    // 甲 stands in the list twice and is called twice, at its own places around 乙.
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"甲", "乙", "甲"}));
    for (const Call& call : calls) {
      EXPECT_EQ(call.owner, Combatant(&player));
      EXPECT_EQ(call.target, c.targetIsEnemy ? Combatant(&enemy) : Combatant());
      EXPECT_EQ(call.battle, battle);
      EXPECT_EQ(call.form, c.form);
      // The heal case has an amount of 0 and is still dispatched: a heal that restored nothing
      // counts as an event.
      EXPECT_EQ(call.amount, c.amount);
    }
  }
}

TEST_F(TalentDispatchTest, EnemySideEventsAndPlayerOnlyDispatchers) {
  Record("甲");
  Record("搜刮");
  Record("吞噬", game::TalentHooks::AtBattleEnd());
  Give(enemy, "甲");
  Give(enemy, "搜刮");
  Give(enemy, "吞噬");
  TalentSystem::TriggerOnTakeDamage(&enemy, &player, battle, 5);
  TalentSystem::TriggerOnDamageDealt(&enemy, &player, battle, 6);
  // Three held talents and two events give six calls. Index 3 is therefore the first call of the
  // second walk. Declaring the battle end does not keep 吞噬 from hearing ordinary events.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].owner, Combatant(&enemy));
  EXPECT_EQ(calls[0].target, Combatant(&player));
  EXPECT_EQ(calls[3].form, "DamageDealt");

  calls.clear();
  TalentSystem::TriggerOnHeal(&enemy, 10, battle);
  TalentSystem::TriggerBattleEndTalents(&enemy, battle, &enemy);
  EXPECT_TRUE(calls.empty()) << "heal and battle end are for the player only";

  Give(player, "甲");
  Give(player, "吞噬");
  Give(player, "搜刮");
  // The defeated enemy passed as the third argument becomes the handlers' target, and the payload
  // is the null event.
  TalentSystem::TriggerBattleEndTalents(&player, battle, &enemy);
  EXPECT_EQ(Handlers(), (std::vector<std::string>{"吞噬"})) << "only a talent declaring the battle end";
  for (const Call& call : calls) {
    EXPECT_EQ(call.target, Combatant(&enemy));
    EXPECT_EQ(call.form, "null");
  }
}

// A null owner must be harmless in each of these dispatchers: the damage comes back unchanged, the
// low-health question is answered with false, and no first-round mark is set for the battle.
TEST_F(TalentDispatchTest, NobodyReceivesNothingAndGetsNoFirstRoundMark) {
  Record("甲");
  TalentSystem::TriggerBattleStartTalents(nullptr, battle);
  EXPECT_FALSE(TalentSystem::IsFirstRound(battle));
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(nullptr, &enemy, battle, 40), 40);
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(nullptr, battle, 1, 100));
  TalentSystem::TriggerOnDamageDealt(nullptr, &enemy, battle, 3);
  EXPECT_FALSE(TalentSystem::HasTalent(nullptr, "甲"));
  EXPECT_TRUE(calls.empty());

  TalentSystem::TriggerBattleStartTalents(&player, battle);
  EXPECT_TRUE(TalentSystem::IsFirstRound(battle)) << "a talentless owner still marks the first round";
}

// A hit passes through two stages. Talents declared AsItCame are all shown the original damage,
// and the last one to set a value decides. The chain then takes that result and passes it along in
// the order of the chain values, each link seeing what the previous one left.
TEST_F(TalentDispatchTest, BeforeDamageAsksTheDeclaredTalentsAsItCameThenTheChainByOrder) {
  using game::BeforeDamageHooks;
  using game::TalentHooks;
  std::vector<std::string> asked;
  // Records the damage it was offered; sets `value` when it is not negative, or takes `cut` off.
  auto setTo = [&](std::string name, int value, int cut = 0) {
    // A negative value with no cut only notes the damage it was shown, which makes a talent that
    // looks at the hit and leaves it alone.
    return [&asked, name, value, cut](Combatant, Combatant, BattleManager*, const game::IncomingHit& hit) {
      asked.push_back(name + " " + std::to_string(hit.Amount()));
      if (value >= 0) hit.SetDamage(value);
      if (cut > 0) hit.SetDamage(hit.Amount() - cut);
    };
  };
  auto asItCame = [&](const char* name, int value, bool perHit = false) {
    TalentSystem::RegisterBeforeDamageTalent(name, BeforeDamageHooks::AsItCame(perHit), setTo(name, value));
  };
  asItCame("甲", 0);
  asItCame("乙", 70);
  asItCame("丙", -1);  // sets nothing
  asItCame("丁", 55);
  asItCame("戊", 30, /*perHit=*/true);
  Record("其他");
  // Registered out of their order: the order value decides.
  auto chained = [&](const char* name, int order, int value, int cut, bool perHit = false) {
    TalentSystem::RegisterBeforeDamageTalent(name, BeforeDamageHooks::Chained(order, perHit), setTo(name, value, cut));
  };
  // Four links in deliberately mixed order. 减二 and 减三 differ by one in their order value, so 减二
  // comes first although the player receives it last.
  chained("封顶", TalentHooks::kChainCap, -1, 0);
  chained("减二", TalentHooks::kChainReduction, -1, 2, /*perHit=*/true);
  chained("减三", TalentHooks::kChainReduction + 1, -1, 3);
  chained("全挡", TalentHooks::kChainBlock, 0, 0);

  Give(player, "其他");
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 80), 80) << "a talent declaring nothing";
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(calls.empty()) << "a talent of the other kind hears nothing of the hit";

  Give(player, "丁");
  Give(player, "乙");
  Give(player, "丙");
  // 丁 sets 55 and 乙, later in the list, sets 70. 丙 sets nothing, so 70 stands.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 80), 70)
      << "the later of two setters in the list wins; one that sets nothing changes nothing";
  EXPECT_EQ(asked, (std::vector<std::string>{"丁 80", "乙 80", "丙 80"})) << "each sees the damage as it came in";

  asked.clear();
  Give(player, "全挡");
  Give(player, "封顶");
  Give(player, "减三");
  Give(player, "减二");
  // The chain starts from the 70 settled before it: 减二 leaves 68, 减三 leaves 65, 封顶 changes
  // nothing, and 全挡 sets 0.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 80), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"丁 80", "乙 80", "丙 80", "减二 70", "减三 68", "封顶 65", "全挡 65"}))
      << "the chain by its order, each with what the one before left";

  asked.clear();
  // With tick set, 减二 is not asked, so 减三 starts from 70 and leaves 67 for the two behind it.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 80, /*tick=*/true), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"丁 80", "乙 80", "丙 80", "减三 70", "封顶 67", "全挡 67"}))
      << "a per-hit talent sits out a tick";

  asked.clear();
  Give(enemy, "戊");
  Give(enemy, "甲");
  // The enemy's 戊 is also declared per hit and stays out of the tick, so 甲 is asked alone and sets
  // 0.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&enemy, &player, battle, 12, /*tick=*/true), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"甲 12"}));
}

// A handler of the hit does not pass for a handler of the events: a before-damage talent
// registered as an ordinary one does not build.
static_assert(!std::is_constructible_v<game::TalentEffectHandler,
                                       void (*)(Combatant, Combatant, BattleManager*, const game::IncomingHit&)>);
// The same separation in the other direction: a function taking a TalentEvent cannot become a
// before-damage handler.
static_assert(!std::is_constructible_v<game::BeforeDamageHandler,
                                       void (*)(Combatant, Combatant, BattleManager*, const TalentEvent&)>);

TEST_F(TalentDispatchTest, ABeforeDamageMomentWithoutAHandlerOfTheHitIsRefused) {
  engine::LogCapture log;
  // Fills the hooks by hand, the one way here to pair a before-damage moment with an ordinary
  // handler. The mismatch shows up at registration and not at compile time.
  game::TalentHooks asItCame;
  asItCame.beforeDamage = game::TalentHooks::BeforeDamage::AsItCame;
  TalentSystem::RegisterTalent("错位", Recorder("错位"), asItCame);
  EXPECT_FALSE(TalentSystem::HasHandler("错位")) << "left without a handler, so the start-up check names it";
  EXPECT_TRUE(log.Contains("[天赋系统] 天赋「错位」声明了伤害前时机却没有伤害前处理函数，未注册"));

  // Its other events alone: a before-damage talent with nothing else to do still has a handler.
  TalentSystem::RegisterBeforeDamageTalent(
      "只挡", game::BeforeDamageHooks::AsItCame(),
      [](Combatant, Combatant, BattleManager*, const game::IncomingHit& hit) { hit.SetDamage(1); });
  EXPECT_TRUE(TalentSystem::HasHandler("只挡"));
  Give(player, "只挡");
  // The talent has no handler for battle start. Raising that event must pass over it quietly and
  // leave its before-damage handler working.
  TalentSystem::TriggerBattleStartTalents(&player, battle);
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 40), 1);
}

// The chain asks nothing more of a hit once one of it left nothing: a block after a reduction
// that took the whole hit is not spent on it. Talents of one order are asked as they registered,
// whatever the order of the list that holds them.
TEST_F(TalentDispatchTest, TheChainEndsAtNothingLeftAndOneOrderGoesByRegistration) {
  using game::BeforeDamageHooks;
  using game::TalentHooks;
  std::vector<std::string> asked;
  // Stops at 0, so a cut larger than the hit leaves nothing and never a negative amount.
  auto cut = [&asked](std::string name, int by) {
    return [&asked, name, by](Combatant, Combatant, BattleManager*, const game::IncomingHit& hit) {
      asked.push_back(name + " " + std::to_string(hit.Amount()));
      hit.SetDamage(std::max(0, hit.Amount() - by));
    };
  };
  TalentSystem::RegisterBeforeDamageTalent("先减", BeforeDamageHooks::Chained(TalentHooks::kChainReduction),
                                           cut("先减", 5));
  TalentSystem::RegisterBeforeDamageTalent("后减", BeforeDamageHooks::Chained(TalentHooks::kChainReduction),
                                           cut("后减", 20));
  TalentSystem::RegisterBeforeDamageTalent("全挡", BeforeDamageHooks::Chained(TalentHooks::kChainBlock),
                                           cut("全挡", 1000));
  // Given in the reverse of the registration order, so the result shows which of the two decides
  // between equal order values.
  Give(player, "全挡");
  Give(player, "后减");
  Give(player, "先减");
  // 30 less 5 is 25, less 20 is 5, and the block takes the remaining 5.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 30), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"先减 30", "后减 25", "全挡 5"}));

  asked.clear();
  // 20 less 5 is 15, which the cut of 20 brings to 0. The chain stops there and 全挡 is not asked.
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 20), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"先减 20", "后减 15"})) << "nothing was left for the block";

  asked.clear();
  // Works in the stage before the chain. Once it has brought the hit to 0, not even the first link
  // is asked.
  TalentSystem::RegisterBeforeDamageTalent("化零", BeforeDamageHooks::AsItCame(), cut("化零", 1000));
  Give(player, "化零");
  EXPECT_EQ(TalentSystem::TriggerBeforeTakeDamage(&player, &enemy, battle, 20), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"化零 20"})) << "a hit set to nothing as it came reaches no chain";
}

TEST_F(TalentDispatchTest, TheGameDeclaresItsBeforeDamageTalentsAndTheirChainOrder) {
  TalentSystem::EnsureRegistered();
  for (const char* name : {"狡诈", "鳞片护甲", "硬化树皮", "厚蛇皮", "坚韧体魄"})
    EXPECT_TRUE(TalentSystem::IsBeforeDamageTalent(name)) << name;
  // Reductions first, the cap of 幽脉 next, the full block last.
  const std::vector<std::string> chain = {"蛇发之舞", "厚实鳞片", "幽脉", "绝对防御"};
  for (size_t i = 0; i < chain.size(); ++i) {
    const game::TalentHooks hooks = TalentSystem::HooksOf(chain[i]);
    EXPECT_EQ(hooks.beforeDamage, game::TalentHooks::BeforeDamage::Chained) << chain[i];
    if (i > 0) {
      // Strictly less, because equal values would leave the order to registration. A changed chain
      // value that swaps two neighbours, or makes them equal, fails here with the later name.
      EXPECT_LT(TalentSystem::HooksOf(chain[i - 1]).chainOrder, hooks.chainOrder) << chain[i];
    }
  }
  // These three sit out periodic damage, while 厚实鳞片, checked next, still applies to it.
  for (const char* name : {"坚韧体魄", "蛇发之舞", "绝对防御"}) EXPECT_TRUE(TalentSystem::IsPerHitTalent(name)) << name;
  EXPECT_FALSE(TalentSystem::IsPerHitTalent("厚实鳞片"));
  EXPECT_TRUE(TalentSystem::HooksOf("吞噬").battleEnd);
}

TEST_F(TalentDispatchTest, FollowUpStepsRunAfterTheirWalkInOrder) {
  std::vector<std::string> order;
  auto note = [&](std::string what) {
    return [&order, what](Combatant, Combatant, BattleManager*, const TalentEvent&) { order.push_back(what); };
  };
  TalentSystem::RegisterTalent("枯荣转换", note("walk 枯荣转换"));
  TalentSystem::RegisterTalent("枯荣复生", note("walk 枯荣复生"));
  // A reference to the registry's own set of steps: what is assigned here is what the dispatchers
  // call, until ResetRegistry drops it.
  auto& steps = TalentSystem::FollowUps();
  steps.rotFulDamageTaken = [&](playerattributes*, int damage, BattleManager*) {
    order.push_back("count hit " + std::to_string(damage));
  };
  steps.rotFulHeal = [&](playerattributes*, int amount, BattleManager*) {
    order.push_back("count heal " + std::to_string(amount));
  };
  steps.rotRestorationUpdate = [&](playerattributes*, BattleManager*) { order.push_back("update"); };
  steps.damageDealtChain = [&](Combatant, Combatant, BattleManager*, int damage) {
    order.push_back("chain " + std::to_string(damage));
  };
  // 枯荣转换 is given twice on purpose, to show which steps run once per event and which run once per
  // copy.
  Give(player, "枯荣转换");
  Give(player, "枯荣复生");
  Give(player, "枯荣转换");

  // On a hit taken the whole list is walked first. The hit is then counted once, although the
  // talent is held twice, and the update comes last.
  TalentSystem::TriggerOnTakeDamage(&player, &enemy, battle, 8);
  EXPECT_EQ(order,
            (std::vector<std::string>{"walk 枯荣转换", "walk 枯荣复生", "walk 枯荣转换", "count hit 8", "update"}));
  order.clear();
  // Without an attacker the count step is skipped, but the walk and the update still run.
  TalentSystem::TriggerOnTakeDamage(&player, nullptr, battle, 8);
  EXPECT_EQ(order.back(), "update") << "only an enemy's hit is counted";
  EXPECT_EQ(std::count(order.begin(), order.end(), "count hit 8"), 0);

  order.clear();
  // A heal reverses the order: the counting comes first, twice for the two copies held, then the
  // update, and the list is walked last. An amount of 0 goes through as well.
  TalentSystem::TriggerOnHeal(&player, 0, battle);
  EXPECT_EQ(order, (std::vector<std::string>{"count heal 0", "count heal 0", "update", "walk 枯荣转换", "walk 枯荣复生",
                                             "walk 枯荣转换"}));

  order.clear();
  TalentSystem::TriggerOnDamageDealt(&player, &enemy, battle, 4);
  EXPECT_EQ(order.back(), "chain 4");
  // Three entries walked and one chain step. The chain runs once for the hit, after the walk.
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(TalentDispatchTest, LowHealthReportsTheChainsResult) {
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(&player, battle, 1, 100)) << "no chain yet";
  // The step's answer is what the dispatcher returns. For an enemy with a maximum of 100, 9 health
  // gives 90 < 100 and is low; 10 gives 100 < 100 and is not.
  TalentSystem::FollowUps().lowHpChain = [](Combatant owner, BattleManager*, int hp, int maxHp) {
    return owner.IsEnemy() && hp * 10 < maxHp;
  };
  EXPECT_TRUE(TalentSystem::TriggerOnLowHp(&enemy, battle, 9, 100));
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(&enemy, battle, 10, 100));
  TalentSystem::ResetRegistry();
  EXPECT_FALSE(TalentSystem::TriggerOnLowHp(&enemy, battle, 9, 100)) << "a registry reset forgets the steps";
}

TEST_F(TalentDispatchTest, SeveredRegenerationRunsForAnEnemyHoldingIt) {
  Record("截肢再生");
  // The handler exists, but the enemy does not hold the talent yet. Neither this call nor the one
  // with a null owner may reach it.
  TalentSystem::CheckSeveredRegeneration(&enemy, battle);
  TalentSystem::CheckSeveredRegeneration(nullptr, battle);
  EXPECT_TRUE(calls.empty());
  Give(enemy, "截肢再生");
  // Once the talent is held, the handler runs with the enemy as owner, no target and the null
  // event.
  TalentSystem::CheckSeveredRegeneration(&enemy, battle);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, Combatant(&enemy));
  EXPECT_TRUE(calls[0].target.IsEmpty());
  EXPECT_EQ(calls[0].form, "null");
}

// An event is recognised by its kind and its exact word together. The word Heal as plain text is
// not a heal event, and a tagged heal does not pass as text. The null event has an amount of 0.
TEST(TalentEventTest, FormsAreRecognisedOnlyAsThemselves) {
  TalentEvent battleStart = TalentEvent::Text("BattleStart");
  EXPECT_TRUE(battleStart.IsBattleStart());
  EXPECT_FALSE(battleStart.IsTurnStart());
  EXPECT_FALSE(TalentEvent::Text("battlestart").IsBattleStart()) << "compared exactly";
  TalentEvent heal = TalentEvent::Tagged(5, "Heal");
  EXPECT_TRUE(heal.IsHeal());
  EXPECT_FALSE(heal.IsText("Heal")) << "a tagged event is not a text event";
  EXPECT_FALSE(TalentEvent::Text("Heal").IsHeal());
  EXPECT_EQ(TalentEvent().Amount(), 0);
  EXPECT_TRUE(TalentEvent().IsNull());
}

}  // namespace
