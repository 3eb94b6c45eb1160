#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/TextWrap.h"

namespace {

// Every character is one unit wide except spaces (half a unit), so widths are easy to read.
float Advance(char32_t c) { return c == U' ' ? 0.5f : 1.0f; }

std::vector<std::string> Wrap(const std::string& text, float width, bool wrap = true) {
  std::vector<std::string> out;
  for (const app::TextLine& line : app::WrapText(text, width, wrap, Advance))
    out.push_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

using Lines = std::vector<std::string>;

TEST(TextWrap, BreaksChineseBetweenAnyCharacters) {
  EXPECT_EQ(Wrap("你获得了一把铁剑", 3), (Lines{"你获得", "了一把", "铁剑"}));
  EXPECT_EQ(Wrap("短", 3), (Lines{"短"}));
  EXPECT_TRUE(Wrap("", 3).empty());
}

TEST(TextWrap, KeepsPunctuationWithItsCharacter) {
  // A comma never starts a line: the character before it goes down with it.
  EXPECT_EQ(Wrap("你好，世界", 2), (Lines{"你", "好，", "世界"}));
  // An opening bracket never ends a line, a closing one never starts one.
  EXPECT_EQ(Wrap("获得《铁剑》", 3), (Lines{"获得", "《铁", "剑》"}));
}

TEST(TextWrap, BreaksLatinAtSpacesAndCutsLongWords) {
  EXPECT_EQ(Wrap("ab cd ef", 5), (Lines{"ab cd", "ef"}));
  EXPECT_EQ(Wrap("abcdefgh", 3), (Lines{"abc", "def", "gh"}));
  EXPECT_EQ(Wrap("HP 100/100 生命", 7), (Lines{"HP", "100/100", "生命"}));
}

TEST(TextWrap, HonoursLineBreaksAndWrapOff) {
  EXPECT_EQ(Wrap("一\n二三四五", 10), (Lines{"一", "二三四五"}));
  EXPECT_EQ(Wrap("一二三四五", 2, false), (Lines{"一二三四五"}));
  EXPECT_EQ(Wrap("a\n", 10), (Lines{"a", ""}));
}

TEST(TextWrap, WidthsLeaveOutTrailingSpacesAndBrokenBytesDoNotStopIt) {
  auto lines = app::WrapText("ab cd", 3, true, Advance);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].width, 2);
  std::string broken = "a\xE4\xBD" "b";  // a cut-off character in the middle
  EXPECT_EQ(Wrap(broken, 10).size(), 1u);
}

}  // namespace
