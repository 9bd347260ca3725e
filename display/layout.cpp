// SPDX-License-Identifier: MIT
#include "display/layout.h"

#include <cmath>
#include <string>

namespace estatium {

void blankRow(Game& g, int row, int width) {
  g.con.locate(row, 1);
  g.con.printRun(U' ', width);
}

void clearMessageRows(Game& g, int from, int to, int width) {
  // Both end rows are included; when from is greater than to, nothing is blanked.
  for (int row = from; row <= to; ++row) blankRow(g, row, width);
}

void clearMessageArea(Game& g, int width) { clearMessageRows(g, kMessageTop, kMessageBottom, width); }

void printAt(Game& g, int row, int col, std::string_view text, bool newline) {
  g.con.locate(row, col);
  g.con.printText(text, newline);
}

// Shows the cash as stored at the call, so a payment must be booked first.
void printNewCash(Game& g, int p, int digits) {
  const std::string field = "$" + std::string(static_cast<std::size_t>(digits), '#');
  const std::string line = (isComputer(g, p) ? "I NOW HAVE " : "YOU NOW HAVE ") + field;
  g.con.printUsing(line, g.player[p].cash);
}

int centredColumn(int first, int width, std::size_t length) {
  // As a double, a length beyond width gives a negative difference instead of wrapping unsigned,
  // and the text starts left of first. Halves round up: first 2, width 22, length 5 gives 8.5,
  // then 9, so column 11.
  return first + static_cast<int>(std::floor((width - static_cast<double>(length)) / 2.0 + 0.5));
}

int textOnColor(const Game& g, int squareColor) {
  const int text = g.tables->colorMap[Palette::textOnSquareColor];
  return squareColor > 7 ? text + 16 : text;  // the blink flag: with blinking off, a bright background
}

}  // namespace estatium
