// SPDX-License-Identifier: MIT
// A player in jail: the card, the fine, the throw for doubles, and the computer's rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movement/jail.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::ScreenLog;
using testing::TestGame;

// Player numbers follow the order of the names given to TestGame. They index player and occupant,
// and are also the value occupant stores for a token.
constexpr int AL = 1, PC = 2;

// AL and the computer; the player p sits in jail on square 10.
struct JailGame {
  TestGame t{{"AL", "PC"}};
  Game& g = t.g;

  JailGame() { g.soundOn = false; }
  // Writes the jailed state straight into the game instead of calling sendToJail, which sets
  // jailThrows back to 0. That lets a test start in the middle of a stay, with any count of throws
  // and cards.
  void jail(int p, int throws = 0, int cards = 0) {
    g.currentPlayer = p;
    g.currentSquare = 10;
    g.player[p].position = 10;
    // The position and the occupant row have to agree, so the entry for square 40 is emptied
    // before the token is recorded on square 10.
    g.occupant[p][40] = 0;
    g.occupant[p][10] = p;
    g.player[p].inJail = true;
    g.player[p].jailThrows = throws;
    g.player[p].jailFreeCards = cards;
  }
};

// Tests with one scenario use the inherited t and g. The table tests build a fresh JailGame for
// each case, so that cash, pot and scripted input don't carry over.
struct Jail : ::testing::Test, JailGame {};

TEST_F(Jail, TheComputerLeavesOnlyWhileFewDeedsAndManyHousesAndNineTimesInTen) {
  struct Case {
    int players;
    int deeds;
    int housesLeft;
    float r;
    const char* answer;
  };
  // Every limit is strict and is tested on both sides. With three players 9 deeds are below 9.33
  // and the answer is Y, where an integer division would give 9 and turn it into N. A draw of
  // exactly 0.9 is already a refusal.
  const Case cases[] = {
      {2, 13, 32, 0, "Y"},    {2, 14, 32, 0, "N"},  // 28 / 2 = 14
      {3, 9, 32, 0, "Y"},     {3, 10, 32, 0, "N"},  // 28 / 3 = 9.33, a real division
      {4, 6, 32, 0, "Y"},     {4, 7, 32, 0, "N"},   // 28 / 4 = 7
      {5, 5, 32, 0, "Y"},     {5, 6, 32, 0, "N"},   // 28 / 5 = 5.6
      {4, 0, 17, 0, "Y"},     {4, 0, 16, 0, "N"},   // more than 16 houses in the bank
      {4, 0, 32, 0.89f, "Y"}, {4, 0, 32, 0.9f, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.players << " players, " << c.deeds << " deeds, " << c.housesLeft
                                      << " houses, r " << c.r);
    JailGame j;
    j.g.playerCount = c.players;
    j.g.currentPlayer = PC;
    j.g.player[PC].deedCount = c.deeds;
    j.g.housesLeft = c.housesLeft;
    j.t.backend.scriptRandom(c.r);
    EXPECT_EQ(computerLeavesJail(j.g, j.g.currentPlayer), c.answer);
    EXPECT_EQ(j.t.backend.drawsTaken(), 1);  // drawn first, whatever decides
  }
}

TEST_F(Jail, AHumanIsAskedAboutTheCardThenTheFineUntilHeAnswersYOrN) {
  ScreenLog log(t.backend);
  jail(AL, 0, 1);
  // The n declines the card and leads on to the fine, which the N below declines. Both cases of
  // the letter count as an answer.
  t.backend.pressChars("x\rnq");
  t.backend.pressFunction(3);  // a function key is no answer either
  t.backend.pressChar('N');
  offerJailCard(g, g.currentPlayer);
  EXPECT_TRUE(log.showed(17, "DO YOU WISH TO USE YOUR"));
  EXPECT_TRUE(log.showed(18, "GET OUT OF JAIL FREE CARD.."));
  EXPECT_TRUE(log.showed(17, "DO YOU WISH TO PAY THE $50 FINE"));
  EXPECT_TRUE(log.showed(18, "TO GET OUT OF JAIL..."));
  // Refused keys beep even though JailGame turned the sound off.
  EXPECT_EQ(t.beeps(), 4u);  // x and Enter at the card, q and F3 at the fine
  EXPECT_EQ(t.backend.keysLeft(), 0u);
  EXPECT_TRUE(g.player[AL].inJail);
  EXPECT_EQ(g.player[AL].jailFreeCards, 1);
  EXPECT_EQ(g.player[AL].cash, 1500);
  EXPECT_EQ(t.text(17, 1, 32), std::string(32, ' '));
  EXPECT_EQ(t.text(18, 1, 32), std::string(32, ' '));
}

