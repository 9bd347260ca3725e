// SPDX-License-Identifier: MIT
// The offer of a free property: the human's question, the computer's rule, the purchase.
#include "squares/buying.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::placeToken;
using testing::TestGame;

// Tests read the message area 38 columns wide, so an untouched row compares equal to this.
const std::string kBlankRow(38, ' ');

// A player has landed on square sq; the offer runs to its end on the keys and draws
// scripted, and must not ask for more.
struct Offer : ::testing::Test {
  TestGame t{{"AL", "PC"}};
  // Refers into t, so t must stay declared above it: members are initialised in declaration order.
  Game& g = t.g;
  Offer() { g.soundOn = false; }

  // Leaves currentSquare to placeToken; offer() reads it afterwards, so this has to run first.
  void landOn(int p, int sq) {
    g.currentPlayer = p;
    placeToken(g, p, sq);
    g.view.lastShownSquare = sq;
  }
  void offer() { offerProperty(g, g.currentPlayer, g.currentSquare); }
};

TEST_F(Offer, AHumanWithJustThePriceIsAskedAndBuyingLeavesHimNothing) {
  landOn(1, 1);  // MEDITERANEAN AVENUE, $60
  // Cash equal to the price is enough: 60 - 60 leaves 0.
  g.player[1].cash = 60;
  t.backend.pressChar('y');
  offer();

  EXPECT_EQ(t.text(17, 1, 38), "THIS PROPERTY IS FOR SALE" + std::string(13, ' '));
  EXPECT_EQ(t.text(18, 1, 23), "DO YOU WANT TO BUY.....");
  EXPECT_EQ(t.text(19, 1, 38), kBlankRow);  // a yes prints nothing
  const Player& al = g.player[1];
  EXPECT_EQ(al.cash, 0);
  EXPECT_EQ(al.deedCount, 1);
  EXPECT_EQ(al.deeds[1], 1);
  // An owned square's code is the owner's number while his group is incomplete; 0 means unowned.
  EXPECT_EQ(g.square[1].squareCode, 1);
  EXPECT_EQ(g.currentPlayer, 1);
}

// No key is scripted, so a question here would run the script dry instead of passing unnoticed.
TEST_F(Offer, AHumanOneDollarShortIsNotAsked) {
  landOn(1, 39);  // BOARDWALK, $400
  g.player[1].cash = 399;
  offer();
  for (int row = 17; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), kBlankRow) << row;
  EXPECT_EQ(g.square[39].squareCode, 0);
  EXPECT_EQ(g.player[1].cash, 399);
  EXPECT_EQ(t.beeps(), 0u);
}

TEST_F(Offer, YesAndNoAreTakenInEitherCase) {
  for (const auto& [key, buys] :
       {std::pair{'y', true}, std::pair{'Y', true}, std::pair{'n', false}, std::pair{'N', false}}) {
    // Each key needs its own game, because a yes changes the owner and the cash: 1500 - 100 =
    // 1400.
    TestGame fresh({"AL", "PC"});
    Game& f = fresh.g;
    f.soundOn = false;
    placeToken(f, 1, 6);
    f.view.lastShownSquare = 6;
    fresh.backend.pressChar(key);
    offerProperty(f, 1, 6);
    EXPECT_EQ(f.square[6].squareCode, buys ? 1 : 0) << key;
    EXPECT_EQ(f.player[1].cash, buys ? 1400 : 1500) << key;
    EXPECT_EQ(fresh.text(19, 1, 3), buys ? "   " : "OK ") << key;
  }
}

// Enter is refused like any stray key, so the question has no default answer. The final 'n' ends
// the loop, and the refusals are counted even though the fixture switches the sound off.
TEST_F(Offer, AnyOtherKeyBeepsAndAsksAgain) {
  landOn(1, 6);
  t.backend.pressChar('x');
  t.backend.pressFunction(3);
  t.backend.pressChar('\r');
  t.backend.pressChar('n');
  offer();
  EXPECT_EQ(t.beeps(), 3u);  // one for each refusal
  EXPECT_EQ(t.text(17, 1, 25), "THIS PROPERTY IS FOR SALE");
  EXPECT_EQ(t.text(18, 1, 23), "DO YOU WANT TO BUY.....");
  EXPECT_EQ(t.text(19, 1, 2), "OK");
  EXPECT_EQ(g.square[6].squareCode, 0);
  EXPECT_EQ(g.player[1].cash, 1500);
}

