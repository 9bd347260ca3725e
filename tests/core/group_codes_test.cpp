// SPDX-License-Identifier: MIT
// Deed order and the whole-group marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "core/group_codes.h"
#include "tests/support/draws.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

// Tests how updateGroupCodes sorts a player's deed list and writes the square codes: p for an
// owner, 10 + p for a street whose whole group he holds, 20 + p for a mortgage. The tests hand out
// deeds with t.give, which leaves the marks up to date, or write lists and codes directly and then
// call updateGroupCodes themselves. The same call sounds a sweep of tones while soundOn is set, so
// the fixture turns sound off and the sound tests turn it on again.
struct GroupCodes : ::testing::Test {
  TestGame t{{"AL", "BOB"}};
  Game& g = t.g;
  GroupCodes() { g.soundOn = false; }
};

// Every street lies on a ring of two or three streets of its own colour, and the 22
// streets make eight rings; nothing else is on a ring.
TEST_F(GroupCodes, TheStreetsMakeEightRingsOfOneColourEach) {
  std::set<std::set<int>> rings;
  int streets = 0;
  for (int sq = 1; sq <= 40; ++sq) {
    const Square& s = g.square[sq];
    if (s.groupNext == 0) {
      EXPECT_TRUE(s.houseCost == 0) << "square " << sq << " takes houses but is on no ring";
      continue;
    }
    ++streets;
    EXPECT_GT(s.houseCost, 0) << sq;
    std::set<int> ring{sq};
    for (int m = s.groupNext; m != sq; m = g.square[m].groupNext) {
      ASSERT_LE(ring.size(), 3u) << "the ring of " << sq << " does not close";
      EXPECT_EQ(g.square[m].squareColor, s.squareColor) << sq << " and " << m;
      EXPECT_TRUE(ring.insert(m).second) << "the ring of " << sq << " passes " << m << " twice";
    }
    EXPECT_GE(ring.size(), 2u) << sq;
    // Each ring is found once from every street on it, and the set keeps one copy: 6, 8 and 9 all
    // give {6, 8, 9}. That is how 22 streets come to eight rings.
    rings.insert(ring);
  }
  EXPECT_EQ(streets, 22);
  EXPECT_EQ(rings.size(), 8u);
}

// Properties dealt at random among three players: afterwards each list is in board order,
// and a street is marked exactly when its owner holds its whole ring.
TEST(GroupCodesDealt, MarkExactlyTheWholeRingsAndSortEveryList) {
  std::mt19937 draws(2024);
  for (int round = 0; round < 50; ++round) {
    TestGame t({"AL", "BOB", "CY"});
    Game& g = t.g;
    g.soundOn = false;
    std::vector<int> properties;
    for (int sq = 1; sq <= 40; ++sq) {
      if (g.square[sq].squarePrice > 0) properties.push_back(sq);
    }
    // Shuffled, so that the deed lists fill out of board order and the sort has work to do.
    draw::shuffle(properties, draws);
    for (int sq : properties) {
      const int p = static_cast<int>(draws() % 4);  // 0: nobody
      if (p == 0) continue;
      Player& pl = g.player[p];
      // The count goes up first because deeds is used from index 1: the first deed lands in
      // deeds[1].
      pl.deedCount += 1;
      pl.deeds[pl.deedCount] = sq;
      g.square[sq].squareCode = p;
    }
    for (int p = 1; p <= 3; ++p) updateGroupCodes(g, p);

    for (int p = 1; p <= 3; ++p) {
      const Player& pl = g.player[p];
      for (int k = 2; k <= pl.deedCount; ++k) EXPECT_LT(pl.deeds[k - 1], pl.deeds[k]) << "round " << round;
    }
    for (int sq = 1; sq <= 40; ++sq) {
      const Square& s = g.square[sq];
      if (isFree(s.squareCode) || s.squarePrice == 0) continue;
      // Railroads and utilities have a price but no ring, so for them the expected answer is
      // false.
      bool whole = s.groupNext != 0;
      for (int m = s.groupNext; whole && m != sq; m = g.square[m].groupNext) {
        // Some codes carry the mark by now, so the owners are compared, not the codes. Nothing is
        // mortgaged in these deals, so holding the ring is enough for the mark.
        whole = ownerOf(g.square[m].squareCode) == ownerOf(s.squareCode);
      }
      EXPECT_EQ(isWholeGroup(s.squareCode), whole) << "round " << round << ", square " << sq;
    }
  }
}

TEST_F(GroupCodes, CompletingAGroupMarksEveryStreetOfIt) {
  t.give(1, 6);
  t.give(1, 8);
  EXPECT_EQ(g.square[6].squareCode, 1);
  t.give(1, 9);
  EXPECT_EQ(g.square[6].squareCode, 11);
  EXPECT_EQ(g.square[8].squareCode, 11);
  EXPECT_EQ(g.square[9].squareCode, 11);
}

