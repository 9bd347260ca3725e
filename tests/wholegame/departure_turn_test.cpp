// SPDX-License-Identifier: MIT
// The turn after a player leaves the game in the middle of his own turn, having thrown
// doubles. Whoever then holds the slot goes on with the end of that turn; afterwards the
// player whose turn it is must be one still in the game, and the next throw must start
// from that player's own square.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/holdings.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "tests/wholegame/invariants.h"
#include "turn/main_loop.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::TestGame;

struct Seating {
  const char* name;
  std::vector<std::string> players;
  int leaver;  // the human who throws doubles onto INCOME TAX and cannot pay it
};

std::ostream& operator<<(std::ostream& os, const Seating& s) { return os << s.name; }

class DepartureAfterDoubles : public ::testing::TestWithParam<Seating> {
 protected:
  TestGame t{GetParam().players};
  Game& g = t.g;

  void SetUp() override {
    g.soundOn = false;
    makeCurrent(g, GetParam().leaver);
    // $100 and nothing else: the Income Tax of $200 leaves him worth less than $1.
    g.player[GetParam().leaver].cash = 100;
    t.backend.pressFunction(3);
    testing::scriptThrow(t.backend, 2, 2);  // doubles, from GO to INCOME TAX
    t.backend.pressChar('Y');               // "DO YOU WANT TO PAY $200.."
    t.backend.scriptRandom({0.9f, 0.99f});  // the computer then neither trades nor buys back
    t.backend.useGeneratorWhenScriptEnds(true);
    t.backend.onKeyStarved = [] { return Key::character('N'); };
    mainLoopStep(g);
  }
};

TEST_P(DepartureAfterDoubles, TheLeaverIsGoneAndTwoPlayersAreLeft) {
  EXPECT_EQ(g.playerCount, 2);
  for (int p = 1; p <= 2; ++p) EXPECT_NE(g.player[p].playerName, testing::padName("AL")) << p;
}

TEST_P(DepartureAfterDoubles, TheTurnGoesOnWithAPlayerStillInTheGame) {
  EXPECT_GE(g.currentPlayer, 1);
  EXPECT_LE(g.currentPlayer, g.playerCount);
}

TEST_P(DepartureAfterDoubles, TheSquareInPlayIsTheSquareOfThePlayerNowCurrent) {
  // Otherwise the next throw walks that player's token from the square where the
  // departed player landed.
  EXPECT_EQ(g.currentSquare, g.player[g.currentPlayer].position) << "player " << g.currentPlayer << " is current";
}

TEST_P(DepartureAfterDoubles, TheNextThrowMovesATokenOfThePlayersLeftFromItsOwnSquare) {
  const int p = g.currentPlayer;
  const int from = g.player[p].position;
  if (!currentIsComputer(g)) t.backend.pressFunction(3);
  testing::scriptThrow(t.backend, 1, 2);
  mainLoopStep(g);
  EXPECT_EQ(g.player[p].position, from == 40 ? 3 : from + 3);
  wholegame::InvariantChecker checker;
  for (const std::string& v : checker.check(g)) ADD_FAILURE() << v;
}

INSTANTIATE_TEST_SUITE_P(Seatings, DepartureAfterDoubles,
                         ::testing::Values(Seating{"LeaverFirstTheComputerMovesDown", {"AL", "PC", "BO"}, 1},
                                           Seating{"LeaverInTheLastSlot", {"PC", "BO", "AL"}, 3}),
                         [](const ::testing::TestParamInfo<Seating>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace estatium
