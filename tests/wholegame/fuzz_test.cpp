// SPDX-License-Identifier: MIT
// Keystroke fuzzing: games with people at the keyboard who press any key at any question,
// random function and arrow keys at the main loop, now and then F10 (answered so that the
// game ends). No crash, no hang (a cap on keys and on calls within one turn), and the
// money ledger and the board's rules hold all along.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <ostream>
#include <string>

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

// Games the ledger once took for money lost or a pass of GO unpaid, though every rule was
// kept. Played whole again, each keeps every rule and still comes to its situation.
struct OnceMistaken {
  const char* name;
  std::uint32_t seed;
  bool leaves;   // a player leaves the game (the situation arises at a departure)
  bool resumes;  // the game is saved and played on from its board
};

std::ostream& operator<<(std::ostream& os, const OnceMistaken& m) { return os << m.name; }

class FuzzSeedsOnceMistaken : public ::testing::TestWithParam<OnceMistaken> {};

TEST_P(FuzzSeedsOnceMistaken, PlayToTheEnd) {
  const CheckedReport r = playFuzzGame(GetParam().seed);
  EXPECT_FALSE(r.failed()) << r.summary();
  if (GetParam().leaves) {
    EXPECT_GE(r.departures, 1u) << r.summary();
  }
  EXPECT_EQ(r.resumed, GetParam().resumes) << r.summary();
}

const auto onceMistakenName = [](const ::testing::TestParamInfo<OnceMistaken>& info) {
  return std::string(info.param.name);
};

INSTANTIATE_TEST_SUITE_P(FuzzSeeds, FuzzSeedsOnceMistaken,
                         ::testing::Values(
                             // A player with no cash and no deeds lands on a rent he cannot pay: his creditor is
                             // paid, his debt written off to nothing, and only then does he leave.
                             OnceMistaken{"NothingLeftForARentOnStJamesPlace", 20951150u, true, false},
                             OnceMistaken{"NothingLeftForARentOnKentuckyAvenue", 22464150u, true, false},
                             // The creditor of a bankrupt, himself deep in debt from a trade, sells the houses
                             // on the deeds he was handed, all before the next look.
                             OnceMistaken{"ACreditorSellsTheHousesHeWasHanded", 28482959u, true, false},
                             // A debtor saved with the game over his debt passes GO after the resume: the $200
                             // brings him to nothing, seen only as the turn passes to the next player.
                             OnceMistaken{"GoBringsASavedDebtorToNothing", 28184955u, false, true}),
                         onceMistakenName);

}  // namespace
}  // namespace estatium::wholegame
