// SPDX-License-Identifier: MIT
// Rent for streets and railroads: the owner's greetings, the rent by buildings and by
// railroads held, the payment, the debt and the lines the players read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squares/rent.h"
#include "tests/squares/landing_fixture.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::LandingGame;
using testing::ScreenLog;
using testing::TestGame;

constexpr int AL = 1, BOB = 2, PC = 3;

// A game of AL, BOB and the computer; the rent runs to its end, or until it asks a question
// no key is scripted for (the settling of a debt).
struct RentGame : LandingGame {
  RentGame() : LandingGame({"AL", "BOB", "PC"}) {}

  void land(int p, int sq) {
    arrive(p, sq);
    try {
      chargeRent(g, g.currentPlayer, g.currentSquare);
    } catch (const ScriptExhausted&) {
    }
    g.con.flush();  // what the next wait of the turn shows
  }
};

struct Rent : ::testing::Test, RentGame {};

// The rent is the named square's, whatever square the game last had in play.
TEST_F(Rent, IsChargedForTheSquareNamed) {
  give(BOB, {3});
  g.currentPlayer = AL;
  g.currentSquare = 40;
  chargeRent(g, AL, 3);
  EXPECT_EQ(g.player[AL].cash, 1496);
  EXPECT_EQ(g.player[BOB].cash, 1504);
  EXPECT_EQ(t.line(17), "BOB   OWNS BALTIC AVENUE");
  EXPECT_EQ(t.line(18), "YOU OWE BOB   $   4");
}

