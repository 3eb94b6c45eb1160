/*
 * Checks the message log that the game shows to the player: how many lines it keeps, how long one
 * line may be, and how it follows the scene's text label. Messages go in through ShowInformation
 * or, for a saved log, RestoreMessages, and both paths are held to the same two limits. The text
 * lives in the log object and not in the label, so it outlasts scenes that have no label.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Ui.h"
#include "support/StateFixture.h"

namespace {

using game::Information;

class InformationTest : public testing_state::StateTest {};

// Joins the numbers from..to, both included, with line feeds between them and none at the end,
// which is the form GetAllMessages returns.
std::string Lines(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) {
    if (i != from) out += '\n';
    out += std::to_string(i);
  }
  return out;
}

TEST_F(InformationTest, KeepsTheLast250Lines) {
  Information* log = Information::Instance();
  EXPECT_EQ(log->ShowInformation("a"), "a");
  log->ClearMessages();
  for (int i = 1; i <= 300; ++i) log->ShowInformation(std::to_string(i));
  EXPECT_EQ(log->GetAllMessages(), Lines(51, 300));
  log->ShowInformation("x\ny");  // a message with a line feed counts twice
  // The two new lines push out 51 and 52: 248 numbers from 53 to 300 plus x and y make 250 again.
  EXPECT_EQ(log->GetAllMessages(), Lines(53, 300) + "\nx\ny");
  log->RestoreMessages(Lines(1, 300));
  EXPECT_EQ(log->GetAllMessages(), Lines(51, 300));
  // Three line feeds separate four empty lines, and the last two of those are joined by a single
  // line feed.
  EXPECT_EQ(Information::TrimToLastLines("\n\n\n", 2), "\n");
  EXPECT_EQ(Information::TrimToLastLines("", 2), "");
}

// How many UTF-8 characters the longest line of a text has.
size_t LongestLine(const std::string& text) {
  size_t longest = 0, characters = 0;
  for (unsigned char byte : text) {
    if (byte == '\n') {
      characters = 0;
      continue;
    }
    // Continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of 字 count as
    // one character. The maximum is updated at each character, so a last line without a line feed
    // counts too.
    if ((byte & 0xC0) != 0x80) longest = std::max(longest, ++characters);
  }
  return longest;
}

TEST_F(InformationTest, ALineIsCutAtAThousandCharactersAndEndsInAnEllipsis) {
  Information* log = Information::Instance();
  const std::string exact(Information::MAX_LINE_CHARACTERS, 'a');
  const std::string chinese = [] {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "字";
    return text;
  }();
  log->ShowInformation(exact);
  EXPECT_EQ(log->GetAllMessages(), exact);  // a line of exactly the limit is kept whole
  log->ShowInformation("短\n" + chinese + "\n后");
  const std::string cut = [] {
    std::string text;
    // One character fewer than the limit, because the ellipsis takes the last place and the cut
    // line has exactly the limit.
    for (size_t i = 0; i + 1 < Information::MAX_LINE_CHARACTERS; ++i) text += "字";
    return text + "…";
  }();
  EXPECT_EQ(log->GetAllMessages(), exact + "\n短\n" + cut + "\n后");

  // A saved log with a line of millions of characters comes back bounded.
  log->RestoreMessages("前\n" + std::string(3u << 20, 'x') + "\n" + chinese);
  EXPECT_EQ(LongestLine(log->GetAllMessages()), Information::MAX_LINE_CHARACTERS);
  const std::string head = "前\n" + std::string(999, 'x') + "…\n";
  EXPECT_EQ(log->GetAllMessages().substr(0, head.size()), head);
  EXPECT_EQ(log->GetAllMessages().substr(log->GetAllMessages().rfind('\n') + 1), cut);
}

TEST_F(InformationTest, ShowsInTheSceneLabelAndKeepsMessagesWhileUnbound) {
  engine::SceneManager::Register("WithLog", [] {
    engine::ui::Label(nullptr, "ExploreInformation", {0, 0, 10, 10}, "");
  });
  engine::SceneManager::Register("WithoutLog", [] {});
  engine::SceneManager::LoadScene("WithLog");
  Information* log = Information::Instance();  // created mid-scene: bound from the next load
  log->ShowInformation("早");
  EXPECT_EQ(TextOf("ExploreInformation"), "");
  engine::SceneManager::LoadScene("WithLog");
  EXPECT_EQ(TextOf("ExploreInformation"), "早");
  log->ShowInformation("午");
  EXPECT_EQ(TextOf("ExploreInformation"), "早\n午");
  // With no label in this scene the reference is empty, yet 晚 is still stored and appears after
  // the next load.
  engine::SceneManager::LoadScene("WithoutLog");
  EXPECT_FALSE(log->InformationText);
  log->ShowInformation("晚");
  engine::SceneManager::LoadScene("WithLog");
  EXPECT_EQ(TextOf("ExploreInformation"), "早\n午\n晚");
  log->ClearMessages();
  EXPECT_EQ(TextOf("ExploreInformation"), "");
  EXPECT_EQ(log->ShowInformation("新"), "新");
}

}  // namespace
