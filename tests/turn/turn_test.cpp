// SPDX-License-Identifier: MIT
// Whole turns through the main loop: F3, the throw, the move, the landing, the waiting
// prompt and the end of the turn, with another throw after doubles.
#include <gtest/gtest.h>

#include <vector>

#include "display/holdings.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/main_loop.h"
#include "turn/turn.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::placeToken;
using testing::scriptThrow;
using testing::TestGame;
using testing::tokenSquares;

struct HumanTurns : ::testing::Test {
  TestGame t{{"AL", "BO"}};
  Game& g = t.g;
  HumanTurns() {
    g.soundOn = false;
    makeCurrent(g, 1);
  }
  // F3, then the answer to the offer of a free street and a key for the waiting prompt.
  void turnDecliningTheOffer(int d1, int d2) {
    t.backend.pressFunction(3);
    scriptThrow(t.backend, d1, d2);
    t.backend.pressChar('n');
    t.backend.pressChar(' ');
    mainLoopStep(g);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(t.backend.drawsLeft(), 0u);
  }
};

TEST_F(HumanTurns, AThrowThatIsNotDoublesPassesTheTurnAfterThePrompt) {
  turnDecliningTheOffer(1, 2);  // to BALTIC AVENUE
  EXPECT_EQ(g.player[1].position, 3);
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_EQ(g.view.lastHoldingsPlayer, 2);
  EXPECT_EQ(t.text(17, 1, 3), "OK ");
  for (int row = 18; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
  // Player 2's panel turns the card to his square, GO.
  EXPECT_EQ(g.currentSquare, 40);
}

TEST_F(HumanTurns, DoublesGiveAnotherThrowAndTheThirdSendsTheTokenToJail) {
  turnDecliningTheOffer(3, 3);  // to ORIENTAL AVENUE
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.player[1].position, 6);
  EXPECT_EQ(g.doublesCount, 1);
  EXPECT_EQ(t.text(17, 1, 3), "OK ");

  turnDecliningTheOffer(4, 4);  // to VIRGINIA AVENUE
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.player[1].position, 14);
  EXPECT_EQ(g.doublesCount, 2);

  // The third doubles: straight to jail, then the waiting prompt, then player 2.
  t.backend.pressFunction(3);
  scriptThrow(t.backend, 5, 5);
  t.backend.pressChar(' ');
  mainLoopStep(g);
  EXPECT_TRUE(g.player[1].inJail);
  EXPECT_EQ(g.player[1].position, 10);
  EXPECT_EQ(tokenSquares(g, 1), std::vector<int>{10});
  EXPECT_EQ(g.player[1].cash, 1500);
  EXPECT_EQ(g.doublesCount, 0);
  EXPECT_EQ(g.currentPlayer, 2);
}

TEST_F(HumanTurns, TheOtherPlayersThrowClearsTheCount) {
  turnDecliningTheOffer(3, 3);  // player 1: a doubles, and another throw
  turnDecliningTheOffer(1, 2);  // player 1 again: to CONNECTICUT AVENUE, the turn passes
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_EQ(g.doublesCount, 1);
  turnDecliningTheOffer(3, 3);  // player 2: a doubles of his own counts from nothing
  EXPECT_EQ(g.doublesPlayer, 2);
  EXPECT_EQ(g.doublesCount, 1);
  EXPECT_EQ(g.currentPlayer, 2);
}

TEST_F(HumanTurns, DoublesThatLeaveJailMoveTheTokenAndPassTheTurn) {
  placeToken(g, 1, 10);
  g.player[1].inJail = true;
  makeCurrent(g, 1);
  t.backend.pressFunction(3);
  t.backend.pressChar('n');  // no fine
  scriptThrow(t.backend, 2, 2);
  t.backend.pressChar('n');  // VIRGINIA AVENUE is not bought
  t.backend.pressChar(' ');
  mainLoopStep(g);

  EXPECT_FALSE(g.player[1].inJail);
  EXPECT_EQ(g.player[1].position, 14);
  EXPECT_EQ(g.player[1].cash, 1500);
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_FALSE(g.leftJailOnDoubles);
}

