// SPDX-License-Identifier: MIT
// How a cell's PC text colours are shown on a terminal with 16, 8 or no colours.
#pragma once

#include "platform/shared/backend.h"

namespace estatium {

enum class ColorDepth {
  Sixteen,  // every PC colour as its own terminal colour
  Eight,    // bright foregrounds as bold, bright backgrounds as their dark half
  None,     // no colours: bold and reverse video only
};

// A cell's look in terminal terms; fg and bg are the terminal's colour numbers.
struct TerminalStyle {
  int fg = 7;
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The terminal's number for PC colour 0..15. The terminal counts black, red, green,
// yellow, blue, magenta, cyan, white, so blue and red trade places, and so do cyan and
// brown; 8..15 are the bright halves in the same order.
int terminalColor(int pcColor);

// The look of a cell at the given depth. On eight colours no text ends up the colour of
// its background unless the game gave both the same colour.
TerminalStyle terminalStyle(const Cell& cell, ColorDepth depth);

}  // namespace estatium
