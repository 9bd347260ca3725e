// SPDX-License-Identifier: MIT
// Soak: complete games with every seat taken by the computer, to the end of the game or
// the turn cap, with the money ledger and the board's rules checked all along. A sensible
// person answers the questions the computer puts ("HOW ABOUT A TRADE..."), so trades,
// building and bankruptcies all come about.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

constexpr int kShards = 10;
const int kGamesPerShard = boundedShare(30);  // 300 games in an optimised build

void expectSound(const Tally& t) {
  for (const std::string& f : t.failures) ADD_FAILURE() << f;
  EXPECT_EQ(t.failed, 0u);
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, ComputerGamesKeepEveryRuleToTheEnd) {
  Tally tally;
  const std::uint32_t first = 1u + 1000u * static_cast<std::uint32_t>(GetParam());
  for (int i = 0; i < kGamesPerShard; ++i) tally.add(playSoakGame(first + static_cast<std::uint32_t>(i)));
  std::cout << tally.line("soak") << "\n";
  expectSound(tally);
  // The games do end, through the debts that finish a game between the last two.
  if (tally.games >= 10) {
    EXPECT_GT(tally.endings["end of game"], 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

// Five computers watched from the start to the winner: nobody is asked anything (the trade
// proposals and the closing save question answer themselves), and the game ends by its own
// rules, not at the turn cap. (Computers do not trade among themselves, so many such games
// go on until the watcher ends them; this one ends by bankruptcies.)
TEST(WatchedGame, FiveComputersPlayToTheEndWithNobodyAtTheKeyboard) {
  GameSetup setup;
  setup.names = {"PC1", "PC2", "PC3", "PC4"};
  setup.computerJoins = true;
  setup.seed = 2;
  Limits limits;
  limits.maxSteps = 3000;
  std::vector<std::string> waited;
  CheckedReport r = playChecked(setup, limits, [&](WholeGame& game) {
    game.answer = [&game, &waited] {
      waited.push_back(promptText(game.con.screen()));
      return typeAnswer(game.backend, "N");
    };
  });
  EXPECT_FALSE(r.failed()) << r.summary();
  EXPECT_EQ(r.game.ending, Ending::endGame) << r.summary();
  EXPECT_TRUE(r.game.gameOver);
  EXPECT_FALSE(r.game.winnerLine.empty());
  EXPECT_TRUE(waited.empty()) << waited.front();
  std::cout << "WATCHED turns " << r.game.steps << ", players " << r.game.playersAtStart << " -> "
            << r.game.playersAtEnd << "\n";
}

}  // namespace
}  // namespace estatium::wholegame
