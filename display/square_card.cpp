// SPDX-License-Identifier: MIT
// The card of the square in play, in the top-left box of the screen (rows 1 to 15,
// columns 1 to 26): a white double frame, a bar in the square's colour with the tokens
// standing there, its houses or hotel and its name, then the rent table of a street or
// the square's picture, and the price line.
#include "display/square_card.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "display/layout.h"
#include "platform/shared/utf8.h"

namespace estatium {

namespace {

constexpr std::u32string_view kFrameTop = U"╔════════════════════════╗";
constexpr std::u32string_view kFrameBottom = U"╚════════════════════════╝";
constexpr std::string_view kHouse = "╒╕ ";
constexpr std::string_view kHotel = "╒═╤╤═╕";
constexpr int kBodyWidth = 24;

// Column at which a name of `length` characters starts when centred on the bar.
int nameColumn(std::size_t length) { return centredColumn(2, 22, length); }

// The name shown for a token slot: the player standing there, or nothing for player 0.
const std::string& tokenName(const Game& g, int occupant) {
  static const std::string nobody;
  return occupant == 0 ? nobody : g.player[occupant].playerName;
}

void drawFrame(Game& g) {
  Console& con = g.con;
  con.setColor(g.tables->colorMap[56], 0);
  con.locate(1, 1);
  con.printRuns(kFrameTop);
  // Only the sides: the bar and the body cover everything between them before the card
  // is shown. A side that shows already, as on every card after the first, is left alone.
  Cell side = con.screen().at(1, 1);
  side.ch = U'║';
  for (int row = 2; row <= 14; ++row) {
    for (const int col : {1, 26}) {
      if (con.screen().at(row, col) == side) continue;
      con.locate(row, col);
      con.printRun(U'║', 1, false);
    }
  }
  con.locate(15, 1);
  con.printRuns(kFrameBottom);
}

// Rows 2 to 4: the colour bar with the tokens, the buildings and the name on it.
void drawBar(Game& g, int sq, bool monochrome) {
  Console& con = g.con;
  const Square& s = g.square[sq];
  if (monochrome) {
    con.setColor(7, 0);
  } else {
    con.setColor(s.squareColor, g.tables->colorMap[41]);
  }
  for (int row = 2; row <= 4; ++row) {
    con.locate(row, 2);
    con.printRun(U'█', kBodyWidth, false);
  }

  // Black on the bar; a bright bar colour needs the blink flag to show as background.
  if (monochrome) {
    con.setColor(0, 7);
  } else {
    con.setColor(textOnColor(g, s.squareColor), s.squareColor);
  }

  // Four tokens fit on row 2; the fifth goes to the start of row 3, where the houses
  // may cover it. A slot nobody stands on is passed over.
  for (int k = 1; k <= 5; ++k) {
    const std::string& name = tokenName(g, g.occupant[k][sq]);
    if (name.empty()) continue;
    if (k <= 4) {
      con.locate(2, 6 * k - 4);
    } else {
      con.locate(3, 2);
    }
    con.printText(name, false);
  }

  const int b = s.buildings;
  if (b >= 1 && b <= 4) {
    con.locate(3, 2 + (24 - 3 * b) / 2);
    for (int h = 1; h <= b; ++h) con.printText(kHouse, false);
  } else if (b == 5) {
    con.locate(3, 10);
    con.printText(kHotel, false);
  }

  con.locate(4, nameColumn(s.squareName.size()));
  con.printText(s.squareName);
}

// Row row of the body: blanks from column 2, what print puts at column col, then blanks to
// column 25. Each cell is printed once, so that a line the last card showed alike (the
// same words, other figures) changes only where it differs.
template <class Print>
void bodyRow(Console& con, int row, int col, Print print) {
  con.locate(row, 2);
  if (col > 2) con.printRun(U' ', col - 2, false);
  print();
  const int after = 2 + kBodyWidth - con.cursorCol();
  if (after > 0) con.printRun(U' ', after, false);
}

// The rent table of a street on rows 5 to 13, where each line starts and its template,
// and the street's figures filled into them, in the same order, then its price.
struct RentLine {
  int col;
  std::string_view tmpl;
};
constexpr RentLine kRentTable[] = {
    {10, "RENT $##"},
    {3, "With 1 House      $###"},
    {3, "With 2 Houses     ####"},
    {3, "With 3 Houses     ####"},
    {3, "With 4 Houses     ####"},
    {6, "With HOTEL $####"},
    {4, "Mortgage Value  $###"},
    {3, "Houses cost  $### each"},
    {2, "Hotels, $###  + 4 houses"},
};
using StreetFigures = std::array<Money, std::size(kRentTable) + 1>;
StreetFigures figuresOf(const Square& s) {
  return {s.rentBase,  s.rentHouse1,    s.rentHouse2, s.rentHouse3, s.rentHouse4,
          s.rentHotel, s.mortgageValue, s.houseCost,  s.houseCost,  s.squarePrice};
}

void drawPriceLine(Console& con, const Square& s) {
  bodyRow(con, 14, 8, [&] {
    if (s.squarePrice != 0) {
      con.printUsing("PRICE $###", s.squarePrice, false);
    } else {
      con.printText("          ", false);
    }
  });
}

// The rent table and price line of a street as rows 5 to 14 of the body show them, whole
// rows of characters in the body's colours. They follow from the street's figures alone,
// so each street's are put together once and kept with the figures they were made from.
struct StreetBody {
  StreetFigures figures{};
  bool made = false;
  bool fits = false;  // every line stays inside the body
  std::array<std::array<char32_t, kBodyWidth>, 10> rows{};
};

// Puts UTF-8 text into a row of the body from column col, as a print would show it; false
// when it runs beyond the body.
bool putText(std::array<char32_t, kBodyWidth>& row, int col, std::string_view text) {
  std::size_t at = static_cast<std::size_t>(col - 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t ch = b0;
    if (b0 >= 0x20 && b0 < 0x7F) {
      ++i;
    } else {
      ch = decodeUtf8(text, i).value_or(U'?');
    }
    if (at >= row.size()) return false;
    row[at++] = ch;
  }
  return true;
}

const StreetBody& streetBody(int sq, const Square& s) {
  thread_local std::array<StreetBody, 41> kept;
  StreetBody& body = kept.at(static_cast<std::size_t>(sq));
  const StreetFigures figures = figuresOf(s);
  if (body.made && body.figures == figures) return body;

  body.figures = figures;
  body.made = true;
  body.fits = true;
  std::string text;
  for (std::size_t k = 0; k < body.rows.size(); ++k) {
    auto& row = body.rows[k];
    row.fill(U' ');
    if (k < std::size(kRentTable)) {
      formatUsingInto(text, kRentTable[k].tmpl, figures[k]);
      body.fits = putText(row, kRentTable[k].col, text) && body.fits;
    } else if (figures[k] != 0) {
      formatUsingInto(text, "PRICE $###", figures[k]);
      body.fits = putText(row, 8, text) && body.fits;
    }
  }
  return body;
}

void drawRentTable(Console& con, int sq, const Square& s) {
  const StreetBody& body = streetBody(sq, s);
  if (body.fits) {
    for (std::size_t k = 0; k < body.rows.size(); ++k) {
      con.locate(5 + static_cast<int>(k), 2);
      con.printRuns(std::u32string_view(body.rows[k].data(), body.rows[k].size()), false);
    }
    return;
  }
  // A line too wide for the body runs over the frame, as it is printed.
  const StreetFigures figures = figuresOf(s);
  for (std::size_t k = 0; k < std::size(kRentTable); ++k) {
    const RentLine& line = kRentTable[k];
    bodyRow(con, 5 + static_cast<int>(k), line.col, [&] { con.printUsing(line.tmpl, figures[k], false); });
  }
  drawPriceLine(con, s);
}

// Rows 5 to 13 of a card without a rent table: the picture's lines, each in its own
// palette colour on the body's background, and blank rows around them.
void drawPicture(Game& g, const Picture* pic, int bodyFg) {
  Console& con = g.con;
  const int first = pic == nullptr ? 14 : 14 + pic->rowOffset;
  const int last = pic == nullptr ? 13 : first + pic->lineCount - 1;
  for (int row = 5; row <= 13; ++row) {
    if (row < first || row > last) {
      bodyRow(con, row, 2, [] {});
      continue;
    }
    const PictureLine& line = pic->line.at(static_cast<std::size_t>(row - first + 1));
    bodyRow(con, row, 8 + pic->colOffset, [&] {
      con.setColor(g.tables->colorMap[line.entry]);
      con.printText(line.text, false);
      con.setColor(bodyFg);
    });
  }
}

// Rows 5 to 14: the rent table of a street or the square's picture, with the price line
// under it. A card shows one or the other, and a picture ends above the price line.
void drawBody(Game& g, int sq, bool monochrome) {
  Console& con = g.con;
  const Square& s = g.square[sq];
  const int bodyFg = monochrome ? 7 : g.tables->colorMap[41];
  con.setColor(bodyFg, monochrome ? 0 : g.tables->colorMap[48]);

  const int pictureNumber = g.tables->pictureNumber[sq];
  const Picture* pic = pictureNumber != 0 ? &g.tables->picture[pictureNumber] : nullptr;
  if (s.rentBase != 0 && !isRailroad(sq)) {
    drawRentTable(con, sq, s);
  } else {
    drawPicture(g, pic, bodyFg);
    drawPriceLine(con, s);
  }
  // The cursor where the last line of the price or the picture left it.
  con.locate(pic == nullptr || pic->lineCount == 0 ? 15 : 14 + pic->rowOffset + pic->lineCount, 1);
}

void drawSquareCard(Game& g, int sq) {
  const bool monochrome = g.colorAnswer != "Y";
  drawFrame(g);
  drawBar(g, sq, monochrome);
  drawBody(g, sq, monochrome);
  // The tick that tells a new card has turned up.
  if (g.soundOn) g.con.tone(500, 0.1);
  g.con.setColor(g.tables->colorMap[48], 0);
  g.view.lastShownSquare = sq;
}

}  // namespace

void showSquare(Game& g, int sq) {
  // A card already on screen is not drawn again.
  if (g.view.lastShownSquare == sq) return;
  drawSquareCard(g, sq);
}

void redrawSquare(Game& g, int sq) { drawSquareCard(g, sq); }

}  // namespace estatium
