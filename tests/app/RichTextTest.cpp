/*
 * Checks that a colour tag the parser understands leaves the plain text and becomes a span, while
 * an unknown colour or a stray closing tag stays as text.
 */
#include "app/headless/RichText.h"

#include <gtest/gtest.h>

namespace {

TEST(RichTextTest, ColourTagsBecomeSpansAndOtherTextStays) {
  struct Case {
    const char* source;
    const char* plain;
    size_t spans;
  };
  const Case cases[] = {
      {"木材 x2 <color=red>不足</color>", "木材 x2 不足", 1},
      {"<color=yellow>[回合1]</color> 攻击:5", "[回合1] 攻击:5", 1},
      {"<color=#66CC66>绿</color><b>粗</b>", "绿粗", 1},
      {"a < b > c", "a < b > c", 0},
      {"<color=nosuch>x</color>", "<color=nosuch>x</color>", 0},
      {"<color=red>没有闭合", "没有闭合", 1},
      {"</color>多余", "</color>多余", 0},
  };
  for (const Case& c : cases) {
    app::RichText parsed = app::ParseRichText(c.source);
    EXPECT_EQ(parsed.plain, c.plain) << c.source;
    EXPECT_EQ(parsed.spans.size(), c.spans) << c.source;
  }
  app::RichText red = app::ParseRichText("木材 <color=red>不足</color>");
  ASSERT_EQ(red.spans.size(), 1u);
  // begin and end are byte offsets into plain, not into the source: "木材 " takes 7 bytes in UTF-8,
  // so the span is 7 to 13.
  EXPECT_EQ(red.plain.substr(red.spans[0].begin, red.spans[0].end - red.spans[0].begin), "不足");
  EXPECT_GT(red.spans[0].color.r, red.spans[0].color.g);
}

}  // namespace
