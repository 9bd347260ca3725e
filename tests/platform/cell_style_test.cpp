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

TEST(CellStyle, PcColoursMapToTheTerminalOrder) {
  // black, blue, green, cyan, red, magenta, brown, light grey, then the bright halves.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminalColor(pc), expected[pc]) << "PC colour " << pc;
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

TEST(CellStyle, NoColoursUseBoldAndReverse) {
  EXPECT_EQ(terminalStyle(cellOf(7, 0), ColorDepth::None), (TerminalStyle{7, 0, false, false, false}));
  EXPECT_EQ(terminalStyle(cellOf(15, 0), ColorDepth::None), (TerminalStyle{7, 0, true, false, false}));
  EXPECT_EQ(terminalStyle(cellOf(0, 7), ColorDepth::None), (TerminalStyle{7, 0, false, true, false}));
}

}  // namespace
}  // namespace estatium
