// SPDX-License-Identifier: MIT
// The fixed board: loaded into the squares at every start, new game or resumed.
#include "core/board_tables.h"

namespace estatium {

namespace {

// Holds the forty squares as constant rows and copies them into the game state, together with a
// colour table that has a colour and a monochrome form. Rows are filled by position, so the field
// order here must match the columns of kBoard. Row sq - 1 describes square sq, which makes the row
// order part of the data. Loading overwrites the listed fields of squares 1 to 40 and touches
// nothing else in the state.
struct BoardRow {
  const char* name;
  Money price;
  // A nonzero code marks a square without a price; every row with a price has code 0. groupNext
  // links a colour group into a ring of square numbers, such as 6 to 8 to 9 and back to 6, and is
  // 0 outside a group. Moving a row means renumbering these links.
  int code, groupNext, color;
  Money rentBase, rentHouse1, rentHouse2, rentHouse3, rentHouse4, rentHotel;
  // In each priced row the mortgage value is half the price (350 gives 175), but nothing computes
  // it, so the two must be edited together.
  Money mortgageValue, houseCost;
};

// Square 1 (after GO) to square 40 (GO, named "."). The railroads carry their rents for
// one to four railroads held in rentBase to rentHouse3.
constexpr BoardRow kBoard[40] = {
    {"MEDITERANEAN AVENUE", 60, 0, 3, 1, 2, 10, 30, 90, 160, 250, 30, 50},
    {"COMMUNITY CHEST", 0, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"BALTIC AVENUE", 60, 0, 1, 1, 4, 20, 60, 180, 320, 450, 30, 50},
    {"INCOME TAX", 0, 8, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"READING RAILROAD", 200, 0, 0, 7, 25, 50, 100, 200, 0, 0, 100, 0},
    {"ORIENTAL AVENUE", 100, 0, 8, 3, 6, 30, 90, 270, 400, 550, 50, 50},
    {"CHANCE", 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"VERMONT AVENUE", 100, 0, 9, 3, 6, 30, 90, 270, 400, 550, 50, 50},
    {"CONNECTICUT AVENUE", 120, 0, 6, 3, 8, 40, 100, 300, 450, 600, 60, 50},
    {"IN JAIL", 0, 10, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"ST. CHARLES PLACE", 140, 0, 13, 5, 10, 50, 150, 450, 625, 750, 70, 100},
    {"ELECTRIC COMPANY", 150, 0, 0, 7, 0, 0, 0, 0, 0, 0, 75, 0},
    {"STATES AVENUE", 140, 0, 14, 5, 10, 50, 150, 450, 625, 750, 70, 100},
    {"VIRGINIA AVENUE", 160, 0, 11, 5, 12, 60, 180, 500, 700, 900, 80, 100},
    {"PENNSYLVANIA RAILROAD", 200, 0, 0, 7, 25, 50, 100, 200, 0, 0, 100, 0},
    {"ST. JAMES PLACE", 180, 0, 18, 6, 14, 70, 200, 550, 750, 950, 90, 100},
    {"COMMUNITY CHEST", 0, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"TENNESSE AVENUE", 180, 0, 19, 6, 14, 70, 200, 550, 750, 950, 90, 100},
    {"NEW YORK AVENUE", 200, 0, 16, 6, 16, 80, 220, 600, 800, 1000, 100, 100},
    {"FREE PARKING", 0, 16, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"KENTUCKY AVENUE", 220, 0, 23, 4, 18, 90, 250, 700, 875, 1050, 110, 150},
    {"CHANCE", 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"INDIANA AVENUE", 220, 0, 24, 4, 18, 90, 250, 700, 875, 1050, 110, 150},
    {"ILLINOIS AVENUE", 240, 0, 21, 4, 20, 100, 300, 750, 925, 1100, 120, 150},
    {"B.& O. RAILROAD", 200, 0, 0, 7, 25, 50, 100, 200, 0, 0, 100, 0},
    {"ATLANTIC AVENUE", 260, 0, 27, 14, 22, 110, 330, 800, 975, 1150, 130, 150},
    {"VENTNOR AVENUE", 260, 0, 29, 14, 22, 110, 330, 800, 975, 1150, 130, 150},
    {"WATER WORKS", 150, 0, 0, 7, 0, 0, 0, 0, 0, 0, 75, 0},
    {"MARVIN GARDENS", 280, 0, 26, 14, 24, 120, 360, 850, 1025, 1200, 140, 150},
    {"GO TO JAIL", 0, 17, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"PACIFIC AVENUE", 300, 0, 32, 2, 26, 130, 390, 900, 1100, 1275, 150, 200},
    {"NORTH CAROLINA AVENUE", 300, 0, 34, 2, 26, 130, 390, 900, 1100, 1275, 150, 200},
    {"COMMUNITY CHEST", 0, 6, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"PENNSYLVANIA AVENUE", 320, 0, 31, 2, 28, 150, 450, 1000, 1200, 1400, 160, 200},
    {"SHORT LINE", 200, 0, 0, 7, 25, 50, 100, 200, 0, 0, 100, 0},
    {"CHANCE", 0, 7, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"PARK PLACE", 350, 0, 39, 9, 35, 175, 500, 1100, 1300, 1500, 175, 200},
    {"LUXURY TAX", 0, 18, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {"BOARDWALK", 400, 0, 37, 9, 50, 200, 600, 1400, 1700, 2000, 200, 200},
    {".", 0, 19, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace

void loadColorMap(Tables& t, bool colour) {
  for (int sq = 1; sq <= 40; ++sq) t.colorMap[sq] = kBoard[sq - 1].color;
  for (int c = 0; c <= 15; ++c) t.colorMap[Palette::black + c] = c;
  // This has to run after the loops above, since it overwrites what they stored: squares go to 0
  // and the palette entries from black to white to 7.
  if (!colour) {
    for (int sq = 1; sq <= 40; ++sq) t.colorMap[sq] = 0;
    for (int e = Palette::black; e <= Palette::white; ++e) t.colorMap[e] = 7;
  }
}

void loadBoardTables(GameState& g) {
  // The colour answer must already be in g, because it picks the table that the square colours
  // come from.
  const Tables& tables = fixedTables(g.colorAnswer == ColorAnswer::color);
  for (int sq = 1; sq <= 40; ++sq) {
    const BoardRow& row = kBoard[sq - 1];
    g.square[sq].squareCode = SquareCode::fromRaw(row.code);
    g.square[sq].groupNext = row.groupNext;
  }
  for (int sq = 1; sq <= 40; ++sq) {
    const BoardRow& row = kBoard[sq - 1];
    Square& s = g.square[sq];
    s.squareName = row.name;
    s.squarePrice = row.price;
    // Taken from the table and not from row.color, so that a monochrome game gets 0 here: square 1
    // has 1 in colour and 0 without.
    s.squareColor = tables.colorMap[sq];
    s.rentBase = row.rentBase;
    s.rentHouse1 = row.rentHouse1;
    s.rentHouse2 = row.rentHouse2;
    s.rentHouse3 = row.rentHouse3;
    s.rentHouse4 = row.rentHouse4;
    s.rentHotel = row.rentHotel;
    s.mortgageValue = row.mortgageValue;
    s.houseCost = row.houseCost;
  }
}

}  // namespace estatium
