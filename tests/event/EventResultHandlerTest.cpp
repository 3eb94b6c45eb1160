/*
 * Checks how the text of an event's outcome becomes item gains, a message for the player and the
 * name of an enemy. The text functions are static and are tested first, with tables of input and
 * expected result and no item data. ProcessEventResult is then run against the item storage of the
 * expedition fixture, where a gain counts only once the backpack has taken it. Brackets serve two
 * purposes here: they mark items to grant, and the first one can also name the enemy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "home/ExpeditionFixture.h"

namespace {

using game::EventResultHandler;
using testing_expedition::ExpeditionTest;

// Holds the two fields of a gain that the tables compare. The defaulted == is what lets EXPECT_EQ
// compare whole vectors.
struct Gain {
  std::string name;
  int quantity;
  bool operator==(const Gain&) const = default;
};

// Starts from a new result for each text, so no gain carries over between rows, and keeps the
// order of the gains.
std::vector<Gain> Parse(const std::string& text) {
  EventResultHandler::EventResult result;
  EventResultHandler::ParseItemGains(text, result);
  std::vector<Gain> out;
  for (const auto& gain : result.itemsGained) out.push_back({gain.itemName, gain.quantity});
  return out;
}

TEST(EventResultGrammarTest, ItemGainsTable) {
  struct Case {
    const char* text;
    std::vector<Gain> gains;
  };
  // These are gains as parsed, before any item is looked up, so names that belong to no item
  // appear too. The last × splits name and number: a×b×3 is three of a×b. If the name or the ASCII
  // digits are missing, the whole content is the name and the count is 1. A zero count is kept.
  const Case cases[] = {
      {"你获得了[野莓×2]", {{"野莓", 2}}},  // the plain pass leaves the quantity form alone
      {"你获得了[野莓]", {{"野莓", 1}}},
      {"你获得了[野莓]×2", {}},                 // a quantity after the bracket grants nothing
      {"[野莓]x2 与 [蘑菇]X2", {{"蘑菇", 1}}},  // only a lower-case x after the bracket blocks
      {"[野莓X3]", {{"野莓", 3}}},
      {"[野莓×2]，又见[野莓]", {{"野莓", 2}}},  // same name granted once
      {"[无]、[null]、[ 无 ]、[]", {}},
      {"[  蘑菇  ]", {{"蘑菇", 1}}},
      {"[\xE3\x80\x80蘑菇\xE3\x80\x80]", {{"蘑菇", 1}}},  // full-width spaces trim too
      {"[[野莓] [草药", {{"野莓", 1}}},                   // unclosed brackets are ignored
      {"]野莓[", {}},
      {"[×2]", {{"×2", 1}}},  // a quantity needs a name
      {"[野莓×]", {{"野莓×", 1}}},
      {"[野莓×２]", {{"野莓×２", 1}}},  // full-width digits are no quantity
      {"[野莓×0]", {{"野莓", 0}}},
      {"[野莓×99999999999]", {}},  // too large for an int: skipped
      {"[野莓×2147483647]", {{"野莓", 2147483647}}},
      {"[野莓×2147483648]", {}},
      {"[a×b×3]", {{"a×b", 3}}},
      {"没有任何物品", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.gains) << c.text;
}

TEST(EventResultGrammarTest, OversizedQuantityIsSkippedWithAWarning) {
  engine::LogCapture capture;
  // 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits. No gain at all shows that the
  // number is checked and not wrapped.
  EXPECT_EQ(Parse("[野莓×4294967297]"), (std::vector<Gain>{}));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "野莓×4294967297"));
}

TEST(EventResultGrammarTest, ShownTextWritesCountsAsOtherLinesDo) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // A valid quantity form loses its brackets and the spaces around the name, and × or X becomes "
  // x". A plain [name] keeps its brackets, and so does a count too large for an int.
  const Case cases[] = {
      {"你采下了一些[蘑菇×2]。", "你采下了一些蘑菇 x2。"},
      {"一块[燧石]和几块[石块X2]", "一块[燧石]和几块石块 x2"},
      {"[ 骨头 ×12]与[骨头×3]", "骨头 x12与骨头 x3"},
      {"[×2]、[野莓×]、[野莓×99999999999]", "[×2]、[野莓×]、[野莓×99999999999]"},  // no quantity form
      {"[野莓]×2", "[野莓]×2"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EventResultHandler::ShownText(c.text), c.shown) << c.text;
}

TEST(EventResultGrammarTest, EnemyNameTable) {
  struct Case {
    const char* text;
    const char* name;  // null: none
  };
  // The first bracket wins. Without one, the name is what stands between the last comma, Chinese
  // or ASCII, and 扑来, and it needs at least one character. So in 扑来扑来 the first pair is the name
  // and the second the trigger.
  const Case cases[] = {
      {"你刚伸出手，灌木丛猛地一分，灰背狼扑来！", "灰背狼"},
      {"灰背狼扑来", "灰背狼"},
      {"突然,雪狐扑来", "雪狐"},
      {"扑来", nullptr},  // nothing before the words
      {"，扑来", nullptr},
      {"一只狼，扑来", nullptr},  // the comma stands right before the words
      {"扑来扑来", "扑来"},
      {"你拾起[野莓]，进入战斗！", "野莓"},  // the first bracket counts, item or not
      {"[ 灰背狼 ]扑来", " 灰背狼 "},        // untrimmed
      {"进入战斗", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto name = EventResultHandler::ExtractEnemyName(c.text);
    // value_or turns a missing name into a readable failure. In the other branch *name is read
    // only when the check fails, which means there is a name.
    if (c.name)
      EXPECT_EQ(name.value_or("<none>"), c.name) << c.text;
    else
      EXPECT_FALSE(name) << c.text << " gave " << *name;
  }
}

class EventResultHandlerTest : public ExpeditionTest {};

TEST_F(EventResultHandlerTest, GrantsBracketedItemsAndAsksForAFight) {
  game::ItemStorage* store = game::ItemStorage::Instance();
  auto* handler = EventResultHandler::Instance();
  // The fixture has no item called 不存在, so that bracket stays in the message and yields no gain:
  // three brackets, two gains.
  auto result = handler->ProcessEventResult("你摘到[野莓×2]和[蘑菇]，[不存在]也没找到。", store);
  EXPECT_EQ(result.message, "你摘到野莓 x2和[蘑菇]，[不存在]也没找到。");
  EXPECT_EQ(store->GetItemCount(1), 2);
  EXPECT_EQ(store->GetItemCount(2), 1);
  ASSERT_EQ(result.itemsGained.size(), 2u);  // only what reached the backpack
  EXPECT_FALSE(result.shouldEnterBattle);

  // The bracket comes before the wolf, so 草药 is both granted as an item and named as the enemy.
  auto fight = handler->ProcessEventResult("你拿起[草药]，灰背狼扑来！", store);
  EXPECT_TRUE(fight.shouldEnterBattle);
  EXPECT_EQ(fight.enemyToFight, "草药");
  EXPECT_EQ(store->GetItemCount(3), 1);

  auto empty = handler->ProcessEventResult("", store);
  EXPECT_EQ(empty.message, "");
  EXPECT_TRUE(empty.itemsGained.empty());
}

TEST_F(EventResultHandlerTest, AQuantityFormGrantsItsItemAndLogsNoMissingName) {
  engine::LogCapture capture;
  game::ItemStorage* store = game::ItemStorage::Instance();
  auto result = EventResultHandler::Instance()->ProcessEventResult("你采下了一些[蘑菇×2]。", store);
  EXPECT_EQ(store->GetItemCount(2), 2);
  ASSERT_EQ(result.itemsGained.size(), 1u);
  // Looking up the whole bracket content "蘑菇×2" as an item name would log this error.
  EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "未找到物品名称对应的ID"));
}

TEST_F(EventResultHandlerTest, FullBackpackIsNotReportedAsGained) {
  game::ItemStorage* store = game::ItemStorage::Instance();
  // 98 of item 3 leave one free place. The two berries are refused whole, and the mushroom after
  // them still gets in.
  store->AddItem(store->GetItemDataById(3), 98);
  auto result = EventResultHandler::Instance()->ProcessEventResult("你获得了[野莓×2]和[蘑菇]。", store);
  EXPECT_EQ(store->GetItemCount(1), 0) << "all or nothing: two do not fit in one free place";
  EXPECT_EQ(store->GetItemCount(2), 1);
  ASSERT_EQ(result.itemsGained.size(), 1u);
  EXPECT_EQ(result.itemsGained[0].itemName, "蘑菇");
  // The refused item stays in the sentence, and a line added below tells the player why it was not
  // received.
  EXPECT_EQ(result.message, "你获得了野莓 x2和[蘑菇]。\n野莓 (背包已满，无法获取)");
}

TEST_F(EventResultHandlerTest, MissingStoreAndNameCache) {
  engine::LogCapture capture;
  // Without a storage the call still returns a result: nothing is gained and the cause goes to the
  // log.
  auto result = EventResultHandler::Instance()->ProcessEventResult("[野莓]", nullptr);
  EXPECT_TRUE(result.itemsGained.empty());
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ItemStorage未找到！"));
  const auto* berry = EventResultHandler::Instance()->GetItemDataByName("野莓");
  ASSERT_NE(berry, nullptr);
  EXPECT_EQ(berry->ID, 1) << "the first row of a name wins";
  // An unknown name gives a null pointer, so callers must check before reading the row.
  EXPECT_EQ(EventResultHandler::Instance()->GetItemDataByName("不存在"), nullptr);
}

}  // namespace
