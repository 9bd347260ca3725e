// SPDX-License-Identifier: MIT
// A deed changing hands: the lists of both players, the code the property takes under its
// new owner (a mortgage goes with it), and the group marks once they are worked out again.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/group_codes.h"
#include "finance/deeds.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

constexpr int AL = 1, BO = 2;

std::vector<int> deedsOf(const GameState& g, int p) {
  std::vector<int> out;
  for (int k = 1; k <= g.player[p].deedCount; ++k) out.push_back(g.player[p].deeds[k]);
  return out;
}

struct Deeds : ::testing::Test {
  TestGame t{{"AL", "BO"}};
  GameState& g = t.g;
  Deeds() { t.g.soundOn = false; }
};

TEST_F(Deeds, TheGiversListClosesUpAndTheTakersGrowsAtItsEnd) {
  t.give(AL, 1);
  t.give(AL, 6);
  t.give(AL, 12);
  t.give(BO, 25);
  passDeed(g, AL, BO, 6);
  EXPECT_EQ(deedsOf(g, AL), (std::vector<int>{1, 12}));
  EXPECT_EQ(g.player[AL].deeds[3], 0);  // the freed slot holds nothing
  EXPECT_EQ(deedsOf(g, BO), (std::vector<int>{25, 6}));
}

TEST_F(Deeds, TheCodeUnderTheNewOwner) {
  struct Case {
    const char* name;
    SquareCode codeBefore;  // AL's code of square 37 before the pass
    int to;
    SquareCode codeAfter;
  };
  const Case cases[] = {
      {"owned", SquareCode::owned(AL), BO, SquareCode::owned(BO)},
      {"marked in a whole group: plain until the marks are worked out", SquareCode::wholeGroup(AL), BO,
       SquareCode::owned(BO)},
      {"a mortgage travels with the deed", SquareCode::mortgaged(AL), BO, SquareCode::mortgaged(BO)},
      {"to the bank: free, the mortgage cleared", SquareCode::mortgaged(AL), 0, SquareCode()},
  };
  for (const Case& c : cases) {
    TestGame fresh{{"AL", "BO"}};
    fresh.give(AL, 37);
    fresh.g.square[37].squareCode = c.codeBefore;
    passDeed(fresh.g, AL, c.to, 37);
    EXPECT_EQ(fresh.g.square[37].squareCode, c.codeAfter) << c.name;
    EXPECT_EQ(fresh.g.player[AL].deedCount, 0) << c.name;
    EXPECT_EQ(fresh.g.player[BO].deedCount, c.to == BO ? 1 : 0) << c.name;
  }
}

TEST_F(Deeds, AGroupGivenUpLosesItsMarksAndAGroupCompletedGainsThem) {
  t.give(AL, 37);
  t.give(AL, 39);  // the dark blue pair, marked whole
  ASSERT_EQ(g.square[37].squareCode, SquareCode::wholeGroup(AL));

  passDeed(g, AL, BO, 39);
  updateGroupCodes(t.g, AL);
  updateGroupCodes(t.g, BO);
  EXPECT_EQ(g.square[37].squareCode, SquareCode::owned(AL));
  EXPECT_EQ(g.square[39].squareCode, SquareCode::owned(BO));

  passDeed(g, AL, BO, 37);
  updateGroupCodes(t.g, AL);
  updateGroupCodes(t.g, BO);
  EXPECT_EQ(g.square[37].squareCode, SquareCode::wholeGroup(BO));
  EXPECT_EQ(g.square[39].squareCode, SquareCode::wholeGroup(BO));
  EXPECT_EQ(deedsOf(g, BO), (std::vector<int>{37, 39}));  // back in board order
}

TEST_F(Deeds, AMortgagedStreetPassedKeepsItsMortgageAndCompletesNoMarkedGroup) {
  t.give(AL, 39);
  g.square[39].squareCode = SquareCode::mortgaged(AL);
  t.give(BO, 37);
  passDeed(g, AL, BO, 39);
  updateGroupCodes(t.g, BO);
  EXPECT_EQ(g.square[39].squareCode, SquareCode::mortgaged(BO));
  // The group is all his, but a lot of it is mortgaged: no street of it is marked.
  EXPECT_EQ(g.square[37].squareCode, SquareCode::owned(BO));
}

TEST_F(Deeds, ADeedTheGiverDoesNotHoldIsAFault) {
  t.give(AL, 1);
  t.give(BO, 3);
  EXPECT_THROW(passDeed(g, AL, BO, 3), std::logic_error);
  EXPECT_EQ(deedsOf(g, AL), (std::vector<int>{1}));
  EXPECT_EQ(deedsOf(g, BO), (std::vector<int>{3}));
}

}  // namespace
}  // namespace estatium
