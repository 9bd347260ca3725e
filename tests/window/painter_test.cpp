// SPDX-License-Identifier: MIT
// The painter: the adapter's sixteen colours, blinking cells, the cursor, and only the
// changed cells painted again.
#include <gtest/gtest.h>

#include "platform/shared/text_painter.h"
#include "platform/window/window_font.h"

namespace estatium {
namespace {

// The frame is one array, row after row, kFrameWidth pixels to a row, each pixel a colour as
// 0xRRGGBB.
std::uint32_t pixelAt(const TextPainter& p, int x, int y) {
  return p.pixels()[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(x)];
}

// The pixel of a cell (rows and columns from 1) at x, y within it.
std::uint32_t cellPixel(const TextPainter& p, int row, int col, int x, int y) {
  // Cells count from 1 and pixels from 0, hence the subtractions: with cells of 9 x 16, row 24,
  // column 3 starts at x 18, y 368.
  return pixelAt(p, (col - 1) * kGlyphWidth + x, (row - 1) * kGlyphHeight + y);
}

class Painter : public ::testing::Test {
 protected:
  // The font must stay declared above the painter: members are built in the order of declaration,
  // and the painter takes the font when it is built.
  WindowFont font;
  TextPainter painter{font};
  Screen screen;
};

TEST_F(Painter, EachColourIsTheAdaptersOwnAsForegroundAndBackground) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) {
    // The full block covers its cell, so the pixel read there is the foreground alone; the space
    // in the row below leaves only the background.
    screen.at(1, c + 1) = Cell{U'█', static_cast<std::uint8_t>(c), 0, false};
    screen.at(2, c + 1) = Cell{U' ', 7, static_cast<std::uint8_t>(c), false};
  }
  painter.paint(screen, {});
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(cellPixel(painter, 1, c + 1, 4, 8), expected[c]) << "foreground " << c;
    EXPECT_EQ(cellPixel(painter, 2, c + 1, 4, 8), expected[c]) << "background " << c;
  }
}

TEST_F(Painter, ABlinkingCellShowsOnlyItsBackgroundInTheHiddenPhase) {
  screen.at(5, 10) = Cell{U'█', 14, 1, true};
  // The flags are, in order: blinking characters shown, cursor wanted, cursor in the shown half of
  // its blink.
  painter.paint(screen, {true, false, true});
  EXPECT_EQ(cellPixel(painter, 5, 10, 3, 3), 0xFFFF55u);
  EXPECT_TRUE(painter.anyBlinking());
  const auto spans = painter.paint(screen, {false, false, true});
  EXPECT_EQ(cellPixel(painter, 5, 10, 3, 3), 0x0000AAu);
  EXPECT_EQ(spans, (std::vector<CellSpan>{{5, 10, 10}})) << "only the blinking cell is painted again";
}

TEST_F(Painter, TheCursorIsAnUnderlineInTheCellsForegroundWhileItIsOn) {
  screen.at(24, 3) = Cell{U' ', 12, 0, false};
  screen.cursorRow = 24;
  screen.cursorCol = 3;
  painter.paint(screen, {true, true, true});
  for (int y = 0; y < kGlyphHeight; ++y) {
    const bool underline = y == 13 || y == 14;
    EXPECT_EQ(cellPixel(painter, 24, 3, 0, y), underline ? 0xFF5555u : 0u) << "scan line " << y;
  }
  painter.paint(screen, {true, true, false});
  EXPECT_EQ(cellPixel(painter, 24, 3, 0, 13), 0u) << "its blink phase hides it";
  // The underline is put back first: the hidden phase has already removed it, so the next paint
  // would otherwise have nothing to erase and no span to return.
  painter.paint(screen, {true, true, true});
  const auto spans = painter.paint(screen, {true, false, true});
  EXPECT_EQ(cellPixel(painter, 24, 3, 0, 13), 0u) << "gone once the game no longer waits";
  EXPECT_EQ(spans, (std::vector<CellSpan>{{24, 3, 3}}));
}

TEST_F(Painter, OnlyChangedCellsArePaintedAndNothingWhenNothingChanged) {
  EXPECT_EQ(painter.paint(screen, {}).size(), 25u) << "the first paint paints everything";
  EXPECT_TRUE(painter.paint(screen, {}).empty());
  screen.at(3, 5).ch = U'A';
  screen.at(3, 70).ch = U'B';
  screen.at(20, 1).fg = 4;
  // A span is row, first column, last column. A row gives one span from its first changed cell to
  // its last, so changes at columns 5 and 70 also take in the unchanged cells between.
  EXPECT_EQ(painter.paint(screen, {}), (std::vector<CellSpan>{{3, 5, 70}, {20, 1, 1}}));
  painter.invalidate();
  EXPECT_EQ(painter.paint(screen, {}).size(), 25u);
}

TEST(BlinkPhases, CharactersAndTheCursorBlinkAtAboutOnePointNineHertz) {
  // Over ten seconds of virtual time, count the turns of each phase.
  int blinkTurns = 0;
  int cursorTurns = 0;
  ScreenPhase last = phaseAt(0, true);
  // Time jumps from one change to the next instead of creeping in small steps; looking 1e-6 past
  // each change keeps rounding from reading the old phase.
  for (double t = 0; t < 10; t = nextPhaseChange(t, true)) {
    const ScreenPhase now = phaseAt(t + 1e-6, true);
    if (now.blinkShown != last.blinkShown) ++blinkTurns;
    if (now.cursorShown != last.cursorShown) ++cursorTurns;
    last = now;
  }
  // Two turns make one blink: 1.9 Hz over ten seconds is 38 turns, and the tolerance allows about
  // 36 to 40.
  EXPECT_NEAR(blinkTurns / 2.0 / 10, 1.9, 0.1);
  EXPECT_NEAR(cursorTurns / 2.0 / 10, 1.9, 0.1);
  EXPECT_TRUE(phaseAt(0.1, false).blinkShown);
  EXPECT_FALSE(phaseAt(0.3, false).blinkShown);
  // One wake-up a phase, the cursor's the same as the characters'.
  EXPECT_NEAR(nextPhaseChange(0.1, false), kBlinkHalfPeriod, 1e-9);
  EXPECT_NEAR(nextPhaseChange(0.1, true), kBlinkHalfPeriod, 1e-9);
  EXPECT_NEAR(nextPhaseChange(kBlinkHalfPeriod + 0.01, true), 2 * kBlinkHalfPeriod, 1e-9);
}

}  // namespace
}  // namespace estatium
