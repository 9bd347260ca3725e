// SPDX-License-Identifier: MIT
// Building the game after the questions: the start values, the seed, the deal and the
// playing screen that play begins on.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/test_game.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::TestGame;

struct BuildGame : ::testing::Test {
  TestGame t;
  Game& g = t.g;
  BuildGame() {
    g.colorAnswer = "Y";
    g.playerCount = 2;
    g.player[1].playerName = "AL   ";
    g.player[2].playerName = "PC";
    t.backend.setTimeOfDay({14, 27, 5});
    t.backend.useGeneratorWhenScriptEnds(true);
    t.con.disableBlink();
  }
};

TEST_F(BuildGame, ANewGameStartsOnGoWithPlayerOneAndTheKeyMenu) {
  bool pleaseWaitShown = false;
  t.backend.onPresent = [&](const Screen& s) {
    std::string row;
    for (int c = 15; c < 15 + 11; ++c) row += static_cast<char>(s.at(12, c).ch);
    pleaseWaitShown = pleaseWaitShown || row == "Please wait";
  };
  g.distributeDeeds = false;
  ASSERT_EQ(buildGame(g, false), std::nullopt);
  EXPECT_EQ(t.backend.lastSeed(), 7u);
  EXPECT_TRUE(g.soundOn);
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.currentSquare, 40);
  EXPECT_EQ(g.occupant[1][40], 1);
  EXPECT_EQ(g.occupant[2][40], 2);
  EXPECT_EQ(g.player[2].cash, 1500);
  EXPECT_TRUE(pleaseWaitShown);

  EXPECT_EQ(t.line(25), "<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END");
  EXPECT_EQ(t.fg(25, 1, 1), "A");    // light green
  EXPECT_EQ(t.text(4, 13, 1), ".");  // GO's card
  EXPECT_EQ(t.text(1, 40, 34), "AL   , you now have $   1500 and; ");
  EXPECT_EQ(t.fg(1, 40, 1), "F");
}

TEST_F(BuildGame, DealingGivesEachPlayerHisShareAndSweepsOnceForEach) {
  g.distributeDeeds = true;
  ASSERT_EQ(buildGame(g, false), std::nullopt);
  EXPECT_EQ(g.player[1].deedCount, 14);
  EXPECT_EQ(g.player[2].deedCount, 14);
  std::size_t sweepTones = 0;
  for (const ToneRecord& tone : t.backend.tones) sweepTones += tone.seconds > 1.5 / 18.2 ? 1 : 0;
  EXPECT_EQ(sweepTones, 80u);
  EXPECT_EQ(t.text(2, 40, 2), " 1");  // the first property line of player 1
}

TEST_F(BuildGame, MonochromeDrawsTheKeyMenuInLightGrey) {
  g.colorAnswer = "N";
  ASSERT_EQ(buildGame(g, false), std::nullopt);
  EXPECT_EQ(t.fg(25, 1, 1), "7");
  EXPECT_EQ(g.tables->colorMap[51], 7);
  EXPECT_EQ(g.square[39].squareColor, 0);
}

// Each game takes the colours of its own answer, whatever a game before it answered.
TEST(BuildGames, EachTakesTheColoursOfItsOwnAnswer) {
  for (const char* answer : {"Y", "N", "Y"}) {
    TestGame t;
    t.g.colorAnswer = answer;
    t.g.playerCount = 1;
    t.g.player[1].playerName = "AL   ";
    t.backend.useGeneratorWhenScriptEnds(true);
    t.con.disableBlink();
    ASSERT_EQ(buildGame(t.g, false), std::nullopt) << answer;
    const bool colour = answer[0] == 'Y';
    EXPECT_EQ(t.fg(25, 1, 1), colour ? "A" : "7") << answer;
    EXPECT_EQ(t.bg(5, 2, 1), colour ? "7" : "0") << answer;  // the body of GO's card
  }
}

}  // namespace
}  // namespace estatium
