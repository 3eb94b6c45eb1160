/*
 * Pins down how the engine's helpers round numbers, divide, turn numbers into text and read JSON,
 * mostly at the edges: ties, signed zero, NaN, infinity, overflow and malformed text. The numeric
 * tests walk small tables of inputs and expected results, so a new edge case is one more row. The
 * tests share only the two constants below and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A tie goes to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. The value
// 0.49999997f guards against adding 0.5 and cutting off the fraction: in single precision that sum
// rounds up to 1. NaN gives 0, and values beyond int stop at its limits, since a plain cast of
// them is undefined in C++. 2147483520 is the largest float below the upper limit and must pass
// unchanged.
TEST(MathTest, RoundToIntRoundsHalfToEvenInSinglePrecision) {
  struct Case {
    float value;
    int expected;
  };
  const std::vector<Case> cases = {
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {3.5f, 4},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {0.49999997f, 0},
      {2.5000002f, 3},
      {-0.4f, 0},
      {1e9f, 1000000000},
      {kNaN, 0},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {3e9f, INT_MAX},
      {-3e9f, INT_MIN},
      {2147483520.0f, 2147483520},
      {-2147483648.0f, INT_MIN},
      {0.1f + 0.2f, 0},
      {100.5f, 100},
      {101.5f, 102},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::RoundToInt(c.value), c.expected) << c.value;
}

// A zero or NaN divisor gives 0. SafeRatio keeps sign and size, while SafeFraction is held between
// 0 and 1: 15 of 10 gives 1 and -5 of 10 gives 0.
TEST(MathTest, RatiosNeverDivideByZero) {
  EXPECT_EQ(engine::SafeRatio(5, 0), 0);
  EXPECT_EQ(engine::SafeRatio(5, kNaN), 0);
  EXPECT_FLOAT_EQ(engine::SafeRatio(-3, 2), -1.5f);
  EXPECT_EQ(engine::SafeFraction(5, 0), 0);
  EXPECT_EQ(engine::SafeFraction(5, -10), 0);
  EXPECT_EQ(engine::SafeFraction(15, 10), 1);
  EXPECT_EQ(engine::SafeFraction(-5, 10), 0);
  EXPECT_EQ(engine::SafeFraction(kNaN, 10), 0);
  EXPECT_FLOAT_EQ(engine::SafeFraction(3, 4), 0.75f);
}

// A tie is judged on the exact binary value, not on the decimal as written. 0.25 is stored exactly
// and goes up to 0.3, but 0.35 is stored slightly below its decimal and gives 0.3 as well, while
// 0.05 lies slightly above and gives 0.1. A negative number that rounds to zero loses its sign, so
// -0.04 prints as 0.0.
TEST(FormatTest, FixedFormatsRoundTiesAwayFromZero) {
  struct Case {
    // Being a double, this keeps the float error of 0.45f, which lies just under 0.45 and so
    // prints as 0.4.
    double value;
    const char* f0;
    const char* f1;
  };
  const std::vector<Case> cases = {
      {0, "0", "0.0"},
      {2.5, "3", "2.5"},
      {1.5, "2", "1.5"},
      {0.5, "1", "0.5"},
      {-2.5, "-3", "-2.5"},
      {0.25, "0", "0.3"},
      {0.35, "0", "0.3"},
      {-0.25, "0", "-0.3"},
      {0.05, "0", "0.1"},
      {-0.04, "0", "0.0"},
      {-0.0, "0", "0.0"},
      {99.95, "100", "100.0"},
      {9.96, "10", "10.0"},
      {1234567.25, "1234567", "1234567.3"},
      {0.45f, "0", "0.4"},
      {1e20, "100000000000000000000", "100000000000000000000.0"},
      {-0.4, "0", "-0.4"},
      {NAN, "NaN", "NaN"},
      {INFINITY, "Infinity", "Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FormatF0(c.value), c.f0) << c.value;
    EXPECT_EQ(engine::FormatF1(c.value), c.f1) << c.value;
  }
  EXPECT_EQ(engine::FormatFixed(1.005, 2), "1.00") << "the exact binary value is below the tie";
  // 0.125 is exact in binary, so this is a true tie and moves away from zero.
  EXPECT_EQ(engine::FormatFixed(0.125, 2), "0.13");
}

// The sign is chosen after rounding to a whole number: -0.4 becomes +0, while -0.5 rounds away
// from zero to -1.
TEST(FormatTest, SignedFormatAlwaysShowsASign) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{5, "+5"},
                                         {-5, "-5"},
                                         {0, "+0"},
                                         {-0.0, "+0"},
                                         {-0.4, "+0"},
                                         {0.5, "+1"},
                                         {-0.5, "-1"},
                                         {2.5, "+3"},
                                         {-12.6, "-13"},
                                         {1000000, "+1000000"}})
    EXPECT_EQ(engine::FormatSigned(c.value), c.text) << c.value;
}

// The text uses the fewest digits that still read back as the same float, so a third needs
// 0.33333334 but 0.1f + 0.2f needs only 0.3. Small values switch to an exponent below 0.0001.
// Among large ones, 1e7 takes an exponent while 12345678 stays plain because all eight of its
// digits are needed; 123456792 needs eight digits for nine places and takes an exponent. Unlike
// the fixed formats, negative zero keeps its sign.
TEST(FormatTest, FloatsPrintTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {1e-5f, "1E-05"},
      {1.5e-5f, "1.5E-05"},
      {0.0001f, "0.0001"},
      {0.00012f, "0.00012"},
      {100.0f, "100"},
      {-2.5f, "-2.5"},
      {1.0f / 3, "0.33333334"},
      {0.1f + 0.2f, "0.3"},
      {1234567.0f, "1234567"},
      {1e7f, "1E+07"},
      {12345678.0f, "12345678"},
      {123456792.0f, "1.2345679E+08"},
      {3.4028235e38f, "3.4028235E+38"},
      {1e-45f, "1E-45"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {kNaN, "NaN"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {16777216.0f, "16777216"},
      {-1e-5f, "-1E-05"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FloatToString(c.value), c.text) << c.text;
}

TEST(JsonTest, ParsesWithoutThrowingAndReportsWhy) {
  std::string error;
  // The error argument is optional, as the calls after this one show; a failed parse gives an
  // empty result either way.
  EXPECT_FALSE(engine::json::Parse("{\"a\": ", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::json::Parse(""));
  EXPECT_FALSE(engine::json::Parse("[1,]"));
  auto ok = engine::json::Parse(R"({"名": "值"})");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["名"], "值");
  EXPECT_TRUE(engine::json::HasBom("\xEF\xBB\xBF[]"));
  EXPECT_EQ(engine::json::StripBom("\xEF\xBB\xBF[]"), "[]");
  EXPECT_EQ(engine::json::StripBom("[]"), "[]");
  // Two of the three mark bytes do not count as a mark.
  EXPECT_FALSE(engine::json::HasBom("\xEF\xBB"));
}

// The row holds both NAME and name on purpose, to show which one a lookup picks. Get compares keys
// exactly; the CI readers fall back to ignoring case when no key matches exactly.
TEST(JsonTest, FieldReadersMatchKeysExactlyOrIgnoringCase) {
  auto row = *engine::json::Parse(R"({"Id": 7, "NAME": "浆果", "name": "exact", "Rate": 0.5, "Flag": true,
                                      "Count": 3.0, "Half": 2.5, "Big": 1e12, "Tags": ["a", "b"], "Mixed": [1, "x"]})");
  int id = -1;
  EXPECT_FALSE(engine::json::Get(row, "id", id));
  EXPECT_EQ(id, -1) << "a missing field leaves the value alone";
  EXPECT_TRUE(engine::json::GetCI(row, "id", id));
  EXPECT_EQ(id, 7);
  std::string name;
  EXPECT_TRUE(engine::json::GetCI(row, "name", name));
  EXPECT_EQ(name, "exact") << "an exact match wins";
  EXPECT_TRUE(engine::json::GetCI(row, "Name", name));
  // Name equals neither key exactly and matches both without case, so either value is accepted and
  // callers cannot count on one.
  EXPECT_TRUE(name == "浆果" || name == "exact");
  EXPECT_EQ(engine::json::FieldCI(row, "nam"), nullptr);
  // Looking up a field in something that is not an object gives null.
  EXPECT_EQ(engine::json::FieldCI(engine::json::Json::array(), "id"), nullptr);

  float rate = 0;
  EXPECT_TRUE(engine::json::GetCI(row, "rate", rate));
  EXPECT_FLOAT_EQ(rate, 0.5f);
  bool flag = false;
  EXPECT_TRUE(engine::json::GetCI(row, "FLAG", flag));
  EXPECT_TRUE(flag);
  int count = 0;
  EXPECT_TRUE(engine::json::GetCI(row, "count", count)) << "a whole-valued number reads as an integer";
  EXPECT_EQ(count, 3);
  int wrong = 0;
  EXPECT_FALSE(engine::json::GetCI(row, "half", wrong));
  EXPECT_FALSE(engine::json::GetCI(row, "big", wrong)) << "out of int range";
  long long big = 0;
  // The same 1e12 that was refused for an int fits here, so the range check follows the type of
  // the target.
  EXPECT_TRUE(engine::json::GetCI(row, "big", big));
  EXPECT_EQ(big, 1000000000000LL);
  EXPECT_FALSE(engine::json::GetCI(row, "name", wrong)) << "a string is not a number";
  std::vector<std::string> tags;
  EXPECT_TRUE(engine::json::GetCI(row, "tags", tags));
  EXPECT_EQ(tags, (std::vector<std::string>{"a", "b"}));
  // The 9 shows that a list is replaced whole or not at all: the first element, 1, would convert,
  // but "x" fails and the old content stays.
  std::vector<int> mixed = {9};
  EXPECT_FALSE(engine::json::GetCI(row, "mixed", mixed));
  EXPECT_EQ(mixed, (std::vector<int>{9}));
}

}  // namespace
