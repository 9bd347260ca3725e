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

// The entries of colorMap's palette (41 to 56): colour c of the text screen is entry
// 41 + c. On a monochrome display every one of them holds light grey.
struct Palette {
  // The colours in use, by their colour on a colour display.
  static constexpr int black = 41;
  static constexpr int blue = 42;
  static constexpr int red = 45;
  static constexpr int lightGrey = 48;
  static constexpr int lightBlue = 50;
  static constexpr int lightGreen = 51;
  static constexpr int lightRed = 53;
  static constexpr int yellow = 55;
  static constexpr int white = 56;

  // What each colours on the screen.
  static constexpr int keyMenu = lightGreen;            // the key menu on row 25
  static constexpr int cardFrame = white;               // the double frame of the square card
  static constexpr int underColorBar = black;           // behind the blocks of the card's colour bar
  static constexpr int textOnSquareColor = black;       // numbers, names and tokens on a group colour
  static constexpr int cardBodyText = black;            // the rent table and price lines of the card
  static constexpr int cardBody = lightGrey;            // the card's body under its text
  static constexpr int plainText = lightGrey;           // after a card is drawn; the passing GO lines
  static constexpr int dice = white;                    // the dice, their frames and the jail questions
  static constexpr int landingMessages = lightRed;      // the messages of the square landed on
  static constexpr int cashLine = lightGreen;           // the holdings panel: its cash line
  static constexpr int holdingsNote = blue;             // what stands on a property of the panel
  static constexpr int mortgagedNote = red;             // " mortgaged   " in the panel
  static constexpr int jailFreeCardLines = lightGreen;  // the panel's GET OUT OF JAIL FREE lines
};

// One line of a square picture: a palette entry (Palette, 41 to 56) and its text.
struct PictureLine {
  int entry = Palette::black;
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
