// SPDX-License-Identifier: MIT
// A very long game: money paid in stops at the most the game keeps, Get Out Of Jail Free
// cards pile up to their most, and a board at every edge saves, reads back exactly and is
// played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/saved_game.h"
#include "display/holdings.h"
#include "finance/debts.h"
#include "finance/mortgage.h"
#include "movement/jail.h"
#include "movement/move.h"
#include "squares/cards.h"
#include "squares/rent.h"
#include "squares/taxes.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/end_game.h"
#include "turn/hang_up.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::TestGame;

constexpr int AL = 1, BO = 2;
// Ten dollars short of the top: every credit below carries the money past it.
constexpr Money kNearTop = kMostMoney - 10;

// The draw that picks card n (1..16).
float cardDraw(int n) { return static_cast<float>(n - 1) / 16 + 0.01f; }

// Makes AL current, his token on square sq.
void standOn(TestGame& t, int sq) {
  testing::placeToken(t.g, AL, sq);
  t.g.currentPlayer = AL;
  t.g.currentSquare = sq;
}

// Stands AL on the card square sq and draws card n of its deck.
void drawCard(TestGame& t, int sq, int n) {
  standOn(t, sq);
  t.backend.scriptRandom(cardDraw(n));
  (void)drawDeckCard(t.g, t.g.currentPlayer, t.g.currentSquare);
}

struct Credit {
  const char* name;
  std::function<Money&(Game&)> credited;  // the money paid in, set to kNearTop first
  std::function<void(TestGame&)> act;
  std::function<void(const Game&)> alsoCheck = [](const Game&) {};
};

Money& alsCash(Game& g) { return g.player[AL].cash; }
Money& bosCash(Game& g) { return g.player[BO].cash; }
Money& pot(Game& g) { return g.freeParkingPot; }

// A card that moves AL past GO, drawn on Chance square sq.
Credit passGoCard(const char* name, int sq, int card) {
  return {name, alsCash, [sq, card](TestGame& t) { drawCard(t, sq, card); }};
}

// Every way money is paid in stops at the top; what is paid out is paid in full.
TEST(MostMoney, EveryCreditStopsAtTheTopAndThePayerPaysInFull) {
  const std::vector<Credit> cases = {
      {"passing GO", alsCash,
       [](TestGame& t) {
         standOn(t, 39);
         t.g.die1 = 1;
         t.g.die2 = 2;
         t.backend.pressChar('\r');  // at "PASSING GO.."
         moveToken(t.g, t.g.currentPlayer);
       }},
      {"a card's amount (BANK ERROR)", alsCash, [](TestGame& t) { drawCard(t, 2, 8); }},
      {"GRAND OPERA OPENING", alsCash, [](TestGame& t) { drawCard(t, 2, 2); },
       [](const Game& g) { EXPECT_EQ(g.player[BO].cash, 1450); }},
      {"ELECTED CHAIRMAN OF THE BOARD, to the others", bosCash, [](TestGame& t) { drawCard(t, 7, 11); },
       [](const Game& g) {
         EXPECT_EQ(g.player[AL].cash, 1400);
         EXPECT_EQ(g.player[3].cash, 1550);
       }},
      passGoCard("ADVANCE TO ST. CHARLES PLACE from square 22", 22, 3),
      passGoCard("TAKE A RIDE ON THE READING", 7, 7),
      passGoCard("ADVANCE TO ILLINOIS AVENUE from square 36", 36, 10),
      passGoCard("the nearest railroad from square 36", 36, 5),
      passGoCard("the nearest utility from square 36", 36, 1),
      {"rent", bosCash,
       [](TestGame& t) {
         t.give(BO, 39);
         standOn(t, 39);
         chargeRent(t.g, t.g.currentPlayer, t.g.currentSquare);
       },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1450); }},
      {"a utility's rent", bosCash,
       [](TestGame& t) {
         t.give(BO, 12);
         standOn(t, 12);
         t.backend.pressFunction(3);
         testing::scriptThrow(t.backend, 3, 4);
         chargeUtility(t.g, t.g.currentPlayer, t.g.currentSquare);
       },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1500 - 28); }},
      {"the Free Parking pot paid out", alsCash,
       [](TestGame& t) {
         standOn(t, 20);
         freeParking(t.g, t.g.currentPlayer);
       },
       [](const Game& g) { EXPECT_EQ(g.freeParkingPot, 500); }},
      {"the Income Tax into the pot", pot,
       [](TestGame& t) {
         standOn(t, 4);
         t.backend.pressChar('Y');
         payIncomeTax(t.g, t.g.currentPlayer);
       },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1300); }},
      {"the Luxury Tax into the pot", pot,
       [](TestGame& t) {
         standOn(t, 38);
         payLuxuryTax(t.g, t.g.currentPlayer);
       },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1425); }},
      {"a card's payment into the pot (PAY SCHOOL TAX)", pot, [](TestGame& t) { drawCard(t, 2, 4); },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1350); }},
      {"the jail fine into the pot", pot,
       [](TestGame& t) {
         standOn(t, 10);
         t.g.player[AL].inJail = true;
         t.backend.pressChar('Y');
         offerJailFine(t.g, t.g.currentPlayer);
       },
       [](const Game& g) { EXPECT_EQ(g.player[AL].cash, 1450); }},
      {"a mortgage", alsCash,
       [](TestGame& t) {
         t.give(AL, 39);
         mortgageLot(t.g, AL, 39);
       }},
      {"buildings sold (F4)", alsCash,
       [](TestGame& t) {
         t.give(AL, 37);
         t.give(AL, 39);
         t.g.square[39].buildings = 5;
         t.g.hotelsLeft = 11;
         t.backend.typeLine("Y");  // sell
         t.backend.typeLine("2");  // BOARDWALK, line 2 of the panel
         t.backend.typeLine("5");  // the hotel
         // The command stops at the next question.
         EXPECT_THROW(mortgageProperty(t.g, t.g.currentPlayer, t.g.currentSquare), ScriptExhausted);
       },
       [](const Game& g) { EXPECT_EQ(g.square[39].buildings, 0); }},
  };
  for (const Credit& c : cases) {
    SCOPED_TRACE(c.name);
    TestGame t({"AL", "BO", "CY"});
    t.g.soundOn = false;
    makeCurrent(t.g, AL);
    c.credited(t.g) = kNearTop;
    c.act(t);
    EXPECT_EQ(c.credited(t.g), kMostMoney);
    c.alsoCheck(t.g);
  }
}

