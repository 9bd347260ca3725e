// SPDX-License-Identifier: MIT
// The eleven square pictures drawn on the cards of the squares that are not streets:
// which square shows which picture, where each picture starts on the card, and its lines
// with the palette entry each is drawn in. Blanks inside the texts are part of the
// drawings and must stay as they are.
#include "core/picture_tables.h"

namespace estatium {

namespace {

struct LineData {
  int entry;
  const char* text;
};

struct PictureData {
  int rowOffset;  // from row 14
  int colOffset;  // from column 8
  int lineCount;
  LineData lines[9];
};

constexpr PictureData kPictures[11] = {
    // 1: Community Chest, drawn from row 9, column 6.
    {-5,
     -2,
     4,
     {
         {Palette::lightRed, "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"},
         {Palette::lightRed, "█░────────────░█"},
         {Palette::lightRed, "█░     «»     ░█"},
         {Palette::lightRed, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"},
     }},
    // 2: Chance, drawn from row 7, column 9.
    {-7,
     1,
     7,
     {
         {Palette::red, "██████████"},
         {Palette::red, "▀▀      ██"},
         {Palette::red, "  ▄▄▄▄▄▄██"},
         {Palette::red, "  ██▀▀▀▀▀▀"},
         {Palette::red, "  ██"},
         {Palette::red, "  ▄▄"},
         {Palette::red, "  ▀▀"},
     }},
    // 3: the railroads, drawn from row 5, column 5.
    {-9,
     -3,
     9,
     {
         {Palette::black, "RENT             $25"},
         {Palette::black, "If 2 RR's         50"},
         {Palette::black, "If 3 RR's        100"},
         {Palette::black, "If 4 RR's        200"},
         {Palette::black, "     ▄▄▄▄"},
         {Palette::black, "      ██     █████"},
         {Palette::black, "    ▄████████████"},
         {Palette::black, "  ▄▄██▀██▀▀▀▀██"},
         {Palette::black, "Mortgage Value  $100"},
     }},
    // 4: In Jail, drawn from row 7, column 7.
    {-7,
     -1,
     6,
     {
         {Palette::lightBlue, "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄"},
         {Palette::lightBlue, " │  │  │  │  │"},
         {Palette::lightBlue, " │  │  │  │  │"},
         {Palette::lightBlue, " │  │  │  │  │"},
         {Palette::lightBlue, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"},
         {Palette::black, " JUST VISITING"},
     }},
    // 5: Electric Company, drawn from row 5, column 5.
    {-9,
     -3,
     9,
     {
         {Palette::black, "One Utility; 4X dice"},
         {Palette::black, "2 Utilities; 10X dice"},
         {Palette::yellow, "     \\        /"},
         {Palette::yellow, "     - ██████ -"},
         {Palette::yellow, "     - ▐████▌ -"},
         {Palette::yellow, "      / ████ \\ "},
         {Palette::black, "        ▓▓▓▓"},
         {Palette::black, " "},
         {Palette::black, "Mortgage Value  $75"},
     }},
    // 6: Free Parking, drawn from row 8, column 9.
    {-6,
     1,
     4,
     {
         {Palette::red, " ▄▄▄▄▄▄▄"},
         {Palette::red, " ██▄▄▄██"},
         {Palette::red, "████O████"},
         {Palette::red, " █     █"},
     }},
    // 7: Water Works, drawn from row 5, column 5.
    {-9,
     -3,
     9,
     {
         {Palette::black, "One Utility; 4X dice"},
         {Palette::black, "2 Utilities; 10X dice"},
         {Palette::black, "        ▄▄▄▄▄"},
         {Palette::black, "          █"},
         {Palette::black, "    █▄▄▄▄███▄▄▄"},
         {Palette::black, "    █▀▀▀▀▀▀▀▀██"},
         {Palette::black, "             ▀▀"},
         {Palette::black, " "},
         {Palette::black, "Mortgage Value  $75"},
     }},
    // 8: Go To Jail, the word JAIL in block letters; drawn from row 8, column 6.
    {-6,
     -2,
     4,
     {
         {Palette::blue, " ▄▄▄ ▄▄▄▄ ▄ ▄"},
         {Palette::blue, "  █  █  █ █ █"},
         {Palette::blue, "▄ █  █▀▀█ █ █"},
         {Palette::blue, "▀▀▀  ▀  ▀ ▀ ▀▀▀▀"},
     }},
    // 9: Luxury Tax, drawn from row 8, column 10.
    {-6,
     2,
     6,
     {
         {Palette::yellow, " \\ | /"},
         {Palette::yellow, " ▄▓▓▓▄ "},
         {Palette::yellow, "█     █"},
         {Palette::yellow, "█     █"},
         {Palette::yellow, " ▀▀▀▀▀"},
         {Palette::black, "PAY $75"},
     }},
    // 10: GO, drawn from row 7, column 5.
    {-7,
     -3,
     7,
     {
         {Palette::red, "  ▄▄▄▄▄▄ ▄▄▄▄▄▄▄"},
         {Palette::red, "  █      █     █"},
         {Palette::red, "  █  ▀▀█ █     █"},
         {Palette::red, "  █▄▄▄▄█ █▄▄▄▄▄█"},
         {Palette::red, " "},
         {Palette::black, "COLLECT $200 SALARY"},
         {Palette::black, "   AS YOU PASS"},
     }},
    // 11: Income Tax, drawn from row 8, column 11.
    {-6,
     3,
     4,
     {
         {Palette::black, "    ■"},
         {Palette::black, "PAY  10%"},
         {Palette::black, "   OR"},
         {Palette::black, "  $200"},
     }},
};

// Square and picture: the Community Chest and Chance squares share theirs, as do the four
// railroads; the streets have none.
constexpr struct {
  int square;
  int picture;
} kPictureOf[] = {
    {2, 1},  {17, 1}, {33, 1},           // Community Chest
    {7, 2},  {22, 2}, {36, 2},           // Chance
    {5, 3},  {15, 3}, {25, 3}, {35, 3},  // railroads
    {10, 4}, {12, 5}, {20, 6}, {28, 7}, {30, 8}, {38, 9}, {40, 10}, {4, 11},
};

}  // namespace

void loadPictureTables(Tables& t) {
  t.pictureNumber.fill(0);
  for (const auto& p : kPictureOf) t.pictureNumber[p.square] = p.picture;
  for (int k = 1; k <= 11; ++k) {
    const PictureData& data = kPictures[k - 1];
    Picture& pic = t.picture[k];
    pic = Picture{};
    pic.rowOffset = data.rowOffset;
    pic.colOffset = data.colOffset;
    pic.lineCount = data.lineCount;
    for (int j = 1; j <= data.lineCount; ++j) {
      pic.line[static_cast<std::size_t>(j)] = {data.lines[j - 1].entry, data.lines[j - 1].text};
    }
  }
}

}  // namespace estatium
