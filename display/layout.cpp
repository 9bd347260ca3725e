#include "display/layout.h"

namespace estatium {

void blankRow(Game& g, int row, int width) {
  g.con.locate(row, 1);
  g.con.printRun(U' ', width);
}

void clearMessageRows(Game& g, int from, int to, int width) {
  for (int row = from; row <= to; ++row) blankRow(g, row, width);
}

void clearMessageArea(Game& g, int width) { clearMessageRows(g, kMessageTop, kMessageBottom, width); }

void printAt(Game& g, int row, int col, std::string_view text, bool newline) {
  g.con.locate(row, col);
  g.con.printText(text, newline);
}

float textOnColor(const GameState& g, float squareColor) {
  return squareColor > 7 ? g.colorMap[41] + 16 : g.colorMap[41];
}

}  // namespace estatium
