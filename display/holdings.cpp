// SPDX-License-Identifier: MIT
// The holdings panel of a player on the right half of the screen (rows 1 to
// 24, columns 39 to 79): his cash, one numbered line per property in the colour of its
// group with its buildings or mortgage, and his Get Out Of Jail Free cards. The line
// numbers are the numbers a player types when a question asks for one of his properties.
#include "display/holdings.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "display/layout.h"

namespace estatium {

namespace {

constexpr int kPanelColumn = 39;  // the clearing starts one column left of the text
constexpr int kPanelWidth = 41;   // columns 39 to 79
constexpr int kTextColumn = 40;
constexpr int kLastPanelRow = 24;  // row 25 belongs to the key menu
constexpr int kMostLines = 23;     // property lines on rows 2 to 24
constexpr int kLineBlocks = 26;    // the full blocks of a property line
constexpr int kNumberEnd = 42;     // the line's number takes columns 40 and 41

// Column at which a property's name starts, centred in columns 42 to 65.
int nameColumn(std::size_t length) { return centredColumn(42, 24, length); }

bool rowShowsSomething(const Screen& screen, int row) {
  // Each cell read as one word, its character and background against a blank on black
  // (the foreground left out), without a branch a cell.
  static_assert(sizeof(Cell) == 8 && offsetof(Cell, bg) == 5 && std::endian::native == std::endian::little);
  constexpr std::uint64_t kCharAndBackground = 0x0000'FF00'FFFF'FFFFull;
  const Cell* const cells = &screen.at(row, kPanelColumn);
  std::uint64_t differ = 0;
  for (int k = 0; k < kPanelWidth; ++k) {
    std::uint64_t word;
    std::memcpy(&word, &cells[k], sizeof word);
    differ |= (word & kCharAndBackground) ^ U' ';
  }
  return differ != 0;
}

// The last panel is blanked by the present counts of the player it showed. Those counts
// can have fallen since it was drawn (a bankrupt player's slot now holds the next
// player), so rows further down that still show part of a panel are blanked as well:
// no property line of the old panel stays behind to be typed by mistake.
// Row 1 is left to the header, which blanks what it does not cover. Rows 2 to 1 + lines
// get property lines, which cover columns 40 to 78 before the panel is shown: there only
// the two columns either side are blanked, where they do not show the blank already.
void clearPanel(Game& g, int lines) {
  Console& con = g.con;
  con.locate(1, kPanelColumn);
  con.printRun(U' ', 1, false);
  const Cell blank = con.screen().at(1, kPanelColumn);
  const Player& last = g.player[g.view.lastHoldingsPlayer];
  const int n = last.deedCount + last.jailFreeCards + 3;
  int row = 2;
  for (; row <= kLastPanelRow && row <= n; ++row) {
    if (row <= 1 + lines) {
      for (const int col : {kPanelColumn, kPanelColumn + kPanelWidth - 1}) {
        if (con.screen().at(row, col) == blank) continue;
        con.locate(row, col);
        con.printRun(U' ', 1, false);
      }
    } else {
      con.locate(row, kPanelColumn);
      con.printRun(U' ', kPanelWidth, false);
    }
  }
  for (; row <= kLastPanelRow; ++row) {
    if (!rowShowsSomething(con.screen(), row)) continue;
    con.locate(row, kPanelColumn);
    con.printRun(U' ', kPanelWidth, false);
  }
}

// Row 1 from column 40: the cash, then blanks to column 79 in the panel's colours, each
// cell printed once; the cursor is left at the end of the cash.
void drawHeader(Game& g, int p) {
  Console& con = g.con;
  const Player& pl = g.player[p];
  con.locate(1, kTextColumn);
  if (isComputer(g, p)) {
    con.printUsing("I now have $####### and;", pl.cash, false);
  } else {
    con.setColor(15, 0);
    con.printText(pl.playerName, false);
    con.printText(",", false);
    con.setColor(g.tables->colorMap[Palette::cashLine], 0);
    con.printUsing(" you now have $####### and;", pl.cash, false);
  }
  const int end = con.cursorCol();
  if (end < kPanelColumn + kPanelWidth) {
    con.printRun(U' ', kPanelColumn + kPanelWidth - end, false);
    con.locate(1, end);
  }
}

// Line i on row 1 + i: the number and the centred name on a bar of the group colour,
// then what stands on the property or that it is mortgaged.
void drawPropertyLine(Game& g, int i, int sq) {
  Console& con = g.con;
  const Square& s = g.square[sq];
  const int row = 1 + i;

  // The bar's blocks go only where the number and the name do not: each cell is drawn once.
  const int nameAt = nameColumn(s.squareName.size());
  const int nameEnd = nameAt + static_cast<int>(s.squareName.size());
  con.setColor(s.squareColor);
  con.locate(row, kNumberEnd);
  con.printRun(U'█', nameAt - kNumberEnd, false);
  con.locate(row, nameEnd);
  con.printRun(U'█', kTextColumn + kLineBlocks - nameEnd, false);
  con.disableBlink();

  con.setColor(textOnColor(g, s.squareColor), s.squareColor);
  con.locate(row, kTextColumn);
  // The line's number right-aligned in two columns, as the template "##" prints it.
  const char number[] = {i < 10 ? ' ' : static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  con.printText(std::string_view(number, 2), false);
  con.locate(row, nameAt);
  con.printText(s.squareName, false);

  con.locate(row, 66);
  con.setColor(g.tables->colorMap[Palette::holdingsNote], 0);
  if (s.squareCode.isMortgaged()) {
    con.setColor(g.tables->colorMap[Palette::mortgagedNote]);
    con.printText(" mortgaged   ", false);
  } else if (s.buildings == 0) {
    con.printRun(U' ', 13, false);
  } else if (s.buildings == 5) {
    con.printText(" with a hotel", false);
  } else if (s.buildings == 1) {
    con.printText(" with 1 house", false);
  } else {
    con.printUsing("with # houses", s.buildings, false);
  }
}

// One line per card under the properties. A panel of 22 properties leaves room for one
// card line only: row 25 is the key menu's and is never written.
void drawJailFreeCards(Game& g, const Player& pl) {
  Console& con = g.con;
  con.setColor(g.tables->colorMap[Palette::jailFreeCardLines]);
  if (pl.deedCount > 22 || pl.jailFreeCards == 0) return;
  int row = 2 + pl.deedCount;
  for (int card = 1; card <= pl.jailFreeCards && row <= kLastPanelRow; ++card, ++row) {
    con.locate(row, kTextColumn);
    con.printText("GET OUT OF JAIL FREE", false);
  }
}

}  // namespace

void showHoldings(Game& g, int p) {
  const Player& pl = g.player[p];
  const int lines = std::min(pl.deedCount, kMostLines);
  g.con.setColor(g.tables->colorMap[Palette::cashLine], 0);
  clearPanel(g, lines);
  drawHeader(g, p);

  for (int i = 1; i <= lines; ++i) drawPropertyLine(g, i, pl.deeds[i]);
  drawJailFreeCards(g, pl);
  g.view.lastHoldingsPlayer = p;
}

}  // namespace estatium
