// SPDX-License-Identifier: MIT
// Keystroke fuzzing: games with people at the keyboard who press any key at any question,
// random function and arrow keys at the main loop, now and then F10 (answered so that the
// game ends). No crash, no hang (a cap on keys and on calls within one turn), and the
// money ledger and the board's rules hold all along.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/wholegame/answerers.h"
#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

constexpr int kShards = 10;
const int kGamesPerShard = boundedShare(100);  // 1000 games in an optimised build

void expectSound(const Tally& t) {
  for (const std::string& f : t.failures) ADD_FAILURE() << f;
  EXPECT_EQ(t.failed, 0u);
}

class Fuzz : public ::testing::TestWithParam<int> {};

TEST_P(Fuzz, RandomKeysNeverBreakTheGame) {
  Tally tally;
  const std::uint32_t first = 1u + 100000u * static_cast<std::uint32_t>(GetParam());
  for (int i = 0; i < kGamesPerShard; ++i) tally.add(playFuzzGame(first + static_cast<std::uint32_t>(i)));
  std::cout << tally.line("fuzz") << "\n";
  expectSound(tally);
  // The fuzzer reaches the questions of every room: buying, jail, taxes, houses, debts,
  // mortgages, trades and the computer's negotiation, the save question; and pastes
  // bursts of keys at them.
  if (tally.games >= 100) {
    EXPECT_GT(tally.pastes, 0u);
    for (Question q : {Question::buyOffer, Question::jailFine, Question::incomeTax, Question::afterTurn,
                       Question::buyHousesWhere, Question::sellHouses, Question::mortgageWhich, Question::mortgageMore,
                       Question::tradeWho, Question::tradeProperty, Question::wanted, Question::offered,
                       Question::cashOffer, Question::buyBack, Question::saveBoard}) {
      EXPECT_EQ(tally.questions.count(questionName(q)), 1u) << questionName(q);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, Fuzz, ::testing::Range(0, kShards));

// Games in which a person deep in debt draws the card that makes every other player pay
// him $50 and leaves the game in that turn, the rest of his debt written off: the ledger
// once took it for money lost. Played whole again, each keeps every rule, and the ledger
// sees that departure in each, so that draws which no longer lead there show here.
TEST(FuzzSeeds, GamesThatOnceFailedPlayToTheEnd) {
  for (const std::uint32_t seed : {7185u, 82651u, 195822u}) {
    const CheckedReport r = playFuzzGame(seed);
    EXPECT_FALSE(r.failed()) << r.summary();
    EXPECT_GE(r.cardDepartures, 1u) << seed;
  }
}

}  // namespace
}  // namespace estatium::wholegame
