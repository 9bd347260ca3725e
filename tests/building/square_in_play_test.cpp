// SPDX-License-Identifier: MIT
// The square in play follows the player shown: his panel, then his square in play and its
// card, which turns only when another square was in play.
#include <gtest/gtest.h>

#include "building/square_in_play.h"
#include "display/holdings.h"
#include "display/square_card.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

TEST(ShowPlayerInPlay, TurnsTheCardToThePlayersSquare) {
  TestGame t({"AL", "PC"});
  t.g.view.lastShownSquare = 40;
  t.g.player[1].position = 10;
  showPlayerInPlay(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.g.currentSquare, 10);
  EXPECT_EQ(t.g.view.lastShownSquare, 10);
  EXPECT_EQ(t.text(4, 10, 7), "IN JAIL");
  EXPECT_EQ(t.text(1, 40, 5), "AL   ");
  EXPECT_EQ(t.backend.tones.size(), 1u);
}

TEST(ShowPlayerInPlay, ThePanelAloneKeepsTheCardAndTheNextRedrawTurnsIt) {
  TestGame t({"AL", "PC"});
  t.g.currentSquare = 39;
  showSquare(t.g, t.g.currentSquare);
  showHoldings(t.g, 1);  // AL stands on GO
  EXPECT_EQ(t.g.currentSquare, 39);
  EXPECT_EQ(t.text(4, 9, 9), "BOARDWALK");
  EXPECT_EQ(t.backend.tones.size(), 1u);

  showPlayerInPlay(t.g, t.g.currentPlayer);  // the next redraw turns the card again
  EXPECT_EQ(t.g.currentSquare, 40);
  EXPECT_EQ(t.text(4, 13, 1), ".");
}

TEST(ShowPlayerInPlay, LeavesTheCardWhenThePlayerStandsOnTheCurrentSquare) {
  TestGame t({"AL", "PC"});
  t.g.currentSquare = 40;
  t.g.view.lastShownSquare = 39;  // another card on screen: still not redrawn
  showPlayerInPlay(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.g.currentSquare, 40);
  EXPECT_EQ(t.g.view.lastShownSquare, 39);
  EXPECT_TRUE(t.backend.tones.empty());
}

// Another player's panel brings his square into play, and whose turn it is stays.
TEST(ShowPlayerInPlay, AnotherPlayersPanelBringsHisSquareAndKeepsTheTurn) {
  TestGame t({"AL", "BOB"});
  t.place(2, 5);
  showPlayerInPlay(t.g, 2);
  EXPECT_EQ(t.g.currentPlayer, 1);
  EXPECT_EQ(t.g.currentSquare, 5);
  EXPECT_EQ(t.g.view.lastShownSquare, 5);
  EXPECT_EQ(t.g.view.lastHoldingsPlayer, 2);
  EXPECT_EQ(t.text(1, 40, 5), "BOB  ");
}

}  // namespace
}  // namespace estatium
