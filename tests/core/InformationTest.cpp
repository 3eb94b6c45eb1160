#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "support/StateFixture.h"

namespace {

using game::Information;

class InformationTest : public testing_state::StateTest {};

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
  EXPECT_EQ(log->GetAllMessages(), Lines(53, 300) + "\nx\ny");
  log->RestoreMessages(Lines(1, 300));
  EXPECT_EQ(log->GetAllMessages(), Lines(51, 300));
  EXPECT_EQ(Information::TrimToLastLines("\n\n\n", 2), "\n");
  EXPECT_EQ(Information::TrimToLastLines("", 2), "");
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