TEST_F(GroupCodes, RailroadsAndUtilitiesAreNeverMarked) {
  for (int sq : {5, 15, 25, 35, 12, 28}) t.give(2, sq);
  for (int sq : {5, 15, 25, 35, 12, 28}) EXPECT_EQ(g.square[sq].squareCode, 2) << sq;
}

TEST_F(GroupCodes, CompletingAGroupWithAMortgagedStreetMarksNothingUntilItIsBoughtBack) {
  t.give(1, 1);
  g.square[1].squareCode = 21;  // mortgaged
  t.give(1, 3);
  EXPECT_EQ(g.square[1].squareCode, 21);
  EXPECT_EQ(g.square[3].squareCode, 1);

  g.square[1].squareCode = 1;  // bought back
  // The code was changed by hand, so the marks appear only after this call.
  updateGroupCodes(g, 1);
  EXPECT_EQ(g.square[1].squareCode, 11);
  EXPECT_EQ(g.square[3].squareCode, 11);
}

TEST_F(GroupCodes, MortgagingOneStreetOfAMarkedGroupLeavesTheOthersMarked) {
  for (int sq : {11, 13, 14}) t.give(1, sq);
  // The mortgage code replaces the mark 11 on this street; the update must neither turn it back
  // nor unmark 11 and 14.
  g.square[13].squareCode = 21;
  updateGroupCodes(g, 1);
  EXPECT_EQ(g.square[11].squareCode, 11);
  EXPECT_EQ(g.square[13].squareCode, 21);
  EXPECT_EQ(g.square[14].squareCode, 11);
}

TEST_F(GroupCodes, BreakingUpAGroupClearsTheMarksButKeepsTheMortgage) {
  for (int sq : {31, 32, 34}) t.give(1, sq);
  g.square[32].squareCode = 21;
  updateGroupCodes(g, 1);
  // Square 34 goes to player 2 as it would in a trade.
  g.player[1].deeds[3] = 0;
  // The list is sorted as 31, 32, 34, so dropping the third entry takes 34 away from player 1.
  g.player[1].deedCount = 2;
  t.give(2, 34);
  updateGroupCodes(g, 1);
  EXPECT_EQ(g.square[31].squareCode, 1);
  EXPECT_EQ(g.square[32].squareCode, 21);
  EXPECT_EQ(g.square[34].squareCode, 2);
}

TEST_F(GroupCodes, ADescendingListOf28DeedsComesOutAscending) {
  const int properties[28] = {1,  3,  5,  6,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19,
                              21, 23, 24, 25, 26, 27, 28, 29, 31, 32, 34, 35, 37, 39};
  Player& al = g.player[1];
  for (int i = 0; i < 28; ++i) {
    // Fills deeds[1] with 39 down to deeds[28] with 1, the exact reverse of board order.
    al.deeds[i + 1] = properties[27 - i];
    g.square[properties[i]].squareCode = 1;
  }
  al.deedCount = 28;
  updateGroupCodes(g, 1);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(al.deeds[i + 1], properties[i]);
  EXPECT_EQ(g.square[39].squareCode, 11);
  EXPECT_EQ(g.square[5].squareCode, 1);
}

// The sweep does not depend on any deed: player 1 holds none here. Forty tones of two ticks each
// make the eighty ticks.
TEST_F(GroupCodes, WithSoundOnTheSweepRisesAndFallsOverEightyTicks) {
  g.soundOn = true;
  updateGroupCodes(g, 1);
  const auto& tones = t.backend.tones;
  ASSERT_EQ(tones.size(), 40u);
  EXPECT_EQ(tones[0].hz, 50);
  EXPECT_EQ(tones[19].hz, 1000);
  EXPECT_EQ(tones[20].hz, 1000);
  EXPECT_EQ(tones[39].hz, 50);
  for (const ToneRecord& tone : tones) EXPECT_NEAR(tone.ticks(), 2, 1e-9);
  // The last tone starts once the 39 before it have sounded.
  EXPECT_NEAR(tones[39].start, 78 / 18.2, 1e-9);
}

TEST_F(GroupCodes, InBackgroundModeTheSweepReturnsAtOnce) {
  g.soundOn = true;
  t.con.backgroundSound();
  updateGroupCodes(g, 1);
  EXPECT_EQ(t.backend.tones.size(), 40u);
  // The clock has not moved although all forty tones were handed to the backend.
  EXPECT_EQ(t.backend.now(), 0);
}

TEST_F(GroupCodes, WithSoundOffNothingSounds) {
  updateGroupCodes(g, 1);
  EXPECT_TRUE(t.backend.tones.empty());
}

}  // namespace
}  // namespace estatium
