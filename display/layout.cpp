#include "display/layout.h"

#include <algorithm>

namespace estatium {

std::string_view blanks(int width) {
  static constexpr std::string_view kRowOfBlanks =
      "                                                                                ";
  static_assert(kRowOfBlanks.size() == kScreenCols);
  return kRowOfBlanks.substr(0, static_cast<std::size_t>(std::clamp(width, 0, kScreenCols)));
}

void blankRow(Game& g, int row, int width) {
  g.con.locate(row, 1);
  g.con.printText(blanks(width));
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
