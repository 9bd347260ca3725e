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
                       Question::buyHousesWhere, Question::sellHouses, Question::mortgageWhich,
                       Question::mortgageMore, Question::tradeWho, Question::tradeProperty, Question::wanted,
                       Question::offered, Question::cashOffer, Question::buyBack, Question::saveBoard}) {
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

// The full run of scripts/soak.sh: ESTATIUM_FUZZ_GAMES games from seed ESTATIUM_FIRST_SEED.
TEST(FuzzRun, AsManyGamesAsAsked) {
  const std::uint64_t games = fromEnvironment("ESTATIUM_FUZZ_GAMES", 0);
  if (games == 0) GTEST_SKIP() << "set ESTATIUM_FUZZ_GAMES to run";
  const auto first = static_cast<std::uint32_t>(fromEnvironment("ESTATIUM_FIRST_SEED", 1));
  Tally tally;
  for (std::uint64_t i = 0; i < games; ++i) tally.add(playFuzzGame(first + static_cast<std::uint32_t>(i)));
  std::cout << tally.line("fuzz") << "\n";
  for (const std::string& q : tally.questions) std::cout << "QUESTION " << q << "\n";
  for (const std::string& q : tally.pastedAt) std::cout << "PASTED " << q << "\n";
  expectSound(tally);
}

// One game again, to follow it with ESTATIUM_TRACE: ESTATIUM_FUZZ_SEED=n.
TEST(FuzzRun, OneGameAgain) {
  const auto seed = static_cast<std::uint32_t>(fromEnvironment("ESTATIUM_FUZZ_SEED", 0));
  if (seed == 0) GTEST_SKIP() << "set ESTATIUM_FUZZ_SEED to run";
  const CheckedReport r = playFuzzGame(seed);
  std::cout << r.summary() << "\n";
  EXPECT_FALSE(r.failed());
}

}  // namespace
}  // namespace estatium::wholegame
