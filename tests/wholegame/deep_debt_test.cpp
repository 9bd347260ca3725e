// SPDX-License-Identifier: MIT
// Fuzzed games in which a person, with only two players left, gave the other $999999 in a
// trade and then owed a rent at his next landing: the debt ran past a million, the game
// ended with it open, and the reader refused the board, which could no longer be saved.
// Played whole again, they keep every rule, and the board each ends with is one the reader
// takes.
#include <gtest/gtest.h>

#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

TEST(FuzzSeeds, GamesThatEndedInDebtPastAMillionSaveTheirBoard) {
  for (const std::uint32_t seed : {7282736u, 7339596u}) {
    const CheckedReport r = playFuzzGame(seed);
    EXPECT_FALSE(r.failed()) << r.summary();
  }
}

}  // namespace
}  // namespace estatium::wholegame
