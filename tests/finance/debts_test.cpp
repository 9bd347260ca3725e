// SPDX-License-Identifier: MIT
// Settling a debt: the net-worth test on entry, a human's sales and mortgages with every
// refusal, and the computer's own order of selling and mortgaging. These are the steps F4
// runs too; what F4 adds is tested in mortgage_test.cpp.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game.h"
#include "finance/debts.h"
#include "tests/finance/debt_fixture.h"

namespace estatium {
namespace {

using testing::DebtGame;
using testing::ScreenLog;
using testing::TestGame;

constexpr int AL = 1;

TEST(DebtEntry, ANetWorthOfOneIsAskedBelowOneIsNot) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    Money cash;
    bool ownsRailroad;
    enum { asked, bankrupt, gameOver } outcome;
  };
  const Case cases[] = {
      {"worth exactly 1, three players", {"AL", "BO", "CY"}, -99, true, Case::asked},
      {"worth 0.5, three players", {"AL", "BO", "CY"}, -99.5f, true, Case::bankrupt},
      {"worth exactly 1, two players", {"AL", "BO"}, -99, true, Case::asked},
      {"worth 0.5, two players", {"AL", "BO"}, -99.5f, true, Case::gameOver},
      {"$20 and no properties owing $50 tax, three players", {"AL", "BO", "CY"}, -30, false, Case::bankrupt},
      {"$20 and no properties owing $50 tax, two players", {"AL", "BO"}, -30, false, Case::gameOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DebtGame d(c.names);
    if (c.ownsRailroad) d.t.give(AL, 5);  // mortgage value 100
    d.inDebt(AL, c.cash, 4);
    d.g.soundOn = true;  // the tone sweeps after a bankruptcy hold its message on screen
    const double before = d.t.backend.now();
    const bool cameBack = d.run();

    switch (c.outcome) {
      case Case::asked:
        EXPECT_FALSE(cameBack);
        EXPECT_EQ(d.t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
        EXPECT_EQ(d.t.text(18, 1, 33), "MORTGAGE UNTIL YOU HAVE SATISFIED");
        EXPECT_EQ(d.t.text(19, 1, 21), "YOUR DEBT OF $    -99");
        EXPECT_EQ(d.t.text(20, 1, 29), "MORTGAGE... WHICH PROPERTY...");
        break;
      case Case::bankrupt:
        EXPECT_TRUE(cameBack);
        EXPECT_EQ(d.g.playerCount, 2);
        EXPECT_EQ(d.g.player[AL].playerName, "BO   ");
        EXPECT_TRUE(d.log.showed(17, "AL    YOU ARE BROKE!!!!"));
        EXPECT_FALSE(d.g.gameOverFlag);
        break;
      case Case::gameOver:
        // Nothing else changes and nothing is shown: the caller ends the game.
        EXPECT_TRUE(cameBack);
        EXPECT_TRUE(d.g.gameOverFlag);
        EXPECT_EQ(d.g.player[AL].cash, c.cash);
        EXPECT_EQ(d.g.square[5].squareCode, c.ownsRailroad ? AL : 0);
        EXPECT_EQ(d.g.playerCount, 2);
        EXPECT_EQ(d.t.backend.now(), before);
        EXPECT_EQ(d.t.line(17), "");
        break;
    }
  }
}

// AL holds MEDITERANEAN and BALTIC AVENUE (houses cost 50, mortgage value 30) and
// READING RAILROAD (mortgage value 100): lines 1 to 3 of his panel.
struct HumanDebtGame : DebtGame {
  HumanDebtGame() : DebtGame({"AL", "BO", "CY"}) {
    t.give(AL, 1);
    t.give(AL, 3);
    t.give(AL, 5);
  }
  // Houses or a hotel on a street, taken from the bank.
  void build(int sq, int n) {
    g.square[sq].buildings = n;
    if (n == 5) {
      g.hotelsLeft -= 1;
    } else {
      g.housesLeft -= n;
    }
  }
};

struct HumanDebt : ::testing::Test, HumanDebtGame {};

TEST_F(HumanDebt, ASaleToExactlyZeroIsAskedAgain) {
  build(1, 2);
  inDebt(AL, -50, 4);
  t.backend.typeLine("Y");
  t.backend.typeLine("1");
  t.backend.typeLine("2");
  EXPECT_FALSE(run());
  EXPECT_EQ(g.player[AL].cash, 0);
  EXPECT_EQ(g.square[1].buildings, 0);
  EXPECT_EQ(g.housesLeft, 32);
  // The card of the street sold from is drawn again without its houses.
  EXPECT_EQ(g.view.lastShownSquare, 1);
  EXPECT_EQ(t.text(3, 11, 6), "██████");
  // Back in the debt loop with a debt of 0, and no buildings left to offer.
  EXPECT_EQ(t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
  EXPECT_EQ(t.text(19, 1, 21), "YOUR DEBT OF $      0");
  EXPECT_EQ(t.text(20, 1, 29), "MORTGAGE... WHICH PROPERTY...");
}

TEST_F(HumanDebt, AMortgageToExactlyZeroEnds) {
  g.soundOn = true;  // the tone sweep of the close holds the message on screen
  inDebt(AL, -30, 4);
  t.backend.typeLine("1");  // MEDITERANEAN AVENUE, mortgage value 30
  EXPECT_TRUE(run());
  EXPECT_EQ(g.player[AL].cash, 0);
  EXPECT_EQ(g.square[1].squareCode, AL + 20);
  EXPECT_TRUE(log.showed(21, "MEDITERANEAN AVENUE MORTGAGED"));
  EXPECT_TRUE(log.showed(22, "FOR $  30"));
  // The close turns the card back to the square of the debt and clears the messages.
  EXPECT_EQ(g.currentSquare, 4);
  EXPECT_EQ(g.view.lastShownSquare, 4);
  EXPECT_EQ(t.line(21), "");
}

TEST_F(HumanDebt, SellingBuildingsPaysHalfAndReturnsThemToTheBank) {
  struct Case {
    const char* what;
    int standing, sold, left;
    Money paid;
    int housesBack, hotelsBack;
    const char* count;  // a hotel counts as one building
  };
  const Case cases[] = {
      {"2 of a hotel's 5 leave 3 houses", 5, 2, 3, 50, 2, 0, "YOU HAVE  1 HOUSES OR HOTELS"},
      {"the whole hotel", 5, 5, 0, 125, 0, 1, "YOU HAVE  1 HOUSES OR HOTELS"},
      {"1 of 4 houses", 4, 1, 3, 25, 1, 0, "YOU HAVE  4 HOUSES OR HOTELS"},
      {"all 3 houses", 3, 3, 0, 75, 3, 0, "YOU HAVE  3 HOUSES OR HOTELS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HumanDebtGame x;
    x.build(1, c.standing);
    x.g.housesLeft = 20;
    x.g.hotelsLeft = 10;
    x.inDebt(AL, -10, 4);
    x.t.backend.typeLine("Y");
    x.t.backend.typeLine("1");
    x.t.backend.typeLine(std::to_string(c.sold));
    EXPECT_TRUE(x.run());  // the sale covers the debt
    EXPECT_EQ(x.g.square[1].buildings, c.left);
    EXPECT_EQ(x.g.player[AL].cash, -10 + c.paid);
    EXPECT_EQ(x.g.housesLeft, 20 + c.housesBack);
    EXPECT_EQ(x.g.hotelsLeft, 10 + c.hotelsBack);
    EXPECT_TRUE(x.log.showed(20, c.count));
  }
}

TEST_F(HumanDebt, TheHouseCountIsRefusedUnlessItIsWholeAndStandsThere) {
  enum Outcome { refused, cancelled, soldOne };
  struct Case {
    const char* typed;
    Outcome outcome;
  };
  const Case cases[] = {
      {"3", refused},     {"-1", refused},  {"1.5", refused}, {"0.5", refused},   {"99999999999999999999", refused},
      {"-1E40", refused}, {"0", cancelled}, {"", cancelled},  {"ALL", cancelled}, {"-0", cancelled},
      {"1E3", soldOne},  // the number at the start of the text is 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HumanDebtGame x;
    x.build(1, 2);
    x.inDebt(AL, -100, 4);
    x.t.backend.typeLine("Y");
    x.t.backend.typeLine("1");
    x.t.backend.typeLine(c.typed);
    EXPECT_FALSE(x.run());
    switch (c.outcome) {
      case refused: {
        EXPECT_EQ(x.g.square[1].buildings, 2);
        EXPECT_EQ(x.g.player[AL].cash, -100);
        // The message is cleared at once and the question is back without a pause; only
        // its 39th character, beyond the 38 columns cleared, stays on row 19.
        const auto askedAt = x.log.firstShown(18, "TO SELL..");
        ASSERT_TRUE(askedAt.has_value());
        EXPECT_EQ(x.t.backend.now(), *askedAt);
        EXPECT_EQ(x.t.text(19, 39, 1), "!");
        EXPECT_EQ(x.t.text(17, 1, 27), "HOW MANY HOUSES DO YOU WISH");
        EXPECT_EQ(x.t.text(18, 1, 9), "TO SELL..");
        EXPECT_EQ(x.t.text(19, 1, 38), std::string(38, ' '));
        break;
      }
      case cancelled:
        EXPECT_EQ(x.g.square[1].buildings, 2);
        EXPECT_EQ(x.t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
        EXPECT_EQ(x.t.text(20, 1, 29), "DO YOU WISH TO SELL HOUSES...");
        break;
      case soldOne:
        EXPECT_EQ(x.g.square[1].buildings, 1);
        EXPECT_EQ(x.g.player[AL].cash, -75);
        EXPECT_EQ(x.g.housesLeft, 31);
        break;
    }
  }
}

TEST_F(HumanDebt, ThePropertyToSellFromMustCarryBuildings) {
  enum Outcome { noBuildings, cancelled, howMany };
  struct Case {
    const char* typed;
    Outcome outcome;
    int cardShown;  // the card drawn for the answer, 0 for none
  };
  const Case cases[] = {
      {"2", noBuildings, 3},  // BALTIC AVENUE stands empty
      {"4", noBuildings, 0},     {"-1", noBuildings, 0}, {"0.4", noBuildings, 0}, {"9999999999999", noBuildings, 0},
      {"-1E30", noBuildings, 0}, {"0", cancelled, 0},    {"NONE", cancelled, 0},  {"1.4", howMany, 1},
      {"0.5", howMany, 1},   // halves round away from zero
      {"1E30", howMany, 1},  // the number before the exponent is 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HumanDebtGame x;
    x.build(1, 1);
    x.inDebt(AL, -100, 4);
    x.g.view.lastShownSquare = 4;
    x.t.backend.typeLine("Y");
    x.t.backend.typeLine(c.typed);
    EXPECT_FALSE(x.run());
    EXPECT_EQ(x.g.view.lastShownSquare, c.cardShown == 0 ? 4 : c.cardShown);
    switch (c.outcome) {
      case noBuildings: {
        // A fixed pause of 1600 steps, then the same question with the same count.
        const auto at = x.log.firstShown(23, "NO BUILDINGS TO SELL HERE!!");
        ASSERT_TRUE(at.has_value());
        EXPECT_DOUBLE_EQ(x.t.backend.now() - *at, x.steps(1600));
        EXPECT_EQ(x.t.text(20, 1, 28), "YOU HAVE  1 HOUSES OR HOTELS");
        EXPECT_EQ(x.t.text(22, 1, 11), "TO SELL....");
        EXPECT_EQ(x.t.line(23), "");
        break;
      }
      case cancelled: EXPECT_EQ(x.t.text(20, 1, 29), "DO YOU WISH TO SELL HOUSES..."); break;
      case howMany: EXPECT_EQ(x.t.text(17, 1, 27), "HOW MANY HOUSES DO YOU WISH"); break;
    }
  }
}

TEST_F(HumanDebt, TheSellQuestionTakesYesOrNoInEitherCase) {
  build(1, 1);
  inDebt(AL, -100, 4);
  t.backend.typeLine("MAYBE");
  t.backend.typeLine("");
  t.backend.typeLine("n");
  EXPECT_FALSE(run());
  EXPECT_EQ(t.beeps(), 2u);
  EXPECT_EQ(t.text(20, 1, 29), "MORTGAGE... WHICH PROPERTY...");

  HumanDebtGame x;
  x.build(1, 1);
  x.inDebt(AL, -100, 4);
  x.t.backend.typeLine("yes");
  EXPECT_FALSE(x.run());
  EXPECT_EQ(x.t.beeps(), 0u);
  EXPECT_EQ(x.t.text(22, 1, 11), "TO SELL....");
}

TEST_F(HumanDebt, AMortgageIsRefusedForAStrangerBuildingsOrASecondMortgage) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"0", "YOU DON'T OWN IT!!"},
      {"4", "YOU DON'T OWN IT!!"},
      {"-2", "YOU DON'T OWN IT!!"},
      {"0.3", "YOU DON'T OWN IT!!"},
      {"1E9", "CAN'T MORTGAGE.... THE HOUSES..."},  // the 1 before the exponent is taken
      {"12345678901234567890", "YOU DON'T OWN IT!!"},
      {"RAILROAD", "YOU DON'T OWN IT!!"},
      {"1", "CAN'T MORTGAGE.... THE HOUSES..."},
      {"3", "CAN'T SECOND MORTGAGE...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HumanDebtGame x;
    x.build(1, 1);
    x.g.square[5].squareCode = AL + 20;
    x.inDebt(AL, -100, 4);
    x.t.backend.typeLine("N");
    x.t.backend.typeLine(c.typed);
    EXPECT_FALSE(x.run());
    const auto at = x.log.firstShown(21, c.message);
    ASSERT_TRUE(at.has_value());
    // The message stays for the pause, then the debt loop asks again from the start.
    EXPECT_DOUBLE_EQ(x.t.backend.now() - *at, x.steps(3 * 2000));
    EXPECT_EQ(x.t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
    EXPECT_EQ(x.t.text(20, 1, 29), "DO YOU WISH TO SELL HOUSES...");
    EXPECT_EQ(x.g.player[AL].cash, -100);
  }
}

TEST_F(HumanDebt, OnlyTheStreetsOwnBuildingsStopItsMortgage) {
  build(1, 3);
  inDebt(AL, -10, 4);
  t.backend.typeLine("N");
  t.backend.typeLine("2");  // BALTIC AVENUE, empty although its group carries houses
  EXPECT_TRUE(run());
  EXPECT_EQ(g.square[3].squareCode, AL + 20);
  EXPECT_EQ(g.square[1].squareCode, AL + 10);  // the rest of the group keeps its mark
  EXPECT_EQ(g.player[AL].cash, 20);
}

// The computer decides by itself; nothing is asked.
TEST(ComputerDebt, SellsAndMortgagesInItsOwnOrder) {
  constexpr int PC = 2;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> deeds;  // square and buildings
    Money cash;
    std::vector<std::pair<int, int>> after;  // square and its code * 10 + buildings
    Money cashAfter;
    int housesBack, hotelsBack;
  };
  const Case cases[] = {
      {"loose lots in list order until the cash is above 0",
       {{5, 0}, {12, 0}, {15, 0}},
       -50,
       {{5, 220}, {12, 20}, {15, 20}},
       50,
       0,
       0},
      {"a cash of exactly 0 after the loose lots leaves the groups alone",
       {{1, 0}, {3, 0}, {5, 0}},
       -100,
       {{1, 120}, {3, 120}, {5, 220}},
       0,
       0,
       0},
      {"a loose lot that brings exactly 0 is followed by the next",
       {{5, 0}, {15, 0}},
       -100,
       {{5, 220}, {15, 220}},
       100,
       0,
       0},
      {"one house from each lot in turn, stopping once above 0", {{1, 2}, {3, 2}}, -60, {{1, 120}, {3, 121}}, 15, 3, 0},
      {"a hotel is sold whole", {{1, 5}, {3, 2}}, -100, {{1, 120}, {3, 122}}, 25, 0, 1},
      {"loose lots before buildings, group lots after them",
       {{1, 1}, {3, 0}, {5, 0}},
       -140,
       {{1, 220}, {3, 120}, {5, 220}},
       15,
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DebtGame d({"AL", "PC", "CY"});
    for (const auto& [sq, b] : c.deeds) {
      d.t.give(PC, sq);
      d.g.square[sq].buildings = b;
    }
    d.inDebt(PC, c.cash, 4);
    d.g.soundOn = true;  // its one line shows while the tones of the close sound
    const int houses = d.g.housesLeft, hotels = d.g.hotelsLeft;
    EXPECT_TRUE(d.run());
    for (const auto& [sq, state] : c.after) {
      SCOPED_TRACE(sq);
      EXPECT_EQ(d.g.square[sq].squareCode * 10 + d.g.square[sq].buildings, state);
    }
    EXPECT_EQ(d.g.player[PC].cash, c.cashAfter);
    EXPECT_EQ(d.g.housesLeft, houses + c.housesBack);
    EXPECT_EQ(d.g.hotelsLeft, hotels + c.hotelsBack);
    EXPECT_TRUE(d.log.showed(17, "OK... I GUESS I'LL HAVE TO SELL.."));
    EXPECT_EQ(d.t.backend.keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace estatium
