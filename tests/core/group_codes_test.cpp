// Deed order and the whole-group marks.
#include <gtest/gtest.h>

#include "core/group_codes.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

struct GroupCodes : ::testing::Test {
  TestGame t{{"AL", "BOB"}};
  Game& g = t.g;
  GroupCodes() { g.soundOn = 0; }
};

TEST_F(GroupCodes, FollowingGroupNextVisitsEachStreetOfTheRingOnce) {
  EXPECT_EQ(g.square[3].groupNext, 1);
  EXPECT_EQ(g.square[1].groupNext, 3);
  EXPECT_EQ(g.square[6].groupNext, 8);
  EXPECT_EQ(g.square[8].groupNext, 9);
  EXPECT_EQ(g.square[9].groupNext, 6);
  EXPECT_EQ(g.square[37].groupNext, 39);
  EXPECT_EQ(g.square[39].groupNext, 37);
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
  for (float sq : {5.f, 15.f, 25.f, 35.f, 12.f, 28.f}) t.give(2, sq);
  for (float sq : {5.f, 15.f, 25.f, 35.f, 12.f, 28.f}) EXPECT_EQ(g.square[sq].squareCode, 2) << sq;
}

TEST_F(GroupCodes, CompletingAGroupWithAMortgagedStreetMarksNothingUntilItIsBoughtBack) {
  t.give(1, 1);
  g.square[1].squareCode = 21;  // mortgaged
  t.give(1, 3);
  EXPECT_EQ(g.square[1].squareCode, 21);
  EXPECT_EQ(g.square[3].squareCode, 1);

  g.square[1].squareCode = 1;  // bought back
  updateGroupCodesFor(g, 1);
  EXPECT_EQ(g.square[1].squareCode, 11);
  EXPECT_EQ(g.square[3].squareCode, 11);
}

TEST_F(GroupCodes, MortgagingOneStreetOfAMarkedGroupLeavesTheOthersMarked) {
  for (float sq : {11.f, 13.f, 14.f}) t.give(1, sq);
  g.square[13].squareCode = 21;
  updateGroupCodesFor(g, 1);
  EXPECT_EQ(g.square[11].squareCode, 11);
  EXPECT_EQ(g.square[13].squareCode, 21);
  EXPECT_EQ(g.square[14].squareCode, 11);
}

TEST_F(GroupCodes, BreakingUpAGroupClearsTheMarksButKeepsTheMortgage) {
  for (float sq : {31.f, 32.f, 34.f}) t.give(1, sq);
  g.square[32].squareCode = 21;
  updateGroupCodesFor(g, 1);
  // Square 34 goes to player 2 as it would in a trade.
  g.player[1].deeds[3] = 0;
  g.player[1].deedCount = 2;
  t.give(2, 34);
  updateGroupCodesFor(g, 1);
  EXPECT_EQ(g.square[31].squareCode, 1);
  EXPECT_EQ(g.square[32].squareCode, 21);
  EXPECT_EQ(g.square[34].squareCode, 2);
}

TEST_F(GroupCodes, ADescendingListOf28DeedsComesOutAscending) {
  const float properties[28] = {1,  3,  5,  6,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19,
                                21, 23, 24, 25, 26, 27, 28, 29, 31, 32, 34, 35, 37, 39};
  Player& al = g.player[1];
  for (int i = 0; i < 28; ++i) {
    al.deeds[i + 1] = properties[27 - i];
    g.square[properties[i]].squareCode = 1;
  }
  al.deedCount = 28;
  updateGroupCodesFor(g, 1);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(al.deeds[i + 1], properties[i]);
  EXPECT_EQ(g.square[39].squareCode, 11);
  EXPECT_EQ(g.square[5].squareCode, 1);
}

TEST_F(GroupCodes, WithSoundOnTheSweepRisesAndFallsOverEightyTicks) {
  g.soundOn = 1;
  g.currentPlayer = 1;
  updateGroupCodes(g);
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
  g.soundOn = 1;
  t.con.backgroundSound();
  updateGroupCodesFor(g, 1);
  EXPECT_EQ(t.backend.tones.size(), 40u);
  EXPECT_EQ(t.backend.now(), 0);
}

TEST_F(GroupCodes, WithSoundOffNothingSounds) {
  updateGroupCodesFor(g, 1);
  EXPECT_TRUE(t.backend.tones.empty());
}

}  // namespace
}  // namespace estatium
