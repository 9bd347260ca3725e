// SPDX-License-Identifier: MIT
#include "platform/terminal/cell_style.h"

namespace estatium {

namespace {

// Black, blue, red and magenta carry light text; green, cyan, brown and grey dark text.
int contrastingDarkColor(int darkBackground) {
  switch (darkBackground) {
    case 0:
    case 1:
    case 4:
    case 5: return 7;
    default: return 0;
  }
}

}  // namespace

int terminalColor(int pcColor) {
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int c = pcColor & 15;
  return kDark[c & 7] + (c & 8);
}

TerminalStyle terminalStyle(const Cell& cell, ColorDepth depth) {
  TerminalStyle s;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 15;
  s.blink = cell.blink;
  switch (depth) {
    case ColorDepth::Sixteen:
      s.fg = terminalColor(fg);
      s.bg = terminalColor(bg);
      break;
    case ColorDepth::Eight: {
      int darkFg = fg & 7;
      const int darkBg = bg & 7;
      s.bold = fg >= 8;
      if (darkFg == darkBg && fg != bg) {
        // Bright text on its own dark half would vanish where bold is not brighter.
        darkFg = contrastingDarkColor(darkBg);
        s.bold = false;
      }
      s.fg = terminalColor(darkFg);
      s.bg = terminalColor(darkBg);
      break;
    }
    case ColorDepth::None:
      s.fg = 7;
      s.bg = 0;
      s.bold = fg >= 8;
      s.reverse = (bg & 7) != 0;
      break;
  }
  return s;
}

}  // namespace estatium
