// SPDX-License-Identifier: MIT
// The fixed tables every game reads and none changes: the colour map, the two decks and
// the square pictures. They are built once, one set for a colour display and one for a
// monochrome one; a game holds the set its colour answer chose.
#pragma once

#include <array>
#include <string>

#include "core/money.h"
#include "core/table.h"

namespace estatium {

// One line of a square picture: a palette entry (41 to 56) and its text.
struct PictureLine {
  int entry = 41;
  std::string text;
};

struct Picture {
  int rowOffset = 0;  // the picture starts at row 14 + rowOffset
  int colOffset = 0;  // and column 8 + colOffset
  int lineCount = 0;
  std::array<PictureLine, 10> line{};  // lines 1..lineCount
};

struct Tables {
  // Entries 1..40 are the squares' colours, 41..56 the palette: colour c is entry 41 + c.
  Table<int, 56> colorMap;

  // The card decks, cards 1 to 16; a line holding "." stands for a line without words.
  Table<std::string, 16> chestText1, chestText2, chestText3;
  Table<Money, 16> chestAmount;
  Table<std::string, 16> chanceText1, chanceText2, chanceText3;
  Table<Money, 16> chanceAmount;

  // The square pictures: pictureNumber[sq] is 1..11, or 0 for a street.
  Table<int, 40> pictureNumber;
  Table<Picture, 11> picture;
};

// The tables for a colour display, or for a monochrome one: there every square's colour
// is 0 and every palette entry light grey (7).
const Tables& fixedTables(bool colour);

}  // namespace estatium
