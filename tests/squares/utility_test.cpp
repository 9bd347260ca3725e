// SPDX-License-Identifier: MIT
// Rent for the utilities: four or ten times a throw of the dice that moves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "squares/rent.h"
#include "tests/movement/throw_script.h"
#include "tests/squares/landing_fixture.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::LandingGame;

constexpr int AL = 1, ANN = 2, PC = 3;

// A game of AL, ANN and the computer, with the dice of the utility's throw scripted.
struct UtilityGame : LandingGame {
  UtilityGame() : LandingGame({"AL", "ANN", "PC"}) {}

  // The five animated throws; the last one is the throw that counts.
  void scriptThrow(int die1, int die2) { testing::scriptThrow(t.backend, die1, die2); }
  // The rent runs to its end on the keys and throw scripted.
  void land(int p, int sq) {
    arrive(p, sq);
    chargeRent(g, g.currentPlayer, g.currentSquare);
  }
};

struct Utility : ::testing::Test, UtilityGame {};

TEST_F(Utility, TheMultiplierIsTenOnlyForBothUtilitiesUnmortgagedOrAfterTheCard) {
  struct Case {
    const char* what;
    std::vector<int> heldByAnn;
    std::vector<int> heldByComputer;
    std::vector<int> mortgaged;
    bool card;  // the card that makes the rent ten times the dice
    int landed;
    const char* multiplier;  // as its two-place field shows it
    Money rent;              // for a throw of 3 and 4
  };
  const Case cases[] = {
      {"one utility", {12}, {}, {}, 0, 12, " 4", 28},
      {"both", {12, 28}, {}, {}, 0, 12, "10", 70},
      {"both, landed on the other", {12, 28}, {}, {}, 0, 28, "10", 70},
      {"both, the other mortgaged", {12, 28}, {}, {28}, 0, 12, " 4", 28},
      {"one each", {12}, {28}, {}, 0, 12, " 4", 28},
      {"one, after the card", {28}, {}, {}, 1, 28, "10", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UtilityGame u;
    for (int sq : c.heldByAnn) u.t.give(ANN, sq);
    for (int sq : c.heldByComputer) u.t.give(PC, sq);
    for (int sq : c.mortgaged) u.g.square[sq].squareCode = ANN + 20;
    u.g.utilityRentTenfold = c.card;
    u.scriptThrow(3, 4);
    u.t.backend.pressFunction(3);
    u.land(AL, c.landed);
    EXPECT_EQ(u.t.line(19), std::string(c.multiplier) + " TIMES THE VALUE ON THE DICE");
    EXPECT_EQ(u.g.player[AL].cash, 1500 - c.rent);
    EXPECT_EQ(u.g.player[ANN].cash, 1500 + c.rent);
    EXPECT_FALSE(u.g.utilityRentTenfold);
    EXPECT_EQ(u.g.player[AL].position, 40);  // the dice of this throw move nothing
  }
}

TEST_F(Utility, AHumanOwnerIsNamedInHisFivePlaceField) {
  t.give(ANN, 12);
  t.give(ANN, 28);
  scriptThrow(6, 6);
  t.backend.pressFunction(3);
  land(AL, 12);
  EXPECT_EQ(t.line(17), "ANN   OWNS ELECTRIC COMPANY");
  EXPECT_EQ(t.line(18), "ROLL THE DICE AND PAY ANN");
  EXPECT_EQ(t.line(20), "YOU OWE ANN  $120");  // the highest rent fits its field
  EXPECT_EQ(g.player[AL].cash, 1380);
  // The owner lines in light red; the debt line in the colour the dice leave.
  EXPECT_EQ(t.fg(17, 1, 3), "CCC");
  EXPECT_EQ(t.fg(20, 1, 3), "FFF");
}

TEST_F(Utility, TheComputerSpeaksForItselfAndThrowsAtOnce) {
  struct Case {
    const char* what;
    int lander;
    int owner;
    const char* ownerLine;
    const char* askLine;
    const char* debtLine;
  };
  const Case cases[] = {
      {"owner", AL, PC, "AH HA...  I OWN WATER WORKS", "ROLL THE DICE AND PAY ME", "YOU OWE ME $ 28"},
      {"lander", PC, ANN, "ANN   OWNS WATER WORKS", "ROLL THE DICE AND PAY ANN", "I OWE ANN  $ 28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UtilityGame u;
    u.t.give(c.owner, 28);
    u.scriptThrow(3, 4);
    if (c.lander == AL) u.t.backend.pressFunction(3);
    u.land(c.lander, 28);
    EXPECT_EQ(u.t.line(17), c.ownerLine);
    EXPECT_EQ(u.t.line(18), c.askLine);
    EXPECT_EQ(u.t.line(20), c.debtLine);
    EXPECT_EQ(u.g.player[c.lander].cash, 1472);
    EXPECT_EQ(u.g.player[c.owner].cash, 1528);
  }
}

TEST_F(Utility, OnlyF3ThrowsTheDiceOtherKeysAreDroppedSilently) {
  t.give(ANN, 12);
  scriptThrow(3, 4);
  t.backend.pressChar('\r');
  t.backend.pressFunction(1);
  t.backend.pressChar('x');
  t.backend.pressFunction(10);
  EXPECT_THROW(land(AL, 12), ScriptExhausted);  // the keys run out while the dice are awaited
  EXPECT_EQ(t.backend.drawsTaken(), 0);
  EXPECT_TRUE(t.backend.tones.empty());
  EXPECT_EQ(g.player[AL].cash, 1500);
  EXPECT_EQ(t.line(20), "");

  t.backend.pressFunction(3);
  land(AL, 12);
  EXPECT_EQ(t.backend.drawsTaken(), 10);
  EXPECT_EQ(g.player[AL].cash, 1472);
}

}  // namespace
}  // namespace estatium
