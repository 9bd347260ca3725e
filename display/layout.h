// SPDX-License-Identifier: MIT
// The fixed regions of the playing screen and the colour rules shared by every routine.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/game.h"

namespace estatium {

// The message area: rows 17 to 23, columns 1 to 38.
inline constexpr int kMessageTop = 17;
inline constexpr int kMessageBottom = 23;
inline constexpr int kMessageWidth = 38;

inline constexpr const char* kKeyMenu = "<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END";

// Prints width blanks at column 1 of each of rows 17 to 23 in the colours in force.
void clearMessageArea(Game& g, int width = kMessageWidth);
// The same for rows from..to only.
void clearMessageRows(Game& g, int from, int to, int width = kMessageWidth);
// Prints width blanks at column 1 of one row; the cursor ends at the start of the next.
void blankRow(Game& g, int row, int width = kMessageWidth);
// Moves to column 1 of row and prints the text.
void printAt(Game& g, int row, int col, std::string_view text, bool newline = true);

// "YOU NOW HAVE $..." for a human, "I NOW HAVE $..." for the computer: player p's cash at
// the cursor, in a field of the given number of digits.
void printNewCash(Game& g, int p, int digits = 7);

// The column at which a text of the given length starts when centred on the width columns
// from first on; an odd remainder leaves the extra blank column on the left.
int centredColumn(int first, int width, std::size_t length);

// The foreground for text on a square colour: black, with the blink flag when the colour
// is bright (so that the bright background shows once blinking is disabled).
int textOnColor(const Game& g, int squareColor);

}  // namespace estatium
