// SPDX-License-Identifier: MIT
// The choice of the screen's scale for a window's size: a whole number where one fills the
// window well, else the sharp scale that fills it; whole numbers only when asked.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/shared/text_painter.h"
#include "platform/window/screen_fit.h"

namespace estatium {
namespace {

TEST(ScreenFit, ChosenForEachSizeOfTheWindow) {
  using K = ScaleKind;
  struct Case {
    int width, height;
    bool wholeOnly;
    ScreenFit fit;
  };
  const Case cases[] = {
      // A whole number that fills at least 90 % of the limiting side.
      {720, 400, false, {K::Whole, 1, 0, 0, 720, 400}},
      {1440, 800, false, {K::Whole, 2, 0, 0, 1440, 800}},
      {1500, 850, false, {K::Whole, 2, 30, 25, 1440, 800}},
      {800, 444, false, {K::Whole, 1, 40, 22, 720, 400}},    // 90 % of the width
      {1000, 444, false, {K::Whole, 1, 140, 22, 720, 400}},  // 90 % of the height
      {2300, 1300, false, {K::Whole, 3, 70, 50, 2160, 1200}},
      {3840, 2160, false, {K::Whole, 5, 120, 80, 3600, 2000}},
      // Else the sharp scale, enlarged by the next whole number: the whole screen of the
      // frame's shape that fits, centred.
      {801, 445, false, {K::Sharp, 2, 0, 0, 801, 445}},  // 720 is 89.9 % of 801
      {900, 500, false, {K::Sharp, 2, 0, 0, 900, 500}},
      {1366, 650, false, {K::Sharp, 2, 98, 0, 1170, 650}},
      {1280, 800, false, {K::Sharp, 2, 0, 44, 1280, 711}},
      {1366, 768, false, {K::Sharp, 2, 0, 4, 1366, 759}},
      {1920, 1080, false, {K::Sharp, 3, 0, 6, 1920, 1067}},
      {2560, 1440, false, {K::Sharp, 4, 0, 9, 2560, 1422}},
      // Smaller than the frame: reduced only.
      {390, 844, false, {K::Sharp, 1, 0, 313, 390, 217}},
      {844, 340, false, {K::Sharp, 1, 116, 0, 612, 340}},
      {719, 400, false, {K::Sharp, 1, 0, 0, 719, 399}},
      {100, 60, false, {K::Sharp, 1, 0, 2, 100, 56}},
      {1, 1, false, {K::Sharp, 1, 0, 0, 1, 1}},
      {0, 0, false, {K::Sharp, 1, 0, 0, 0, 0}},
      // Whole numbers only: the largest that fits, however little of the window it fills,
      // and none below 1 x.
      {900, 500, true, {K::Whole, 1, 90, 50, 720, 400}},
      {1366, 650, true, {K::Whole, 1, 323, 125, 720, 400}},
      {1280, 800, true, {K::Whole, 1, 280, 200, 720, 400}},
      {1920, 1080, true, {K::Whole, 2, 240, 140, 1440, 800}},
      {1440, 800, true, {K::Whole, 2, 0, 0, 1440, 800}},
      {390, 844, true, {K::TooSmall, 0, 0, 0, 0, 0}},
      {844, 340, true, {K::TooSmall, 0, 0, 0, 0, 0}},
      {719, 1000, true, {K::TooSmall, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenFit fit = fitScreen(c.width, c.height, c.wholeOnly);
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.wholeOnly ? " whole only" : ""));
    EXPECT_EQ(fit.kind, c.fit.kind);
    EXPECT_EQ(fit.factor, c.fit.factor);
    EXPECT_EQ(fit.x, c.fit.x);
    EXPECT_EQ(fit.y, c.fit.y);
    EXPECT_EQ(fit.w, c.fit.w);
    EXPECT_EQ(fit.h, c.fit.h);
  }
}

// At every size the screen fills at least 90 % of the limiting side, keeps the frame's
// shape to a pixel, and stands centred inside the window.
TEST(ScreenFit, FillsTheLimitingSideAtEverySize) {
  for (int width = 1; width <= 4000; width += 7) {
    for (int height = 1; height <= 2400; height += 11) {
      for (const bool wholeOnly : {false, true}) {
        const ScreenFit fit = fitScreen(width, height, wholeOnly);
        SCOPED_TRACE(::testing::Message() << width << " x " << height << (wholeOnly ? " whole only" : ""));
        if (fit.kind == ScaleKind::TooSmall) {
          ASSERT_TRUE(wholeOnly);
          ASSERT_TRUE(width < kFrameWidth || height < kFrameHeight);
          continue;
        }
        // The limiting side's scale: the largest screen of the frame's shape has it.
        const double limit = std::min(width / double{kFrameWidth}, height / double{kFrameHeight});
        if (!wholeOnly) {
          ASSERT_GE(fit.w, 0.9 * kFrameWidth * limit - 1e-9);
        }
        ASSERT_LE(fit.x + fit.w, width);
        ASSERT_LE(fit.y + fit.h, height);
        ASSERT_LE(width - fit.w - 2 * fit.x, 1);
        ASSERT_GE(width - fit.w - 2 * fit.x, 0);
        ASSERT_LE(height - fit.h - 2 * fit.y, 1);
        ASSERT_GE(height - fit.h - 2 * fit.y, 0);
        ASSERT_NEAR(fit.w * kFrameHeight, fit.h * kFrameWidth, kFrameWidth);
        if (fit.kind == ScaleKind::Whole) {
          ASSERT_EQ(fit.w, kFrameWidth * fit.factor);
          ASSERT_EQ(fit.h, kFrameHeight * fit.factor);
          ASSERT_EQ(fit.factor, static_cast<int>(limit));
        } else {
          ASSERT_FALSE(wholeOnly);
          // Enlarged by the next whole number above the screen's scale.
          ASSERT_EQ(fit.factor, static_cast<int>(limit) + 1);
          ASSERT_TRUE(fit.w == width || fit.h == height);
        }
      }
    }
  }
}

}  // namespace
}  // namespace estatium