TEST(MostJailFreeCards, ACardDrawnBeyondTheMostIsNotKept) {
  for (const int held : {0, 99, kMostJailFreeCards - 1, kMostJailFreeCards}) {
    SCOPED_TRACE(held);
    TestGame t({"AL", "BO"});
    t.g.soundOn = false;
    t.g.player[AL].jailFreeCards = held;
    drawCard(t, 7, 6);  // GET OUT OF JAIL FREE
    EXPECT_EQ(t.g.player[AL].jailFreeCards, std::min(held + 1, kMostJailFreeCards));
  }
}

// A game that has run long: AL has nearly the top, passes GO and collects past where the
// range of money used to end; the game is then ended with F10 and saved, or its terminal
// goes away and the board of the turn is kept. Either way the board reads back exactly.
TEST(LongGame, CollectingPastTheTopStillSavesAndIsKept) {
  for (const bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "hang-up" : "F10");
    TestGame t({"AL", "BO"});
    Game& g = t.g;
    g.soundOn = false;
    g.player[AL].cash = 9999900;
    g.player[AL].jailFreeCards = 150;
    t.give(AL, 3);
    testing::placeToken(g, AL, 39);
    makeCurrent(g, AL);
    t.backend.pressFunction(3);
    testing::scriptThrow(t.backend, 1, 3);  // past GO to BALTIC AVENUE, his own
    t.backend.pressChar('\r');              // at "PASSING GO.."
    t.backend.pressChar('\r');              // at "PRESS ANY KEY TO CONTINUE..."
    mainLoopStep(g);
    ASSERT_EQ(g.player[AL].position, 3);
    EXPECT_EQ(g.player[AL].cash, kMostMoney);
    const std::string board = encodeSavedGame(g);

    if (hangUp) {
      t.backend.onKeyStarved = []() -> Key { throw PlatformExit{129, "", true}; };
      EXPECT_THROW(mainLoopStep(g), PlatformExit);  // BO's turn waits for a key
      EXPECT_EQ(keepBoardAfterHangUp(g), "the board of this turn is kept in ESTAT.DAT");
    } else {
      t.backend.pressFunction(10);
      t.backend.typeLine("Y");
      try {
        const std::optional<ProgramEnd> end = mainLoopStep(g);
        ASSERT_TRUE(end) << "the game went on";
        EXPECT_EQ(end->exitCode, 0);
      } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "asked again: " << t.line(3) << t.line(4);
        continue;
      }
      EXPECT_EQ(t.line(3), "");  // no failed save
    }
    ASSERT_EQ(t.backend.fileContents[kSavedGameName], board);
    TestGame next;
    next.backend.fileContents = t.backend.fileContents;
    ASSERT_EQ(readSavedGame(next.g), std::nullopt);
    testing::expectReadBackExactly(next.g, g);
  }
}