TEST_F(Jail, TheCardOrTheFineFreesThePlayerBeforeTheThrow) {
  struct Case {
    const char* what;
    int p;
    int cards;
    std::string keys;
    std::vector<float> draws;
    Money startCash;
    Money cash;
    int cardsLeft;
    bool inJail;
  };
  // The card is offered before the fine, and each question to the computer takes its own draw:
  // 0.95 declines the card, then 0.1 accepts the fine. The fine needs no cover, so 20 dollars
  // become -30.
  const Case cases[] = {
      {"human uses the card", AL, 2, "y", {}, 1500, 1500, 1, 0},
      {"human without a card pays", AL, 0, "y", {}, 1500, 1450, 0, 0},
      {"human keeps the card and pays", AL, 1, "nY", {}, 1500, 1450, 1, 0},
      {"human with 20 still pays", AL, 0, "Y", {}, 20, -30, 0, 0},
      {"computer uses the card", PC, 1, "", {0.1f}, 1500, 1500, 0, 0},
      {"computer declines the card and pays", PC, 1, "", {0.95f, 0.1f}, 1500, 1450, 1, 0},
      {"computer declines both", PC, 1, "", {0.95f, 0.95f}, 1500, 1500, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JailGame j;
    j.jail(c.p, 1, c.cards);
    j.g.player[c.p].cash = c.startCash;
    j.t.backend.pressChars(c.keys);
    for (float r : c.draws) j.t.backend.scriptRandom(r);
    offerJailCard(j.g, j.g.currentPlayer);
    EXPECT_EQ(j.g.player[c.p].cash, c.cash);
    // The pot starts at 500 and receives the 50 of a paid fine. Unchanged cash means that the card
    // was used or both offers were declined.
    EXPECT_EQ(j.g.freeParkingPot, c.cash == c.startCash ? 500 : 550);
    EXPECT_EQ(j.g.player[c.p].jailFreeCards, c.cardsLeft);
    EXPECT_EQ(j.g.player[c.p].inJail, c.inJail);
    // The offer neither counts as a throw nor resets the count; only jailThrow moves it on.
    EXPECT_EQ(j.g.player[c.p].jailThrows, 1);
    EXPECT_EQ(j.t.backend.keysLeft(), 0u);
    EXPECT_EQ(j.t.backend.drawsLeft(), 0u);
  }
}

TEST_F(Jail, DoublesFreeThePlayerAndTheThrowGoesOn) {
  jail(AL, 2);
  g.die1 = 5;
  g.die2 = 5;
  EXPECT_EQ(jailThrow(g, g.currentPlayer), JailThrow::free);
  EXPECT_FALSE(g.player[AL].inJail);
  EXPECT_TRUE(g.leftJailOnDoubles);
  // Doubles leave the count as it was, unlike the forced fine, which sets it to 0. They also free
  // the player without payment, even on this third throw.
  EXPECT_EQ(g.player[AL].jailThrows, 2);
  EXPECT_EQ(g.player[AL].cash, 1500);
}

TEST_F(Jail, AMissKeepsThePlayerInJailAndTheTokenWhereItIs) {
  ScreenLog log(t.backend);
  jail(AL, 1);
  g.die1 = 2;
  g.die2 = 5;
  EXPECT_EQ(jailThrow(g, g.currentPlayer), JailThrow::stays);
  // The number shown is the count after this miss: one earlier throw plus this one gives 2.
  EXPECT_TRUE(log.showed(17, "IN JAIL.. THROW 2"));
  EXPECT_TRUE(g.player[AL].inJail);
  EXPECT_EQ(g.player[AL].jailThrows, 2);
  EXPECT_EQ(g.player[AL].position, 10);
  // The dice are recorded as the move even though the token stays on square 10.
  EXPECT_EQ(g.moveDie1, 2);
  EXPECT_EQ(g.moveDie2, 5);
  EXPECT_EQ(g.currentPlayer, AL);  // the turn passes once the landing is over
}

TEST_F(Jail, TheThirdMissForcesTheFineAndAHumanIsToldAndWaited) {
  jail(AL, 2);
  g.die1 = 1;
  g.die2 = 3;
  // With no key scripted, the exception stops the command in the middle of its wait, so the
  // messages are still on the screen. The fine has already been taken by then.
  EXPECT_THROW(jailThrow(g, g.currentPlayer), ScriptExhausted);  // it waits for a key
  EXPECT_EQ(t.line(17), "YOU MUST PAY THE $50 FINE..");
  EXPECT_EQ(t.line(19), "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(g.player[AL].cash, 1450);

  // A second game with a key scripted runs to the end. The result is free although 1 and 3 are no
  // doubles, because the third miss pays the way out.
  JailGame j;
  j.jail(AL, 2);
  j.g.die1 = 1;
  j.g.die2 = 3;
  j.t.backend.pressChar('k');
  EXPECT_EQ(jailThrow(j.g, j.g.currentPlayer), JailThrow::free);
  EXPECT_EQ(j.g.player[AL].cash, 1450);
  EXPECT_EQ(j.g.freeParkingPot, 550);
  EXPECT_FALSE(j.g.player[AL].inJail);
  EXPECT_EQ(j.g.player[AL].jailThrows, 0);
  EXPECT_EQ(j.t.text(17, 1, 35), std::string(35, ' '));
  EXPECT_EQ(j.t.text(19, 1, 35), std::string(35, ' '));
}

TEST_F(Jail, TheComputerPaysTheForcedFineWithoutWaiting) {
  jail(PC, 2);
  g.die1 = 6;
  g.die2 = 4;
  // No key is scripted here, so any wait would end in ScriptExhausted instead of this result.
  EXPECT_EQ(jailThrow(g, g.currentPlayer), JailThrow::free);
  EXPECT_EQ(g.player[PC].cash, 1450);
  EXPECT_EQ(g.freeParkingPot, 550);
  EXPECT_FALSE(g.player[PC].inJail);
  EXPECT_EQ(g.player[PC].jailThrows, 0);
  EXPECT_EQ(t.line(17), "");
  EXPECT_EQ(t.line(19), "");
  EXPECT_TRUE(t.backend.tones.empty());  // no beep, no key awaited
}

// Straight from wherever the token stands, with a fresh stay: nothing collected on the
// way, and the other token on the square it left stays there.
TEST_F(Jail, SendToJailTakesTheTokenStraightToTheJailSquare) {
  t.place(AL, 37);
  t.place(PC, 37);
  g.player[AL].jailThrows = 2;  // left over from an earlier stay
  sendToJail(g, AL);

  EXPECT_EQ(g.player[AL].position, kJailSquare);
  EXPECT_TRUE(g.player[AL].inJail);
  EXPECT_EQ(g.player[AL].jailThrows, 0);
  // A walk forward from 37 to the jail would pass GO and bring in $200, so unchanged cash shows
  // that the token was moved directly.
  EXPECT_EQ(g.player[AL].cash, 1500);
  EXPECT_EQ(g.occupant[AL][37], 0);
  EXPECT_EQ(g.occupant[AL][kJailSquare], AL);
  // Each player has his own occupant row, so two tokens can share square 37 and clearing one
  // leaves the other.
  EXPECT_EQ(g.occupant[PC][37], PC);
  EXPECT_FALSE(g.player[PC].inJail);
}

}  // namespace
}  // namespace estatium
