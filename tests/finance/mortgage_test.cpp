// SPDX-License-Identifier: MIT
// F4: mortgaging and selling of one's own accord, asked again after each action until the
// player answers that he does not wish to mortgage more. The steps themselves (each
// refusal, the sales, the computer's order) are those of a debt and are tested with the
// debts; here only what F4 adds: no debt lines, the first action without a question, the
// question after each action, its way into the debt loop, and a worth below $1.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game.h"
#include "finance/mortgage.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::ScreenLog;
using testing::TestGame;

constexpr int AL = 1, BO = 2, CY = 3;
constexpr const char* kMortgageMore = "DO YOU WISH TO MORTGAGE MORE...";
constexpr const char* kWhichProperty = "MORTGAGE... WHICH PROPERTY...";
constexpr const char* kSellHouses = "DO YOU WISH TO SELL HOUSES...";

// F4 pressed between turns for the player whose panel is shown; his token stands on GO.
struct F4Game {
  TestGame t;
  Game& g;
  ScreenLog log;

  explicit F4Game(std::vector<std::string> names = {"AL", "BO"}) : t(std::move(names)), g(t.g), log(t.backend) {
    g.soundOn = false;
    g.currentSquare = 40;
  }
  // Runs F4; false when it waits for a key the script does not hold.
  bool f4() {
    try {
      mortgageProperty(g, g.currentPlayer, g.currentSquare);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  double steps(double n) const { return n * kPauseStepSeconds; }
};

struct Mortgage : ::testing::Test, F4Game {};

TEST_F(Mortgage, ZeroIsNoPropertyAndTheQuestionFollowsThePause) {
  t.give(AL, 5);
  g.player[AL].cash = 100;
  t.backend.typeLine("0");
  EXPECT_FALSE(f4());

  const auto refused = log.timesShown(21, "YOU DON'T OWN IT!!");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_DOUBLE_EQ(t.backend.now() - refused[0], steps(3 * 2000));
  EXPECT_EQ(t.text(17, 1, 31), kMortgageMore);
  EXPECT_EQ(t.line(21), "");
  EXPECT_EQ(g.mortgageMode, 2);
  // Under F4 nothing speaks of a debt.
  EXPECT_FALSE(log.showed(17, "YOU ARE REQUIRED TO SELL OR"));
}

TEST_F(Mortgage, WithoutBuildingsTheMortgageQuestionComesFirst) {
  t.give(AL, 5);
  t.backend.typeLine("1");
  EXPECT_FALSE(f4());
  EXPECT_FALSE(log.showed(20, kSellHouses));
  EXPECT_TRUE(log.showed(20, kWhichProperty));

  // The completed mortgage: its lines stand through the pause, then the question.
  EXPECT_EQ(g.square[5].squareCode, AL + 20);
  EXPECT_EQ(g.player[AL].cash, 1600);
  const auto mortgaged = log.timesShown(21, "READING RAILROAD MORTGAGED");
  ASSERT_EQ(mortgaged.size(), 1u);
  EXPECT_DOUBLE_EQ(t.backend.now() - mortgaged[0], steps(3 * 2000));
  EXPECT_TRUE(log.showed(22, "FOR $ 100"));
  EXPECT_EQ(t.text(1, 40, 28), "AL   , you now have $   1600");
  EXPECT_EQ(t.text(17, 1, 31), kMortgageMore);
}

TEST_F(Mortgage, WithBuildingsTheSaleIsOfferedEveryTime) {
  t.give(AL, 1);
  t.give(AL, 3);
  t.give(AL, 5);
  g.square[1].buildings = 2;
  g.housesLeft = 30;
  g.player[AL].cash = 100;
  t.backend.typeLine("Y");  // sell
  t.backend.typeLine("1");
  t.backend.typeLine("1");  // one house of MEDITERANEAN AVENUE
  t.backend.pressChar('Y');
  t.backend.typeLine("N");  // no sale this time
  t.backend.typeLine("3");  // READING RAILROAD
  t.backend.pressChar('y');
  EXPECT_FALSE(f4());

  EXPECT_EQ(log.timesShown(20, kSellHouses).size(), 3u);
  EXPECT_EQ(t.text(20, 1, 29), kSellHouses);
  EXPECT_EQ(g.square[1].buildings, 1);
  EXPECT_EQ(g.housesLeft, 31);
  EXPECT_EQ(g.square[5].squareCode, AL + 20);
  EXPECT_EQ(g.player[AL].cash, 100 + 25 + 100);
  EXPECT_EQ(log.timesShown(17, kMortgageMore).size(), 2u);
}

TEST_F(Mortgage, TheQuestionTakesOneKey) {
  enum Outcome { again, ends, beepsAndAsks };
  struct Case {
    const char* what;
    Key key;
    Outcome outcome;
  };
  const Case cases[] = {
      {"y", Key::character('y'), again},        {"Y", Key::character('Y'), again},
      {"n", Key::character('n'), ends},         {"N", Key::character('N'), ends},
      {"x", Key::character('x'), beepsAndAsks}, {"Enter", Key::character('\r'), beepsAndAsks},
      {"F1", Key::function(1), beepsAndAsks},   {"F4", Key::function(4), beepsAndAsks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F4Game x;
    x.t.give(AL, 5);
    x.t.backend.typeLine("0");
    x.t.backend.pressKey(c.key);
    const bool ended = x.f4();
    switch (c.outcome) {
      case again:
        EXPECT_FALSE(ended);
        EXPECT_EQ(x.t.text(20, 1, 29), kWhichProperty);
        EXPECT_EQ(x.t.line(17), "");
        EXPECT_EQ(x.t.beeps(), 0u);
        break;
      case ends:
        EXPECT_TRUE(ended);
        EXPECT_EQ(x.g.mortgageMode, 0);
        EXPECT_EQ(x.t.line(17), "");
        EXPECT_EQ(x.t.beeps(), 0u);
        break;
      case beepsAndAsks:
        EXPECT_FALSE(ended);
        EXPECT_EQ(x.t.beeps(), 1u);
        EXPECT_EQ(x.t.text(17, 1, 31), kMortgageMore);
        EXPECT_EQ(x.g.mortgageMode, 2);
        break;
    }
  }
}

TEST(MortgageWorth, BelowOneDollarWithThreePlayersIsBankruptAtOnce) {
  F4Game x({"AL", "BO", "CY"});
  x.t.give(BO, 5);
  x.t.give(BO, 15);
  x.g.square[5].squareCode = BO + 20;
  x.g.square[15].squareCode = BO + 20;
  x.t.give(CY, 39);
  x.g.player[BO].cash = 0;
  x.g.currentPlayer = BO;
  x.g.currentSquare = 39;  // CY's card is on screen
  EXPECT_TRUE(x.f4());
  EXPECT_EQ(x.g.mortgageMode, 0);
  EXPECT_EQ(x.g.playerCount, 2);
  EXPECT_EQ(x.g.player[2].playerName, testing::padName("CY"));
  EXPECT_EQ(x.g.square[5].squareCode, 22);
  EXPECT_EQ(x.g.square[15].squareCode, 22);
  EXPECT_FALSE(x.log.showed(20, kWhichProperty));
}

TEST(MortgageWorth, BelowOneDollarWithTwoPlayersOnlyMarksTheGameOver) {
  F4Game x;
  x.t.give(AL, 5);
  x.g.square[5].squareCode = AL + 20;
  x.g.player[AL].cash = 0;
  const double before = x.t.backend.now();
  EXPECT_TRUE(x.f4());
  EXPECT_TRUE(x.g.gameOverFlag);
  EXPECT_EQ(x.g.mortgageMode, 0);
  EXPECT_EQ(x.g.playerCount, 2);
  EXPECT_EQ(x.t.backend.now(), before);
  EXPECT_EQ(x.t.line(17), "");
}

TEST_F(Mortgage, ADebtorWhoStopsIsHandedToTheDebtLoop) {
  t.give(AL, 5);
  g.player[AL].cash = -50;
  t.backend.typeLine("0");
  t.backend.pressChar('N');
  EXPECT_FALSE(f4());
  EXPECT_EQ(g.mortgageMode, 0);
  EXPECT_EQ(t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
  EXPECT_EQ(t.text(19, 1, 21), "YOUR DEBT OF $    -50");
  EXPECT_EQ(t.text(20, 1, 29), kWhichProperty);
}

// The computer's first loose lot goes at once, before the question; its whole groups are
// touched only while its cash is below 0.
TEST(MortgageComputer, OneLooseLotForEachF4) {
  constexpr int PC = 2;
  F4Game x({"AL", "PC"});
  for (int sq : {1, 3, 5, 15}) x.t.give(PC, sq);
  x.g.player[PC].cash = 100;
  x.g.currentPlayer = PC;

  EXPECT_FALSE(x.f4());
  EXPECT_EQ(x.g.square[5].squareCode, PC + 20);
  EXPECT_EQ(x.g.square[15].squareCode, PC);
  EXPECT_EQ(x.g.player[PC].cash, 200);
  EXPECT_TRUE(x.log.showed(17, "OK... I GUESS I'LL HAVE TO SELL.."));
  EXPECT_EQ(x.t.text(17, 1, 31), kMortgageMore);

  x.t.backend.pressChar('N');
  EXPECT_TRUE(x.f4());  // the second F4 takes the next lot
  EXPECT_EQ(x.g.square[15].squareCode, PC + 20);
  EXPECT_EQ(x.g.player[PC].cash, 300);

  x.t.backend.pressChar('Y');  // no loose lot left: nothing changes
  x.t.backend.pressChar('N');
  EXPECT_TRUE(x.f4());
  EXPECT_EQ(x.g.player[PC].cash, 300);
  EXPECT_EQ(x.g.square[1].squareCode, PC + 10);
  EXPECT_EQ(x.g.square[3].squareCode, PC + 10);
  EXPECT_EQ(x.g.mortgageMode, 0);
}

}  // namespace
}  // namespace estatium
