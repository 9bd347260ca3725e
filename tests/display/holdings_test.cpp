// SPDX-License-Identifier: MIT
// The holdings panel: golden screens of panels short and long, human and computer, in
// colour and in monochrome, and the rules around them (the clearing of the last panel,
// the notes, the card lines, blinking switched off).
//
// Golden screens live in tests/display/golden/. To write them anew after an intended
// change, run the tests with ESTATIUM_UPDATE_GOLDEN=1 in the environment and review the
// changed files before keeping them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/saved_game.h"
#include "display/holdings.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "tests/display/golden_screen.h"
#include "tests/support/test_game.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::kPanelRegion;
using testing::TestGame;

const std::filesystem::path kGoldenDir = testing::goldenDirBeside(__FILE__);

// The 28 properties in board order.
constexpr int kProperties[28] = {1,  3,  5,  6,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19,
                                 21, 23, 24, 25, 26, 27, 28, 29, 31, 32, 34, 35, 37, 39};

void giveFirst(TestGame& t, int p, int count) {
  for (int k = 0; k < count; ++k) t.give(p, kProperties[k]);
}

// The key menu, as the playing screen has it on row 25.
void drawKeyMenu(TestGame& t) {
  t.con.setColor(t.g.tables->colorMap[51], 0);
  t.con.locate(25, 1);
  t.con.printText(kKeyMenu, false);
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// --- Golden panels ------------------------------------------------------------------

struct PanelCase {
  const char* name;   // golden file
  const char* title;  // what the panel shows
  const char* colorAnswer;
  std::function<void(TestGame&)> prepare;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class GoldenPanelTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(GoldenPanelTest, DrawsThePanelAsAPlayerSeesIt) {
  const PanelCase& c = GetParam();
  TestGame t({"ALICE", "PC"}, c.colorAnswer);
  t.g.view.lastShownSquare = 40;  // the card of GO is on screen
  drawKeyMenu(t);
  c.prepare(t);
  showHoldings(t.g, t.g.currentPlayer);
  testing::expectGolden(kGoldenDir, c.name, testing::screenRegion(t, c.title, kPanelRegion));
}

// Three lines: a mortgaged railroad, three houses and a hotel; and one jail-free card.
void threeBuiltAndMortgaged(TestGame& t) {
  t.give(1, 5);
  t.give(1, 37);
  t.give(1, 39);
  t.g.square[5].squareCode = SquareCode::fromRaw(21);
  t.g.square[37].buildings = 3;
  t.g.square[39].buildings = 5;
  t.g.player[1].jailFreeCards = 1;
  t.g.player[1].cash = 312;
}

const PanelCase kPanels[] = {
    {"panel_none", "ALICE with $1500 and nothing, colour", "Y", [](TestGame&) {}},
    {"panel_card_only", "ALICE with no property and a jail-free card, colour", "Y",
     [](TestGame& t) { t.g.player[1].jailFreeCards = 1; }},
    {"panel_three", "ALICE: mortgaged, 3 houses, hotel, a card; colour", "Y", threeBuiltAndMortgaged},
    {"panel_three_mono", "ALICE: mortgaged, 3 houses, hotel, a card; monochrome", "N", threeBuiltAndMortgaged},
    {"panel_computer_23", "PC with 23 properties, a card and -$250: no card line, colour", "Y",
     [](TestGame& t) {
       t.g.currentPlayer = 2;
       giveFirst(t, 2, 23);
       t.g.player[2].jailFreeCards = 1;
       t.g.player[2].cash = -250;
       t.g.square[1].buildings = 1;
       t.g.square[3].buildings = 2;
       t.g.square[6].buildings = 4;
     }},
    {"panel_24", "ALICE with 24 properties: the first 23 shown, colour", "Y", [](TestGame& t) { giveFirst(t, 1, 24); }},
    {"panel_24_mono", "ALICE with 24 properties: the first 23 shown, monochrome", "N",
     [](TestGame& t) { giveFirst(t, 1, 24); }},
    {"panel_22_two_cards", "ALICE with 22 properties and two cards: one card line, colour", "Y",
     [](TestGame& t) {
       giveFirst(t, 1, 22);
       t.g.player[1].jailFreeCards = 2;
     }},
};

INSTANTIATE_TEST_SUITE_P(Panels, GoldenPanelTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Header -------------------------------------------------------------------------

TEST(ShowHoldings, HumanHeaderShowsNameInWhiteAndCashInTheField) {
  for (const char* answer : {"Y", "N"}) {
    TestGame t({"AL", "PC"}, answer);
    t.g.player[1].cash = -25;
    showHoldings(t.g, t.g.currentPlayer);
    EXPECT_EQ(t.text(1, 40, 33), "AL   , you now have $    -25 and;") << answer;
    EXPECT_EQ(t.fg(1, 40, 6), "FFFFFF") << answer;
    EXPECT_EQ(t.fg(1, 46, 27), std::string(27, answer[0] == 'Y' ? 'A' : '7')) << answer;
    EXPECT_EQ(t.bg(1, 40, 33), std::string(33, '0')) << answer;
  }
}

// However large the cash, the header stays on its row inside the panel: the square card
// beside it is untouched.
TEST(ShowHoldings, TheHeaderOfAnyCashStaysInsideThePanel) {
  for (const Money cash : {1e30f, -3.4e38f, 9999999827968.0f}) {
    TestGame t({"JOHNY", "PC"});
    showSquare(t.g, t.g.currentSquare);
    const std::string row2 = t.line(2);
    t.g.player[1].cash = cash;
    showHoldings(t.g, t.g.currentPlayer);
    EXPECT_EQ(t.text(1, 40, 20), "JOHNY, you now have ") << cash;
    EXPECT_EQ(t.text(1, 80, 1), " ") << cash;
    EXPECT_EQ(t.line(2), row2) << cash;
  }
}

TEST(ShowHoldings, ComputerHeaderSpeaksInTheFirstPerson) {
  TestGame t({"AL", "PC"});
  t.g.currentPlayer = 2;
  t.g.player[2].cash = 1234.5f;
  showHoldings(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.text(1, 40, 24), "I now have $   1235 and;");
  EXPECT_EQ(t.fg(1, 40, 24), std::string(24, 'A'));
}

// --- Property lines -----------------------------------------------------------------

struct NoteCase {
  int code;  // squareCode of BALTIC AVENUE, owned by player 1
  int buildings;
  const char* note;
  char colourFg;  // colour mode; monochrome is always 7
};

TEST(ShowHoldings, NoteTellsMortgageFirstThenBuildings) {
  const NoteCase cases[] = {
      {1, 0, "             ", '1'},  {1, 1, " with 1 house", '1'},  {11, 2, "with 2 houses", '1'},
      {11, 4, "with 4 houses", '1'}, {11, 5, " with a hotel", '1'}, {21, 0, " mortgaged   ", '4'},
      {21, 3, " mortgaged   ", '4'},  // a mortgage comes before what stands on it
  };
  for (const char* answer : {"Y", "N"}) {
    for (const NoteCase& c : cases) {
      TestGame t({"AL", "PC"}, answer);
      t.give(1, 3);
      t.g.square[3].squareCode = SquareCode::fromRaw(c.code);
      t.g.square[3].buildings = c.buildings;
      showHoldings(t.g, t.g.currentPlayer);
      EXPECT_EQ(t.text(2, 66, 13), c.note) << c.code << "/" << c.buildings;
      const char fg = answer[0] == 'Y' ? c.colourFg : '7';
      EXPECT_EQ(t.fg(2, 66, 13), std::string(13, fg)) << c.code << "/" << c.buildings;
      EXPECT_EQ(t.bg(2, 66, 13), std::string(13, '0'));
      EXPECT_EQ(t.text(2, 79, 1), " ");
    }
  }
}

struct LineCase {
  int square;
  int nameColumn;
  const char* name;
  char bg;  // colour mode
};

std::string repeated(std::string_view s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(ShowHoldings, LineCentresTheNameOnTheGroupColour) {
  const LineCase cases[] = {
      {39, 50, "BOARDWALK", '9'},              // bright: black with the blink flag
      {32, 44, "NORTH CAROLINA AVENUE", '2'},  // 21 characters: the half rounds up
      {26, 47, "ATLANTIC AVENUE", 'E'},
      {37, 49, "PARK PLACE", '9'},  // 10 characters: no half
      {12, 46, "ELECTRIC COMPANY", '7'},
  };
  for (const LineCase& c : cases) {
    TestGame t({"AL", "PC"});
    t.give(1, c.square);
    showHoldings(t.g, t.g.currentPlayer);
    const int len = static_cast<int>(std::string(c.name).size());
    const int before = c.nameColumn - 42;
    const int after = 66 - c.nameColumn - len;
    const auto colour = [](char ch, int n) { return std::string(static_cast<std::size_t>(n), ch); };
    EXPECT_EQ(t.text(2, 40, 26), " 1" + repeated("█", before) + c.name + repeated("█", after));
    // Number and name black on the bar, nowhere blinking; the bar reaches column 65.
    EXPECT_EQ(t.fg(2, 40, 26), "00" + colour(c.bg, before) + colour('0', len) + colour(c.bg, after)) << c.name;
    EXPECT_EQ(t.bg(2, 40, 26), colour(c.bg, 2) + colour('0', before) + colour(c.bg, len) + colour('0', after))
        << c.name;
  }
}

TEST(ShowHoldings, NumbersTheLinesInDeedOrder) {
  TestGame t({"AL", "PC"});
  t.give(1, 39);
  t.give(1, 1);  // re-sorted by the group marks: MEDITERANEAN first
  showHoldings(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.text(2, 40, 26), " 1███MEDITERANEAN AVENUE██");
  EXPECT_EQ(t.text(3, 40, 26), " 2████████BOARDWALK███████");
}

// --- Cards and the bottom of the panel ----------------------------------------------

TEST(ShowHoldings, CardLinesFollowTheLastProperty) {
  TestGame t({"AL", "PC"});
  giveFirst(t, 1, 2);
  t.g.player[1].jailFreeCards = 2;
  showHoldings(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.text(4, 39, 22), " GET OUT OF JAIL FREE ");
  EXPECT_EQ(t.text(5, 39, 22), " GET OUT OF JAIL FREE ");
  EXPECT_EQ(t.fg(4, 40, 20), std::string(20, 'A'));
  EXPECT_EQ(t.text(6, 39, 41), blanks(41));
}

TEST(ShowHoldings, NeverWritesTheKeyMenuRow) {
  TestGame t({"AL", "PC"});
  drawKeyMenu(t);
  const std::string menu = t.text(25);
  // The last panel held all 28 properties and both cards: its clearing would reach row
  // 31; the new one has 22 properties and two cards, the second of which would fall on
  // row 25.
  t.g.currentPlayer = 2;
  giveFirst(t, 2, 28);
  t.g.player[2].jailFreeCards = 2;
  showHoldings(t.g, t.g.currentPlayer);
  t.g.currentPlayer = 1;
  t.g.player[1].jailFreeCards = 2;
  for (int k = 0; k < 22; ++k) t.g.player[1].deeds[k + 1] = kProperties[k];
  t.g.player[1].deedCount = 22;
  showHoldings(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.text(25), menu);
  EXPECT_EQ(t.text(24, 40, 20), "GET OUT OF JAIL FREE");
}

// --- Clearing the last panel --------------------------------------------------------

// The clearing writes blanks in light green; cells never written keep the grey of a
// blank screen. So the colour of blank cells shows how far the clearing went.
TEST(ShowHoldings, ClearsAsManyRowsAsTheLastPlayerNowNeeds) {
  TestGame t({"AL", "BO", "PC"});
  giveFirst(t, 2, 4);
  t.g.player[2].jailFreeCards = 1;
  t.g.view.lastHoldingsPlayer = 2;       // n = 4 + 1 + 3 = 8
  showHoldings(t.g, t.g.currentPlayer);  // player 1: header only
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(t.fg(row, 39, 41), std::string(41, 'A')) << row;
  for (int row = 9; row <= 24; ++row) EXPECT_EQ(t.fg(row, 39, 41), std::string(41, '7')) << row;
  EXPECT_EQ(t.g.view.lastHoldingsPlayer, 1);
}

// A bankrupt player's slot is taken by the next player, whose counts may be far smaller
// than the panel on screen: none of the old lines may stay.
TEST(ShowHoldings, BlanksOldLinesBelowTheCountedRows) {
  TestGame t({"AL", "BO", "PC"});
  giveFirst(t, 1, 12);
  t.g.player[1].jailFreeCards = 1;
  showHoldings(t.g, t.g.currentPlayer);
  ASSERT_EQ(t.text(14, 40, 20), "GET OUT OF JAIL FREE");

  // Slot 1 now holds a player with one property.
  t.g.player[1] = Player{};
  t.g.player[1].playerName = "BO   ";
  t.g.player[1].deedCount = 1;
  t.g.player[1].deeds[1] = 39;
  showHoldings(t.g, t.g.currentPlayer);  // n = 1 + 0 + 3 = 4
  EXPECT_EQ(t.text(2, 40, 26), " 1████████BOARDWALK███████");
  for (int row = 3; row <= 24; ++row) {
    EXPECT_EQ(t.text(row, 39, 41), blanks(41)) << row;
    EXPECT_EQ(t.bg(row, 39, 41), std::string(41, '0')) << row;
  }
}

// --- The square card and the display fields -----------------------------------------

// The views draw what they are given and change nothing of the game: neither whose turn
// it is nor the square in play, however the panel and the card shown differ from them.
TEST(ShowHoldings, ThePanelAndTheCardOfOthersChangeNothingOfTheGame) {
  TestGame t({"AL", "BOB"});
  t.give(2, 39);
  t.g.player[2].position = 10;
  t.g.currentPlayer = 1;
  t.g.currentSquare = 40;
  const std::string board = encodeSavedGame(t.g);
  showHoldings(t.g, 2);
  showSquare(t.g, 5);
  EXPECT_EQ(t.text(1, 40, 5), "BOB  ");
  EXPECT_NE(t.text(2, 42, 24).find("BOARDWALK"), std::string::npos) << t.line(2);
  EXPECT_NE(t.text(4, 1, 37).find("READING"), std::string::npos) << t.line(4);
  EXPECT_EQ(t.g.currentPlayer, 1);
  EXPECT_EQ(t.g.currentSquare, 40);
  EXPECT_EQ(encodeSavedGame(t.g), board);
}

// A console on which blinking is still on: every property line switches it off, so that
// the bright group colours show as backgrounds.
TEST(ShowHoldings, PropertyLineSwitchesBlinkingOff) {
  for (const int deeds : {0, 1}) {
    HeadlessBackend backend;
    Console con(backend);
    Game g(con);
    g.colorAnswer = ColorAnswer::color;
    g.playerCount = 1;
    g.player[1].playerName = "AL   ";
    setStartValues(g);
    g.currentPlayer = 1;
    g.currentSquare = 40;
    g.view.lastShownSquare = 40;
    if (deeds == 1) {
      g.player[1].deedCount = 1;
      g.player[1].deeds[1] = 39;
      g.square[39].squareCode = SquareCode::fromRaw(1);
    }
    showHoldings(g, g.currentPlayer);
    EXPECT_EQ(con.blinkDisabled(), deeds == 1);
    if (deeds == 1) {
      con.flush();
      EXPECT_EQ(backend.bgRow(2).substr(39, 2), "99");
      EXPECT_EQ(backend.fgRow(2).substr(39, 2), "00");
    }
  }
}

}  // namespace
}  // namespace estatium
