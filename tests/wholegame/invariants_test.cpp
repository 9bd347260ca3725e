// SPDX-License-Identifier: MIT
// The board's rules between turns: a sound board passes, and each kind of corruption a
// routine could leave behind is named.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "display/holdings.h"
#include "tests/support/test_game.h"
#include "tests/wholegame/invariants.h"

namespace estatium::wholegame {
namespace {

using estatium::testing::makeCurrent;
using estatium::testing::TestGame;

// Damages one rule of a sound mid-game board at a time and looks for the words that name the
// damage in the checker's report. A table entry pairs a change to the game with a piece of the
// expected message. The parameterized test applies the change to a new board and asks two
// checkers, one that found the board sound just before and one that has seen nothing. Other lines
// in the report do not matter, as only the named piece is searched for.
struct Corruption {
  const char* name;
  std::function<void(Game&)> apply;
  const char* named;  // a piece of the report that names what is wrong
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Corruption& c) { return os << c.name; }

// A board in mid-game: AL holds the blue group with a house, BO a railroad.
struct Board {
  TestGame t{{"AL", "BO", "PC"}};
  // Refers to the game inside t, so t must stay declared first, and a copied Board would still
  // point at the original's game.
  Game& g = t.g;
  Board() {
    g.soundOn = false;
    // Squares 1 and 3 are the whole blue group, so both carry 11, not plain 1. The entries below
    // count on it: AWholeGroupUnmarked sets square 1 to 1 and expects 11 to be reported.
    t.give(1, 1);
    t.give(1, 3);
    t.give(2, 5);
    g.square[3].buildings = 1;
    // Goes with the single house put on square 3 by hand, which takes nothing from the bank's
    // stock itself.
    g.housesLeft = 31;
    makeCurrent(g, 1);
  }
};

std::string report(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(Invariants, HoldOnANewBoardAndInMidGame) {
  TestGame fresh({"AL", "PC"});
  makeCurrent(fresh.g, 1);
  // One checker serves both boards, so what it remembers of the first must not upset its verdict
  // on the second.
  InvariantChecker checker;
  EXPECT_EQ(report(checker.check(fresh.g)), "");
  Board b;
  EXPECT_EQ(report(checker.check(b.g)), "");
}

class Corrupted : public ::testing::TestWithParam<Corruption> {};

TEST_P(Corrupted, BoardIsReported) {
  Board b;
  InvariantChecker seenSound;  // found the board sound before it was corrupted
  // Stops here if the board is unsound from the start, since a later report would then prove
  // nothing about the change.
  ASSERT_EQ(report(seenSound.check(b.g)), "");
  GetParam().apply(b.g);
  InvariantChecker checker;
  const std::string found = report(checker.check(b.g));
  EXPECT_NE(found.find(GetParam().named), std::string::npos) << found;
  // The checker remembers the inputs of the last board whose group marks were right; this shows
  // that the memory does not hide damage done since.
  const std::string again = report(seenSound.check(b.g));
  EXPECT_NE(again.find(GetParam().named), std::string::npos) << again;
}

// Moves a token with its mark, so that only the square in play can disagree. The old mark is
// cleared first, while position still tells where it is.
void move(Game& g, int p, int to) {
  g.occupant[p][g.player[p].position] = 0;
  g.player[p].position = to;
  g.occupant[p][to] = p;
}

INSTANTIATE_TEST_SUITE_P(
    Invariants, Corrupted,
    ::testing::Values(
        Corruption{"ADeedListedTwice", [](Game& g) { g.player[1].deedCount = 3, g.player[1].deeds[3] = 3; }, "after 3"},
        Corruption{"DeedsOutOfBoardOrder", [](Game& g) { std::swap(g.player[1].deeds[1], g.player[1].deeds[2]); },
                   "lists 1 after 3"},
        Corruption{"ADeedOfSomeoneElse", [](Game& g) { g.player[2].deedCount = 2, g.player[2].deeds[2] = 3; },
                   "whose code is 11"},
        Corruption{"OwnedButListedNowhere", [](Game& g) { g.square[15].squareCode = 2; }, "listed 0 times"},
        Corruption{"ADeedLeftInAnUnusedSlot", [](Game& g) { g.player[2].deedCount = 0; }, "unused deed slot"},
        Corruption{"AnOwnerBeyondThePlayers", [](Game& g) { g.square[15].squareCode = 4; }, "beyond playerCount"},
        Corruption{"AStaleTokenMark", [](Game& g) { g.occupant[2][12] = 2; }, "occupant(2, 12)"},
        Corruption{"ATokenWithoutItsMark", [](Game& g) { g.player[2].position = 12; }, "occupant(2, 12) is 0"},
        Corruption{"ATokenOfAnEmptySlot", [](Game& g) { g.occupant[4][40] = 4; }, "occupant(4, 40)"},
        Corruption{"InJailAwayFromTheJail", [](Game& g) { g.player[2].inJail = true; }, "in jail on square 40"},
        Corruption{"MoreThanAHotel", [](Game& g) { g.square[3].buildings = 6; }, "has 6 buildings"},
        Corruption{"AHouseOnARailroad", [](Game& g) { g.square[5].buildings = 1; }, "no street"},
        Corruption{"TheBankShortOfHouses", [](Game& g) { g.housesLeft = -1; }, "housesLeft"},
        Corruption{"AWholeGroupUnmarked", [](Game& g) { g.square[1].squareCode = 1; }, "updateGroupCodes gives 11"},
        Corruption{"AMarkWithoutTheWholeGroup",
                   [](Game& g) {
                     // The deed list is kept in step with the new owner, 5 then 6, so the mark is
                     // what is wrong: player 2 holds square 6 without the rest of its group, and
                     // its code should be 2, not 12.
                     g.square[6].squareCode = 12, g.player[2].deedCount = 2, g.player[2].deeds[1] = 5,
                     g.player[2].deeds[2] = 6;
                   },
                   "updateGroupCodes gives 2"},
        Corruption{"ARailroadMarkedAsAGroup", [](Game& g) { g.square[5].squareCode = 12; }, "whole-group code 12"},
        Corruption{"ANonPropertyCodeChanged", [](Game& g) { g.square[2].squareCode = 0; }, "square 2 has code 0"},
        Corruption{"CashThatIsNoNumber", [](Game& g) { g.player[3].cash = std::numeric_limits<Money>::infinity(); },
                   "cash inf"},
        Corruption{"ThePotBelowItsStart", [](Game& g) { g.freeParkingPot = 450; }, "pot is 450"},
        // Money past either end of its range: a board that could not be saved.
        Corruption{"ADebtPastTheDeepest", [](Game& g) { g.player[3].cash = -10000231; }, "cash -10000231"},
        Corruption{"ThePotPastTheMostMoney", [](Game& g) { g.freeParkingPot = 10000000; }, "pot is 10000000"},
        Corruption{"TheSquareInPlayElsewhere", [](Game& g) { move(g, 1, 12), g.currentSquare = 40; },
                   "square in play is 40"},
        Corruption{"APlayerBeyondTheGameCurrent", [](Game& g) { g.currentPlayer = 4; }, "currentPlayer is 4"},
        Corruption{"ADepartedNameInTheGame", [](Game& g) { g.player[2].playerName = " "; }, "departed mark"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace estatium::wholegame