TEST_F(Rent, StreetRentFollowsTheBuildingsAndDoublesOnAnUnimprovedWholeGroup) {
  struct Case {
    const char* what;
    std::vector<int> held;
    int landed;
    int buildings;
    Money rent;
    const char* debtLine;
  };
  const Case cases[] = {
      {"lone street", {1}, 1, 0, 2, "YOU OWE BOB   $   2"},
      {"whole group, no houses", {1, 3}, 1, 0, 4, "YOU OWE BOB   $   4"},
      {"whole group, one house", {1, 3}, 1, 1, 10, "YOU OWE BOB   $  10"},
      {"whole group, four houses", {1, 3}, 3, 4, 320, "YOU OWE BOB   $ 320"},
      {"hotel", {37, 39}, 39, 5, 2000, "YOU OWE BOB   $2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RentGame r;
    for (int sq : c.held) r.t.give(BOB, sq);
    r.g.square[c.landed].buildings = c.buildings;
    r.g.player[AL].cash = 3000;
    r.land(AL, c.landed);
    EXPECT_EQ(r.g.player[AL].cash, 3000 - c.rent);
    EXPECT_EQ(r.g.player[BOB].cash, 1500 + c.rent);
    EXPECT_EQ(r.t.line(18), c.debtLine);
  }
}

TEST_F(Rent, RailroadRentCountsTheOwnersUnmortgagedRailroads) {
  struct Case {
    const char* what;
    std::vector<int> held;
    std::vector<int> mortgaged;
    std::vector<int> heldByComputer;
    int landed;
    Money rent;
  };
  const Case cases[] = {
      {"one", {5}, {}, {}, 5, 25},
      {"two", {5, 15}, {}, {}, 15, 50},
      {"three, one of them mortgaged", {5, 15, 25}, {15}, {}, 25, 50},
      {"three", {5, 15, 25}, {}, {}, 5, 100},
      {"two, the others held by the computer", {5, 15}, {}, {25, 35}, 5, 50},
      {"all four, on the last", {5, 15, 25, 35}, {}, {}, 35, 200},
      {"all four, on the first", {5, 15, 25, 35}, {}, {}, 5, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RentGame r;
    for (int sq : c.held) r.t.give(BOB, sq);
    for (int sq : c.mortgaged) r.g.square[sq].squareCode = BOB + 20;
    for (int sq : c.heldByComputer) r.t.give(PC, sq);
    r.land(AL, c.landed);
    EXPECT_EQ(r.g.square[c.landed].rentBase, c.rent);
    EXPECT_EQ(r.g.player[AL].cash, 1500 - c.rent);
    EXPECT_EQ(r.g.player[BOB].cash, 1500 + c.rent);
  }
}

TEST_F(Rent, TheNearestRailroadCardDoublesOneRentOnly) {
  give(BOB, {5});
  g.railRentDouble = true;
  land(AL, 5);
  EXPECT_EQ(g.player[AL].cash, 1450);
  EXPECT_EQ(g.square[5].rentBase, 50);
  EXPECT_FALSE(g.railRentDouble);

  land(AL, 5);
  EXPECT_EQ(g.player[AL].cash, 1425);
  EXPECT_EQ(g.square[5].rentBase, 25);
}

TEST_F(Rent, TheOwnerOnHisOwnSquareIsGreetedAndPaysNothing) {
  struct Case {
    const char* what;
    int owner;
    std::vector<int> held;
    int landed;
    int buildings;
    const char* greeting;
  };
  const Case cases[] = {
      {"computer, four houses", PC, {1, 3}, 1, 4, "I'M IN THE MONEEEY......"},
      {"computer, hotel", PC, {37, 39}, 37, 5, "I'M IN THE MONEEEY......"},
      {"computer, three houses", PC, {1, 3}, 1, 3, "YEHH....  SAFE...."},
      {"computer, lone street", PC, {1}, 1, 0, "YEHH....  SAFE...."},
      {"human, four houses", AL, {1, 3}, 1, 4, "YEHH....  SAFE...."},
      {"human, railroad", AL, {5, 15}, 15, 0, "YEHH....  SAFE...."},
      {"human, utility", AL, {12, 28}, 28, 0, "YEHH....  SAFE...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RentGame r;
    ScreenLog log(r.t.backend);
    for (int sq : c.held) r.t.give(c.owner, sq);
    r.g.square[c.landed].buildings = c.buildings;
    r.land(c.owner, c.landed);
    EXPECT_TRUE(log.showed(17, c.greeting));
    EXPECT_EQ(r.t.line(18), "");
    EXPECT_EQ(r.t.line(19), "");
    EXPECT_EQ(r.g.player[c.owner].cash, 1500);
    EXPECT_EQ(r.g.die1, 0);  // no dice thrown for one's own utility
  }
}

TEST_F(Rent, LinesNameTheOwnerInHisFivePlaceFieldOrSpeakForTheComputer) {
  struct Case {
    const char* what;
    int lander;
    int owner;
    const char* ownerLine;
    const char* debtLine;
    const char* cashLine;
  };
  const Case cases[] = {
      {"human pays human", AL, BOB, "BOB   OWNS MEDITERANEAN AVENUE", "YOU OWE BOB   $   2",
       "YOU NOW HAVE $      1498"},
      {"human pays the computer", AL, PC, "AH HA.. I OWN MEDITERANEAN AVENUE", "YOU OWE ME $   2",
       "YOU NOW HAVE $      1498"},
      {"the computer pays a human", PC, BOB, "BOB   OWNS MEDITERANEAN AVENUE", "I OWE BOB   $   2",
       "I NOW HAVE $      1498"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RentGame r;
    ScreenLog log(r.t.backend);
    r.t.give(c.owner, 1);
    r.land(c.lander, 1);
    EXPECT_TRUE(log.showed(17, c.ownerLine));
    EXPECT_TRUE(log.showed(18, c.debtLine));
    EXPECT_TRUE(log.showed(19, c.cashLine));
    EXPECT_EQ(r.t.fg(17, 1, 3), "CCC");  // light red, as the landing set it
  }
}

TEST_F(Rent, APayerShortOfCashIsAtMinus30WhenTheDebtIsSettled) {
  // AL holds a street he could mortgage, so settling the debt asks him what to do.
  ScreenLog log(t.backend);
  give(AL, {39});
  give(BOB, {5, 15});
  g.player[AL].cash = 20;
  land(AL, 15);
  EXPECT_EQ(g.player[AL].cash, -30);
  EXPECT_EQ(g.player[BOB].cash, 1550);
  EXPECT_EQ(t.line(19), "YOUR DEBT OF $    -30");
  EXPECT_FALSE(log.showed(19, "YOU NOW HAVE"));
}

TEST_F(Rent, TheGameEndsWithoutACashLineOnceItCannotGoOn) {
  struct Case {
    const char* what;
    Money alCash;
    bool decided;
  };
  // With two players, a debtor worth nothing ends the game; a game already decided ends
  // after any rent.
  const Case cases[] = {{"debt with nothing to sell", 20, false}, {"decided earlier", 1500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame two({"AL", "BOB"});
    ScreenLog log(two.backend);
    Game& g2 = two.g;
    g2.soundOn = false;
    two.give(BOB, 5);
    two.give(BOB, 15);
    g2.player[AL].cash = c.alCash;
    g2.gameOverFlag = c.decided;
    g2.currentPlayer = AL;
    g2.currentSquare = 15;
    EXPECT_THROW(chargeRent(g2, AL, 15), GameOver);  // the main loop then runs endGame
    EXPECT_TRUE(g2.gameOverFlag);
    EXPECT_EQ(g2.player[BOB].cash, 1550);
    EXPECT_FALSE(log.showed(19, "YOU NOW HAVE"));
  }
}

}  // namespace
}  // namespace estatium
