// SPDX-License-Identifier: MIT
// The square card: golden screens of every kind of card in colour and in monochrome, and
// the rules around them (drawn once per square, the tick, the colours left behind, the
// positions of names and buildings).
//
// Golden screens live in tests/display/golden/. To write them anew after an intended
// change, run the tests with ESTATIUM_UPDATE_GOLDEN=1 in the environment and review the
// changed files before keeping them.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/square_card.h"
#include "tests/display/golden_screen.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::kCardBox;
using testing::TestGame;

const std::filesystem::path kGoldenDir = testing::goldenDirBeside(__FILE__);

// Moves every player's token to square sq.
void standAllOn(TestGame& t, int sq) {
  for (int p = 1; p <= t.g.playerCount; ++p) {
    t.g.occupant[p][t.g.player[p].position] = 0;
    t.g.occupant[p][sq] = p;
    t.g.player[p].position = sq;
  }
}

void show(TestGame& t, int sq) {
  t.g.currentSquare = sq;
  showSquare(t.g, t.g.currentSquare);
}

// --- Golden cards -------------------------------------------------------------------

struct CardCase {
  const char* name;   // golden file
  const char* title;  // what the card shows
  int square;
  const char* colorAnswer;
  std::vector<std::string> players = {"AL", "PC"};
  std::function<void(TestGame&)> prepare = nullptr;
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class GoldenCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(GoldenCardTest, DrawsTheCardAsAPlayerSeesIt) {
  const CardCase& c = GetParam();
  TestGame t(c.players, c.colorAnswer);
  if (c.prepare) c.prepare(t);
  show(t, c.square);
  testing::expectGolden(kGoldenDir, c.name, testing::screenRegion(t, c.title, kCardBox));
}

const CardCase kCards[] = {
    {"card_boardwalk", "BOARDWALK (light blue street), colour", 39, "Y"},
    {"card_boardwalk_mono", "BOARDWALK (light blue street), monochrome", 39, "N"},
    {"card_north_carolina", "NORTH CAROLINA AVENUE (green street, longest name), colour", 32, "Y"},
    {"card_chest", "COMMUNITY CHEST (picture 1), colour", 2, "Y"},
    {"card_chance", "CHANCE (picture 2), colour", 7, "Y"},
    {"card_railroad", "READING RAILROAD (picture 3), colour", 5, "Y"},
    {"card_railroad_mono", "READING RAILROAD (picture 3), monochrome", 5, "N"},
    {"card_jail", "IN JAIL (picture 4), colour", 10, "Y"},
    {"card_electric", "ELECTRIC COMPANY (picture 5, utility), colour", 12, "Y"},
    {"card_free_parking", "FREE PARKING (picture 6), colour", 20, "Y"},
    {"card_water_works", "WATER WORKS (picture 7, utility), colour", 28, "Y"},
    {"card_go_to_jail", "GO TO JAIL (picture 8), colour", 30, "Y"},
    {"card_luxury_tax", "LUXURY TAX (picture 9), colour", 38, "Y"},
    {"card_luxury_tax_mono", "LUXURY TAX (picture 9), monochrome", 38, "N"},
    {"card_go", "GO (picture 10) with AL and PC on it, colour", 40, "Y"},
    {"card_go_mono", "GO (picture 10) with AL and PC on it, monochrome", 40, "N"},
    {"card_income_tax", "INCOME TAX (picture 11), colour", 4, "Y"},
    {"card_five_tokens",
     "ST. JAMES PLACE with five tokens, colour",
     16,
     "Y",
     {"ANN", "BOB", "CY", "DEE", "PC"},
     [](TestGame& t) { standAllOn(t, 16); }},
    {"card_four_houses",
     "VENTNOR AVENUE (yellow) with four houses and AL, colour",
     27,
     "Y",
     {"AL", "PC"},
     [](TestGame& t) {
       t.g.square[27].buildings = 4;
       t.g.occupant[1][40] = 0;
       t.g.occupant[1][27] = 1;
     }},
    {"card_hotel",
     "PARK PLACE with a hotel, colour",
     37,
     "Y",
     {"AL", "PC"},
     [](TestGame& t) { t.g.square[37].buildings = 5; }},
    {"card_hotel_mono",
     "PARK PLACE with a hotel, monochrome",
     37,
     "N",
     {"AL", "PC"},
     [](TestGame& t) { t.g.square[37].buildings = 5; }},
};

INSTANTIATE_TEST_SUITE_P(Cards, GoldenCardTest, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Drawing once -------------------------------------------------------------------

TEST(ShowSquare, DrawsOnceForTwoCallsOnTheSameSquareWithOneTick) {
  TestGame t({"AL", "PC"});
  show(t, 39);
  EXPECT_EQ(t.g.view.lastShownSquare, 39);
  ASSERT_EQ(t.backend.tones.size(), 1u);
  EXPECT_EQ(t.backend.tones[0].hz, 500);
  EXPECT_NEAR(t.backend.tones[0].ticks(), 0.1, 1.0 / 32);
  EXPECT_FALSE(t.backend.tones[0].beep);

  // Scribble on the card: a second call must leave it alone.
  t.con.locate(4, 2);
  t.con.printText("XX", false);
  show(t, 39);
  EXPECT_EQ(t.backend.tones.size(), 1u);
  EXPECT_EQ(t.text(4, 2, 2), "XX");
}

TEST(ShowSquare, WithSoundOffDrawsWithoutTheTick) {
  TestGame t({"AL", "PC"});
  t.g.soundOn = false;
  show(t, 39);
  EXPECT_EQ(t.text(4, 9, 9), "BOARDWALK");
  EXPECT_TRUE(t.backend.tones.empty());
}

TEST(ShowSquare, AnotherSquareReplacesTheWholeCard) {
  TestGame t({"AL", "PC"});
  show(t, 39);  // a street with its rent table
  show(t, 20);  // then a picture
  EXPECT_EQ(t.text(4, 7, 12), "FREE PARKING");
  EXPECT_EQ(t.text(5, 2, 24), std::string(24, ' '));   // the rent line is gone
  EXPECT_EQ(t.text(14, 8, 10), std::string(10, ' '));  // no price
  EXPECT_EQ(t.backend.tones.size(), 2u);
}

TEST(RedrawSquare, ShowsNewBuildingsOnTheCardAlreadyThere) {
  TestGame t({"AL", "PC"});
  show(t, 39);
  t.g.square[39].buildings = 2;
  showSquare(t.g, t.g.currentSquare);  // the same square: nothing happens
  EXPECT_NE(t.text(3, 11, 6), "╒╕ ╒╕ ");
  redrawSquare(t.g, t.g.currentSquare);
  EXPECT_EQ(t.text(3, 11, 6), "╒╕ ╒╕ ");
  EXPECT_EQ(t.backend.tones.size(), 2u);
  EXPECT_EQ(t.g.view.lastShownSquare, 39);
}

// A street's card shows the figures the street has when it is drawn, whatever card of the
// same street was drawn before, in this game or in another, with other figures.
TEST(ShowSquare, AStreetShowsItsFiguresAsTheyAreNow) {
  TestGame first({"AL", "PC"});
  show(first, 39);
  EXPECT_EQ(first.text(5, 10, 8), "RENT $50");
  EXPECT_EQ(first.text(14, 8, 10), "PRICE $400");

  TestGame second({"AL", "PC"}, "N");
  second.g.square[39].rentBase = 45;
  second.g.square[39].houseCost = 150;
  second.g.square[39].squarePrice = 390;
  show(second, 39);
  EXPECT_EQ(second.text(5, 10, 8), "RENT $45");
  EXPECT_EQ(second.text(12, 3, 22), "Houses cost  $150 each");
  EXPECT_EQ(second.text(13, 2, 24), "Hotels, $150  + 4 houses");
  EXPECT_EQ(second.text(14, 8, 10), "PRICE $390");
  EXPECT_EQ(second.fg(5, 2, 24), std::string(24, '7'));  // monochrome: light grey on black
  EXPECT_EQ(second.bg(5, 2, 24), std::string(24, '0'));

  // A figure too wide for its field runs on as a print of it would, over the frame.
  second.g.square[39].rentBase = 123;
  second.g.view.lastShownSquare = 0;
  show(second, 39);
  EXPECT_EQ(second.text(5, 10, 10), "RENT $%123");
  second.g.square[39].rentHouse1 = 123456;
  second.g.view.lastShownSquare = 0;
  show(second, 39);
  EXPECT_EQ(second.text(6, 3, 26), "With 1 House      $%123456");
}

// --- Colours around a card ----------------------------------------------------------

TEST(ShowSquare, LeavesLightGreyOnBlackAfterDrawing) {
  for (const char* answer : {"Y", "N"}) {
    TestGame t({"AL", "PC"}, answer);
    t.con.setColor(12, 1);
    show(t, 38);  // the picture's last line is black in colour mode
    t.con.locate(16, 1);
    t.con.printText("X", false);
    EXPECT_EQ(t.fg(16, 1, 1), "7") << answer;
    EXPECT_EQ(t.bg(16, 1, 1), "0") << answer;
  }
}

TEST(ShowSquare, LeavesTheColourAloneWhenNothingIsDrawn) {
  TestGame t({"AL", "PC"});
  show(t, 38);
  t.con.setColor(12, 1);
  show(t, 38);
  t.con.locate(16, 1);
  t.con.printText("X", false);
  EXPECT_EQ(t.fg(16, 1, 1), "C");
  EXPECT_EQ(t.bg(16, 1, 1), "1");
}

// Every character drawn on any card can be read: never light grey on light grey in
// monochrome, nor any colour on itself in colour.
TEST(ShowSquare, EveryCharacterOnEveryCardIsVisible) {
  for (const char* answer : {"Y", "N"}) {
    TestGame t({"AL", "PC"}, answer);
    for (int sq = 1; sq <= 40; ++sq) {
      if (t.g.square[sq].houseCost > 0) t.g.square[sq].buildings = sq % 6;
      show(t, sq);
      for (int row = 1; row <= 15; ++row) {
        const std::string fg = t.fg(row, 1, 26);
        const std::string bg = t.bg(row, 1, 26);
        for (int col = 1; col <= 26; ++col) {
          if (t.text(row, col, 1) == " ") continue;
          EXPECT_NE(fg[col - 1], bg[col - 1])
              << "square " << sq << " row " << row << " column " << col << " colour " << answer;
        }
      }
    }
  }
}

TEST(ShowSquare, BrightBarShowsBlackNamesWithoutBlinking) {
  TestGame t({"AL", "PC"});
  t.g.occupant[1][40] = 0;
  t.g.occupant[1][26] = 1;
  show(t, 26);  // yellow
  EXPECT_EQ(t.text(2, 2, 5), "AL   ");
  EXPECT_EQ(t.fg(2, 2, 5), "00000");
  EXPECT_EQ(t.bg(2, 2, 5), "EEEEE");
  EXPECT_EQ(t.fg(4, 6, 15), std::string(15, '0'));  // "ATLANTIC AVENUE"
  EXPECT_EQ(t.bg(4, 6, 15), std::string(15, 'E'));
}

// --- Positions ----------------------------------------------------------------------

struct NameCase {
  int square;
  int column;
  const char* name;
};

TEST(ShowSquare, CentresTheNameWithHalvesRoundedUp) {
  const NameCase cases[] = {
      {39, 9, "BOARDWALK"},              // 9 characters
      {32, 3, "NORTH CAROLINA AVENUE"},  // 21
      {40, 13, "."},                     // GO
      {37, 8, "PARK PLACE"},             // 10: no half
      {20, 7, "FREE PARKING"},
  };
  for (const NameCase& c : cases) {
    TestGame t({"AL", "PC"});
    show(t, c.square);
    const int len = static_cast<int>(std::string(c.name).size());
    EXPECT_EQ(t.text(4, c.column, len), c.name);
    EXPECT_EQ(t.text(4, c.column - 1, 1), "█") << c.name;
    EXPECT_EQ(t.text(4, c.column + len, 1), "█") << c.name;
  }
}

struct BuildingCase {
  int buildings;
  int column;
  const char* marks;
};

TEST(ShowSquare, PlacesHousesAndTheHotelOnRowThree) {
  const BuildingCase cases[] = {
      {1, 12, "╒╕ "}, {2, 11, "╒╕ ╒╕ "}, {3, 9, "╒╕ ╒╕ ╒╕ "}, {4, 8, "╒╕ ╒╕ ╒╕ ╒╕ "}, {5, 10, "╒═╤╤═╕"},
  };
  for (const BuildingCase& c : cases) {
    TestGame t({"AL", "PC"});
    t.g.square[11].buildings = c.buildings;
    show(t, 11);
    const int len = c.buildings == 5 ? 6 : 3 * c.buildings;
    EXPECT_EQ(t.text(3, c.column, len), c.marks) << c.buildings;
    EXPECT_EQ(t.text(3, c.column - 1, 1), "█") << c.buildings;
    EXPECT_EQ(t.fg(3, c.column, len), std::string(static_cast<std::size_t>(len), '0'));
    EXPECT_EQ(t.bg(3, c.column, len), std::string(static_cast<std::size_t>(len), '5'));
  }
}

TEST(ShowSquare, HousesCoverTheFifthTokenWhereTheyMeet) {
  TestGame t({"ANN", "BOB", "CY", "DEE", "PC"});
  standAllOn(t, 11);
  show(t, 11);
  EXPECT_EQ(t.text(2, 1, 26), "║ANN  █BOB  █CY   █DEE  █║");
  EXPECT_EQ(t.text(3, 2, 2), "PC");

  // A player standing alone in slot 3 shows in the third place, the others stay blocks.
  TestGame u({"ANN", "BOB", "CY"});
  u.g.occupant[3][40] = 0;
  u.g.occupant[3][11] = 3;
  show(u, 11);
  EXPECT_EQ(u.text(2, 2, 24), "████████████CY   ███████");
}

}  // namespace
}  // namespace estatium