TEST_F(Offer, BuyingTheLastStreetOfAGroupMarksTheWholeGroup) {
  // Given out of board order, so the sorted deed list checked below cannot come from the order of
  // acquisition.
  t.give(1, 9);
  t.give(1, 8);
  EXPECT_EQ(g.square[8].squareCode, 1);
  landOn(1, 6);  // ORIENTAL AVENUE completes the light-blue group
  t.backend.pressChar('y');
  offer();

  // Completing the group adds 10 to the owner's number, 1 + 10 = 11, and also rewrites the two
  // streets already held.
  for (int sq : {6, 8, 9}) EXPECT_EQ(g.square[sq].squareCode, 11) << sq;
  const Player& al = g.player[1];
  EXPECT_EQ(al.deedCount, 3);
  EXPECT_EQ(al.deeds[1], 6);  // the deed list stays in board order
  EXPECT_EQ(al.deeds[2], 8);
  EXPECT_EQ(al.deeds[3], 9);
  EXPECT_EQ(al.cash, 1400);
}

TEST_F(Offer, TheComputerBuyingSaysSoAtRow17) {
  landOn(2, 39);
  // Below the full 32 houses the draws count: 0.2 is under 0.9 and $1500 is above $100, so one
  // draw settles it.
  g.housesLeft = 30;
  t.backend.scriptRandom(0.2f);
  offer();
  EXPECT_EQ(t.text(17, 1, 22), "I'LL BUY IT...........");
  EXPECT_EQ(g.square[39].squareCode, 2);
  EXPECT_EQ(g.player[2].cash, 1100);
  EXPECT_EQ(g.player[2].deeds[1], 39);
}

TEST_F(Offer, TheComputerDecliningSaysOkAtRow17) {
  landOn(2, 39);
  g.housesLeft = 30;
  // 0.95 fails the first test and 0.5 fails the second, which needs a draw below 0.1.
  t.backend.scriptRandom({0.95f, 0.5f});
  offer();
  EXPECT_EQ(t.text(17, 1, 3), "OK ");
  EXPECT_EQ(t.text(19, 1, 38), kBlankRow);
  EXPECT_EQ(g.square[39].squareCode, 0);
  EXPECT_EQ(g.player[2].cash, 1500);
}

TEST_F(Offer, TheComputerWithJustThePriceBuysWhileNobodyHasBuilt) {
  landOn(2, 1);
  g.player[2].cash = 60;
  // This draw would fail the 0.9 test and $60 the cash test; the untouched building stock alone
  // makes the answer yes.
  t.backend.scriptRandom(0.95f);
  offer();
  EXPECT_EQ(g.square[1].squareCode, 2);
  EXPECT_EQ(g.player[2].cash, 0);
}

// The computer's rule: the draws in order, with the cash before paying and the bank's stock.
struct RuleCase {
  const char* what;
  Money cash;
  int housesLeft, hotelsLeft;
  std::vector<float> draws;  // exactly the draws the rule takes
  bool buys;
};

const float kJustBelow09 = std::nextafter(0.9f, 0.0f);
const float kJustBelow01 = std::nextafter(0.1f, 0.0f);

// The answer is yes if the stock is full (32 houses, 12 hotels), or if r1 < 0.9 with cash above
// $100, or else if r2 < 0.1. r1 is drawn even when it cannot matter; r2 only after the first two
// conditions fail.
const RuleCase kRule[] = {
    {"r1 just below 0.9", 1500, 31, 12, {kJustBelow09}, true},
    {"r1 at 0.9, r2 not below 0.1", 1500, 31, 12, {0.9f, 0.1f}, false},
    {"r1 at 0.9, r2 just below 0.1", 1500, 31, 12, {0.9f, kJustBelow01}, true},
    {"$101 is above 100", 101, 31, 12, {0.0f}, true},
    {"$100 is not above 100", 100, 31, 12, {0.0f, 0.5f}, false},
    {"$100 and r2 of 0", 100, 31, 12, {0.0f, 0.0f}, true},
    {"stock untouched: yes whatever r1, no second draw", 1500, 32, 12, {0.99f}, true},
    {"stock untouched with $100", 100, 32, 12, {0.5f}, true},
    {"a hotel gone touches the stock", 1500, 32, 11, {0.95f, 0.5f}, false},
    {"a house gone touches the stock", 100, 31, 12, {0.5f, 0.5f}, false},
};

TEST(ComputerBuysProperty, FollowsItsDrawsItsCashAndTheBuildingStock) {
  for (const RuleCase& c : kRule) {
    TestGame t({"AL", "PC"});
    t.g.currentPlayer = 2;
    // The square costs $400, yet $101 can yield a yes: the price plays no part in this rule.
    t.g.currentSquare = 39;
    t.g.player[2].cash = c.cash;
    t.g.housesLeft = c.housesLeft;
    t.g.hotelsLeft = c.hotelsLeft;
    for (float r : c.draws) t.backend.scriptRandom(r);
    EXPECT_EQ(computerBuysProperty(t.g, t.g.currentPlayer), c.buys) << c.what;
    // The count matters as much as the answer, since an extra or missing draw would shift every
    // later one in the sequence.
    EXPECT_EQ(t.backend.drawsTaken(), static_cast<int>(c.draws.size())) << c.what;
  }
}

}  // namespace
}  // namespace estatium
