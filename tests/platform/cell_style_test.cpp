// SPDX-License-Identifier: MIT
#include "platform/terminal/cell_style.h"

#include <gtest/gtest.h>

namespace estatium {
namespace {

Cell cellOf(int fg, int bg, bool blink = false) {
  Cell c;
  c.fg = static_cast<std::uint8_t>(fg);
  c.bg = static_cast<std::uint8_t>(bg);
  c.blink = blink;
  return c;
}

// The terminal counts red in its lowest bit and blue in its third, the PC the other way
// round: every colour is a colour once, the bright half follows the dark, and only the red
// and blue bits trade places.
TEST(CellStyle, PcColoursMapOneToOneWithRedAndBlueTradingPlaces) {
  bool taken[16] = {};
  for (int pc = 0; pc < 16; ++pc) {
    const int t = terminalColor(pc);
    ASSERT_GE(t, 0);
    ASSERT_LT(t, 16);
    EXPECT_FALSE(taken[t]) << "terminal colour " << t << " given twice";
    taken[t] = true;
    EXPECT_EQ(t & 8, pc & 8) << "brightness of " << pc;
    EXPECT_EQ(t & 2, pc & 2) << "green of " << pc;
    EXPECT_EQ((t & 1) != 0, (pc & 4) != 0) << "PC red of " << pc;
    EXPECT_EQ((t & 4) != 0, (pc & 1) != 0) << "PC blue of " << pc;
    EXPECT_EQ(terminalColor(t), pc) << "twice gives " << pc << " back";
  }
}

TEST(CellStyle, SixteenColoursShowEveryCombinationAsItIs) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      const TerminalStyle s = terminalStyle(cellOf(fg, bg), ColorDepth::Sixteen);
      EXPECT_EQ(s.fg, terminalColor(fg));
      EXPECT_EQ(s.bg, terminalColor(bg));
      EXPECT_FALSE(s.bold || s.reverse || s.blink);
    }
  }
  EXPECT_TRUE(terminalStyle(cellOf(15, 0, true), ColorDepth::Sixteen).blink);
}

TEST(CellStyle, EightColoursKeepEveryTextReadable) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      const TerminalStyle s = terminalStyle(cellOf(fg, bg), ColorDepth::Eight);
      EXPECT_LT(s.fg, 8);
      EXPECT_LT(s.bg, 8);
      EXPECT_EQ(s.bg, terminalColor(bg & 7)) << "a bright background shows its dark half";
      if (fg != bg) {
        EXPECT_NE(s.fg, s.bg) << "fg " << fg << " bg " << bg;
      }
    }
  }
  // Bright text on a different background is bold, in its dark colour.
  const TerminalStyle yellowOnBlue = terminalStyle(cellOf(14, 1), ColorDepth::Eight);
  EXPECT_TRUE(yellowOnBlue.bold);
  EXPECT_EQ(yellowOnBlue.fg, terminalColor(6));
  // Bright text on its own dark half changes to a colour that stands out.
  const TerminalStyle greyOnBlack = terminalStyle(cellOf(8, 0), ColorDepth::Eight);
  EXPECT_EQ(greyOnBlack.fg, terminalColor(7));
  const TerminalStyle yellowOnBrown = terminalStyle(cellOf(14, 6), ColorDepth::Eight);
  EXPECT_EQ(yellowOnBrown.fg, terminalColor(0));
  // What the game asked to be invisible stays so.
  const TerminalStyle redOnRed = terminalStyle(cellOf(4, 4), ColorDepth::Eight);
  EXPECT_EQ(redOnRed.fg, redOnRed.bg);
}

// Without colours every cell is the terminal's own pair: bright text is bold, and any
// background but black shows as reverse video.
TEST(CellStyle, NoColoursUseBoldForBrightTextAndReverseForABackground) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      const TerminalStyle s = terminalStyle(cellOf(fg, bg), ColorDepth::None);
      EXPECT_EQ(s.fg, 7);
      EXPECT_EQ(s.bg, 0);
      EXPECT_EQ(s.bold, fg >= 8) << "fg " << fg << " bg " << bg;
      EXPECT_EQ(s.reverse, bg != 0 && bg != 8) << "fg " << fg << " bg " << bg;
      EXPECT_FALSE(s.blink);
    }
  }
}

}  // namespace
}  // namespace estatium