TEST_F(HumanTurns, AFailedThrowInJailLeavesTheTokenAndPassesTheTurn) {
  placeToken(g, 1, 10);
  g.player[1].inJail = true;
  makeCurrent(g, 1);
  t.backend.pressFunction(3);
  t.backend.pressChar('n');
  scriptThrow(t.backend, 1, 2);
  t.backend.pressChar(' ');
  mainLoopStep(g);

  EXPECT_TRUE(g.player[1].inJail);
  EXPECT_EQ(g.player[1].jailThrows, 1);
  EXPECT_EQ(tokenSquares(g, 1), std::vector<int>{10});
  EXPECT_EQ(g.currentPlayer, 2);
}

// The computer is player 2. Its turns run until the draw of its trade proposal after the
// landing, which the script does not hold.
struct ComputerTurns : ::testing::Test {
  TestGame t{{"AL", "PC"}};
  Game& g = t.g;
  ComputerTurns() { g.soundOn = false; }
};

TEST_F(ComputerTurns, TheComputerThrowsByItselfAndKeysPressedMeanwhileAreDropped) {
  makeCurrent(g, 2);
  g.autoRollHeld = false;
  t.backend.pressChar('x');
  scriptThrow(t.backend, 1, 2);
  t.backend.scriptRandom(0.95f);  // nobody has built: it buys BALTIC AVENUE whatever r1 is
  EXPECT_THROW(mainLoopStep(g), ScriptExhausted);

  EXPECT_EQ(t.backend.keysLeft(), 0u);
  EXPECT_EQ(g.player[2].position, 3);
  EXPECT_EQ(g.square[3].squareCode, 2);
  EXPECT_EQ(g.player[2].cash, 1440);
  EXPECT_EQ(t.text(17, 1, 22), "I'LL BUY IT...........");
}

TEST_F(ComputerTurns, AfterF1TheComputerWaitsForF3) {
  t.backend.pressFunction(1);
  mainLoopStep(g);  // player 1 passes the dice on to the computer
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_TRUE(g.autoRollHeld);

  // Nothing happens without a key: no throw is drawn.
  EXPECT_THROW(mainLoopStep(g), ScriptExhausted);
  EXPECT_EQ(t.backend.drawsTaken(), 0);
  EXPECT_EQ(g.player[2].position, 40);

  // F3 makes it play its turn, and from then on it throws by itself again.
  t.backend.pressFunction(3);
  scriptThrow(t.backend, 2, 4);
  t.backend.scriptRandom(0.5f);  // ORIENTAL AVENUE
  EXPECT_THROW(mainLoopStep(g), ScriptExhausted);
  EXPECT_FALSE(g.autoRollHeld);
  EXPECT_EQ(g.player[2].position, 6);
}

// A landing that asks nothing (the Luxury Tax): the computer's turn ends without a
// prompt and passes on.
TEST(TurnAfterATax, TheComputersTurnEndsWithoutAPromptAndPassesOn) {
  TestGame t({"AL", "BOB", "PC"});
  Game& g = t.g;
  g.soundOn = false;
  placeToken(g, 3, 35);
  makeCurrent(g, 3);
  scriptThrow(t.backend, 1, 2);
  // Its trade and building steps find nothing to do with no deeds, whatever they draw.
  t.backend.useGeneratorWhenScriptEnds(true);
  playTurn(g);
  EXPECT_EQ(g.player[3].cash, 1425);
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(t.line(17), "OK");
  EXPECT_EQ(t.beeps(), 0u);  // no waiting prompt
}

// Two players and nothing to sell: the debt the tax leaves decides the game before the
// turn goes on; the main loop then ends it.
TEST(TurnAfterATax, ADebtLeftByATaxIsSettledBeforeTheTurnGoesOn) {
  TestGame two({"AL", "BOB"});
  Game& g = two.g;
  g.soundOn = false;
  g.player[1].cash = 50;
  placeToken(g, 1, 35);
  makeCurrent(g, 1);
  scriptThrow(two.backend, 1, 2);
  EXPECT_THROW(playTurn(g), GameOver);
  EXPECT_EQ(g.player[1].cash, -25);
  EXPECT_TRUE(g.gameOverFlag);
  EXPECT_NE(two.line(17), "OK");
}

}  // namespace
}  // namespace estatium