// Two players: BO, with $118, gives AL $999999 in a trade, the most it lets him give, and
// then lands on AL's VERMONT AVENUE with its hotel. The $550 of rent are paid in full and
// take him past the least money a trade may leave; the debt cannot be covered, and the
// game of two ends with it open. The board is saved and reads back exactly (it once could
// not be saved, the reader refusing a debt past a million).
TEST(LongGame, ADebtLeftByATradeAndTheRentAfterItStillSave) {
  TestGame t({"AL", "BO"});
  Game& g = t.g;
  g.soundOn = false;
  t.give(AL, 8);
  g.square[8].buildings = 5;
  g.hotelsLeft = 11;
  g.player[BO].cash = 118;
  testing::placeToken(g, BO, 5);
  makeCurrent(g, BO);
  t.backend.pressFunction(5);
  for (const char* line : {"AL", "0", "999999", ""}) t.backend.typeLine(line);
  t.backend.pressFunction(3);
  testing::scriptThrow(t.backend, 1, 2);  // to VERMONT AVENUE
  t.backend.typeLine("Y");                // keep the board
  try {
    EXPECT_EQ(mainLoop(g).exitCode, 0);
  } catch (const ScriptExhausted&) {
    FAIL() << "asked again: " << t.line(3) << t.line(4);
  }
  EXPECT_EQ(g.player[AL].cash, 1500 + 999999 + 550);
  EXPECT_EQ(g.player[BO].cash, 118 - 999999 - 550);
  EXPECT_EQ(t.line(3), "");  // no failed save
  ASSERT_EQ(t.backend.fileContents[kSavedGameName], encodeSavedGame(g));
  TestGame next;
  next.backend.fileContents = t.backend.fileContents;
  ASSERT_EQ(readSavedGame(next.g), std::nullopt);
  testing::expectReadBackExactly(next.g, g);
}

// A board at each edge is saved at F10, read back exactly by the next start and played on.
TEST(LongGame, ABoardAtEachEdgeSavesReadsBackAndIsPlayedOn) {
  struct Edge {
    const char* name;
    std::function<void(Game&)> set;
    const char* header;         // AL's holdings header once the game is resumed
    Money cashAfter, potAfter;  // once AL has paid the $200 of the Income Tax
  };
  const std::vector<Edge> edges = {
      {"the most cash", [](Game& g) { g.player[AL].cash = kMostMoney; }, "AL   , you now have $9999999 and;",
       kMostMoney - 200, 700},
      {"the deepest debt a trade leaves", [](Game& g) { g.player[BO].cash = kLeastMoney; },
       "AL   , you now have $   1500 and;", 1300, 700},
      {"the deepest debt", [](Game& g) { g.player[BO].cash = kDeepestDebt; }, "AL   , you now have $   1500 and;", 1300,
       700},
      {"the fullest pot", [](Game& g) { g.freeParkingPot = kMostMoney; }, "AL   , you now have $   1500 and;", 1300,
       kMostMoney},
      {"the most jail cards", [](Game& g) { g.player[AL].jailFreeCards = kMostJailFreeCards; },
       "AL   , you now have $   1500 and;", 1300, 700},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    TestGame t({"AL", "BO"});
    t.g.soundOn = false;
    e.set(t.g);
    t.backend.typeLine("Y");
    try {
      EXPECT_EQ(endGame(t.g).exitCode, 0);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "asked again: " << t.line(3) << t.line(4);
      continue;
    }
    const std::string board = encodeSavedGame(t.g);
    ASSERT_EQ(t.backend.fileContents[kSavedGameName], board) << t.line(3) << t.line(4);

    // The next start: colour, a continued game.
    TestGame next;
    next.backend.fileContents = t.backend.fileContents;
    next.g.colorAnswer = "Y";
    ASSERT_EQ(buildGame(next.g, true), std::nullopt);
    testing::expectReadBackExactly(next.g, t.g);
    EXPECT_EQ(next.text(1, 40, 33), e.header);
    const int cards = next.g.player[AL].jailFreeCards;
    // A card line on every row of the panel, or none.
    for (const int row : {2, 24}) {
      EXPECT_EQ(testing::trimmed(next.text(row, 40, 41)), cards > 0 ? "GET OUT OF JAIL FREE" : "") << row;
    }
    EXPECT_EQ(next.text(25, 1, 8), "<F1>NXT ");

    // AL throws 1 and 3 to the Income Tax and pays his $200.
    next.g.soundOn = false;
    next.backend.pressFunction(3);
    testing::scriptThrow(next.backend, 1, 3);
    next.backend.pressChar('Y');   // the $200
    next.backend.pressChar('\r');  // at "PRESS ANY KEY TO CONTINUE..."
    mainLoopStep(next.g);
    EXPECT_EQ(next.g.player[AL].position, 4);
    EXPECT_EQ(next.g.player[AL].cash, e.cashAfter);
    EXPECT_EQ(next.g.freeParkingPot, e.potAfter);
  }
}

}  // namespace
}  // namespace estatium
