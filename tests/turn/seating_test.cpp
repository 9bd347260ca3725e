// SPDX-License-Identifier: MIT
// Who may type, as the turn tells the console: the host alone at setup and at the end, the
// current human player's seat during play, none on the computer's turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_game.h"
#include "turn/main_loop.h"
#include "turn/turn_order.h"

namespace estatium {
namespace {

using testing::TestGame;
using Phase = Seating::Phase;

TEST(Seating, TheSeatOfTheCurrentHumanDuringPlayAndNoneElse) {
  TestGame t({"AL", "BOB", "PC"});
  Game& g = t.g;
  const std::vector<std::string> names = {"AL", "BOB"};
  struct Case {
    Phase phase;
    int current;
    int seat;
  };
  const Case cases[] = {
      {Phase::Play, 1, 1}, {Phase::Play, 2, 2}, {Phase::Play, 3, 0}, {Phase::Setup, 1, 0}, {Phase::End, 2, 0},
  };
  for (const Case& c : cases) {
    g.currentPlayer = c.current;
    const Seating s = seatingOf(g, c.phase);
    EXPECT_EQ(s.phase, c.phase);
    EXPECT_EQ(s.turnSeat, c.seat) << "player " << c.current;
    EXPECT_EQ(s.names, names);
  }
}

TEST(Seating, APlayerKeepsHisSeatWhenTheSlotsCloseUpBehindOneGoneBroke) {
  TestGame t({"AL", "BOB", "CY", "PC"});
  Game& g = t.g;
  g.currentPlayer = 3;
  EXPECT_EQ(seatingOf(g, Phase::Play).turnSeat, 3);
  // AL goes broke: the players behind him move down a slot.
  g.player[1] = g.player[2];
  g.player[2] = g.player[3];
  g.player[3] = g.player[4];
  g.playerCount = 3;
  g.currentPlayer = 2;
  const Seating s = seatingOf(g, Phase::Play);
  EXPECT_EQ(s.turnSeat, 3);  // CY, in slot 2 now, still types from seat 3
  EXPECT_EQ(s.names, (std::vector<std::string>{"AL", "BOB", "CY"}));
}

TEST(Seating, TwoPlayersOfOneNameHaveASeatEach) {
  TestGame t({"AL", "AL"});
  t.g.currentPlayer = 2;
  EXPECT_EQ(seatingOf(t.g, Phase::Play).turnSeat, 2);
}

TEST(Seating, TheMainLoopSaysWhoseTurnItIsAndTheEndBeforeItAsks) {
  TestGame t({"AL", "BOB", "PC"});
  t.g.soundOn = false;
  t.backend.pressFunction(1);
  (void)mainLoopStep(t.g);  // AL's turn: F1 passes it to BOB
  t.backend.pressFunction(10);
  t.backend.typeLine("N");
  (void)mainLoopStep(t.g);  // BOB's turn: F10 ends the game
  ASSERT_GE(t.backend.seatings.size(), 3u);
  const std::vector<Seating>& s = t.backend.seatings;
  EXPECT_EQ(s[0].phase, Phase::Play);
  EXPECT_EQ(s[0].turnSeat, 1);
  EXPECT_EQ(s[1].turnSeat, 2);
  EXPECT_EQ(s.back().phase, Phase::End);
  EXPECT_EQ(s.back().turnSeat, 0);
}

}  // namespace
}  // namespace estatium
