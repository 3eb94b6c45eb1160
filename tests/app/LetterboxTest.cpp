#include <gtest/gtest.h>

#include "app/headless/Layout.h"

namespace {

TEST(Letterbox, KeepsSixteenByNineWithBarsOnTheLongSide) {
  struct Case {
    float w, h;
    engine::Rect expected;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1920, 1200, {0, 60, 1920, 1080}},   // bars above and below
      {2400, 1080, {240, 0, 1920, 1080}},  // bars left and right
      {0, 0, {0, 0, 1, 0.5625f}},          // a minimised window draws nothing useful but stays finite
  };
  for (const Case& c : cases) {
    engine::Rect r = app::Letterbox(c.w, c.h);
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

}  // namespace
