// SPDX-License-Identifier: MIT
// The throw of the dice: the faces, the five animated shakes, the frames of the F3 turn,
// the count of doubles and the third doubles that sends a player to jail.
#include "movement/dice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/turn.h"

namespace estatium {
namespace {

using testing::drawFor;
using testing::placeToken;
using testing::scriptThrow;
using testing::TestGame;

struct DieFaceCase {
  int value;
  std::array<const char*, 3> rows;
};

const DieFaceCase kFaces[] = {
    {1, {"       ", "   ■   ", "       "}}, {2, {" ■     ", "       ", "     ■ "}},
    {3, {" ■     ", "   ■   ", "     ■ "}}, {4, {" ■   ■ ", "       ", " ■   ■ "}},
    {5, {" ■   ■ ", "   ■   ", " ■   ■ "}}, {6, {" ■   ■ ", " ■   ■ ", " ■   ■ "}},
};

TEST(DieFace, EachValueShowsItsPipsOnThreeRowsFromColumn30) {
  for (const DieFaceCase& c : kFaces) {
    TestGame t({"AL", "BO"});
    t.g.con.setColor(15, 0);
    drawDieFace(t.g, c.value, 9);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(t.text(9 + i, 30, 7), c.rows[static_cast<std::size_t>(i)]) << "face " << c.value;
    }
    // Nothing strays outside the seven columns.
    EXPECT_EQ(t.text(9, 29, 1), " ");
    EXPECT_EQ(t.text(9, 37, 1), " ");
  }
}

struct ThrowDice : ::testing::Test {
  TestGame t{{"AL", "BO"}};
  Game& g = t.g;

  // The first die's middle row and the second die's middle row as each screen showed them.
  std::vector<std::string> middles;
  void watchMiddleRows() {
    t.backend.onPresent = [this](const Screen&) {
      middles.push_back(t.backend.text(5, 30, 7) + "|" + t.backend.text(10, 30, 7));
    };
  }
};

TEST_F(ThrowDice, FiveShakesEachDrawTwoDiceAndTheFifthIsTheThrow) {
  // Shakes of 1-2, 3-4, 5-6, 2-1, then the throw 4-6.
  t.backend.scriptRandom({drawFor(1), drawFor(2), drawFor(3), drawFor(4), drawFor(5), drawFor(6), drawFor(2),
                          drawFor(1), drawFor(4), drawFor(6)});
  watchMiddleRows();
  throwDice(g);

  EXPECT_EQ(g.die1, 4);
  EXPECT_EQ(g.die2, 6);
  EXPECT_EQ(t.backend.drawsLeft(), 0u);
  EXPECT_EQ(t.text(4, 30, 7), " ■   ■ ");
  EXPECT_EQ(t.text(5, 30, 7), "       ");
  EXPECT_EQ(t.text(9, 30, 7), " ■   ■ ");
  EXPECT_EQ(t.text(10, 30, 7), " ■   ■ ");

  // Each tick sounds after one die was drawn: first die, then second, shake by shake.
  ASSERT_EQ(t.backend.tones.size(), 10u);
  for (const ToneRecord& tone : t.backend.tones) {
    EXPECT_EQ(tone.hz, 500);
    EXPECT_NEAR(tone.ticks(), 0.1, 1.0 / 32);
    EXPECT_FALSE(tone.beep);
  }
  const std::vector<std::string> expected = {
      "   ■   |       ",  // 1 (second die not drawn yet)
      "   ■   |       ",  // 1-2
      "   ■   |       ",  // 3
      "   ■   |       ",  // 3-4
      "   ■   |       ",  // 5
      "   ■   | ■   ■ ",  // 5-6
      "       | ■   ■ ",  // 2
      "       |   ■   ",  // 2-1
      "       |   ■   ",  // 4
      "       | ■   ■ ",  // 4-6
  };
  ASSERT_GE(middles.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(middles[i], expected[i]) << "tick " << i + 1;
}

TEST_F(ThrowDice, DrawsMapToDiceAsTheIntegerPartOfSixTimesRPlusOne) {
  struct Case {
    float r;
    int die;
  };
  const Case cases[] = {
      {0.0f, 1}, {0.16f, 1}, {0.17f, 2}, {0.5f, 4}, {0.83f, 5}, {0.84f, 6}, {std::nextafter(1.0f, 0.0f), 6},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i) t.backend.scriptRandom(c.r);
    throwDice(g);
    EXPECT_EQ(g.die1, c.die) << c.r;
    EXPECT_EQ(g.die2, c.die) << c.r;
  }
}

TEST_F(ThrowDice, WithSoundOffTheDiceStillShakeFiveTimesWithoutTicks) {
  g.soundOn = false;
  scriptThrow(t.backend, 3, 5);
  throwDice(g);
  EXPECT_TRUE(t.backend.tones.empty());
  EXPECT_EQ(t.backend.drawsLeft(), 0u);
  EXPECT_EQ(g.die1, 3);
  EXPECT_EQ(g.die2, 5);
  EXPECT_EQ(t.text(10, 30, 7), "   ■   ");
}

TEST(ThrowDiceColour, FacesAreWhiteOnBlackInColourAndLightGreyInMonochrome) {
  for (const auto& [answer, fg] : {std::pair{"Y", "FFFFFFF"}, std::pair{"N", "7777777"}}) {
    TestGame t({"AL", "BO"}, answer);
    t.g.con.setColor(4, 2);
    scriptThrow(t.backend, 6, 6);
    throwDice(t.g);
    EXPECT_EQ(t.fg(4, 30, 7), fg) << answer;
    EXPECT_EQ(t.bg(4, 30, 7), "0000000") << answer;
    EXPECT_EQ(t.fg(11, 30, 7), fg) << answer;
  }
}

// The turn of a human up to the first key the turn waits for (none is scripted): the
// offer of a free street, or the waiting prompt after the landing.
struct RollDice : ::testing::Test {
  TestGame t{{"AL", "BO"}};
  Game& g = t.g;
  RollDice() {
    g.soundOn = false;
    placeToken(g, 1, 10);  // visiting the jail
    placeToken(g, 2, 10);
    g.view.lastShownSquare = 10;
  }
  void rollUntilThePrompt() { EXPECT_THROW(playTurn(g), ScriptExhausted); }
};

TEST_F(RollDice, DrawsBothDieFramesAtColumn29AndClearsTheMessageArea) {
  for (int row = 17; row <= 23; ++row) {
    g.con.locate(row, 1);
    g.con.printText(std::string(38, 'X'));
  }
  scriptThrow(t.backend, 1, 2);  // to STATES AVENUE, which nobody owns
  rollUntilThePrompt();

  for (int top : {3, 8}) {
    EXPECT_EQ(t.text(top, 29, 9), "┌───────┐");
    for (int row = top + 1; row <= top + 3; ++row) {
      EXPECT_EQ(t.text(row, 29, 1), "│");
      EXPECT_EQ(t.text(row, 37, 1), "│");
    }
    EXPECT_EQ(t.text(top + 4, 29, 9), "└───────┘");
    EXPECT_EQ(t.fg(top, 29, 9), "FFFFFFFFF");
  }
  EXPECT_EQ(t.line(17), "THIS PROPERTY IS FOR SALE");
  for (int row = 19; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
}

struct DoublesCase {
  const char* what;
  int doublesPlayer, doublesCount;  // before the throw by player 1
  int d1, d2;
  int countAfter;
  bool toJail;
};

const DoublesCase kDoubles[] = {
    // Every throw but the third doubles lands on a street nobody owns: 13, 14, 16 or 18.
    {"a first doubles", 0, 0, 2, 2, 1, false},
    {"the other player's two doubles do not count", 2, 2, 3, 3, 1, false},
    {"a throw that is not doubles leaves the count", 1, 2, 1, 2, 2, false},
    {"another player's throw clears the count", 2, 2, 1, 2, 0, false},
    {"the third doubles", 1, 2, 4, 4, 0, true},
};

TEST(RollDiceDoubles, AreCountedForOnePlayerAndTheThirdSendsHimToJail) {
  for (const DoublesCase& c : kDoubles) {
    TestGame fresh({"AL", "BO"});
    Game& f = fresh.g;
    f.soundOn = false;
    placeToken(f, 1, 10);
    placeToken(f, 2, 10);
    f.doublesPlayer = c.doublesPlayer;
    f.doublesCount = c.doublesCount;
    scriptThrow(fresh.backend, c.d1, c.d2);
    EXPECT_THROW(playTurn(f), ScriptExhausted) << c.what;

    EXPECT_EQ(f.doublesPlayer, 1) << c.what;
    EXPECT_EQ(f.doublesCount, c.countAfter) << c.what;
    EXPECT_EQ(f.player[1].inJail, c.toJail) << c.what;
    const int expectedSquare = c.toJail ? 10 : 10 + c.d1 + c.d2;
    EXPECT_EQ(f.player[1].position, expectedSquare) << c.what;
    EXPECT_EQ(f.currentSquare, expectedSquare) << c.what;
  }
}

TEST_F(RollDice, TheThirdDoublesGoesToJailWithoutMovingByTheDice) {
  placeToken(g, 1, 35);
  g.view.lastShownSquare = 35;
  g.player[1].jailThrows = 2;  // left over from an earlier stay
  g.doublesPlayer = 1;
  g.doublesCount = 2;
  g.moveDie1 = 3;  // the doubles of the throw before
  g.moveDie2 = 3;
  scriptThrow(t.backend, 6, 6);  // would have passed GO
  rollUntilThePrompt();

  const Player& al = g.player[1];
  EXPECT_EQ(t.text(17, 1, 30), "THREE DOUBLES... GO TO JAIL...");
  EXPECT_EQ(t.fg(17, 1, 30), std::string(30, 'F'));
  EXPECT_TRUE(al.inJail);
  EXPECT_EQ(al.position, 10);
  EXPECT_EQ(al.jailThrows, 0);
  EXPECT_EQ(al.cash, 1500);  // no $200: the token never passed GO
  EXPECT_EQ(testing::tokenSquares(g, 1), std::vector<int>{10});
  EXPECT_EQ(g.currentSquare, 10);
  EXPECT_EQ(g.doublesCount, 0);
  EXPECT_EQ(g.moveDie1, 0);
  EXPECT_EQ(g.view.lastShownSquare, 10);
  EXPECT_NE(t.text(4, 2, 24).find("IN JAIL"), std::string::npos);
}

TEST(RollDiceDoubles, InASinglePlayerGameEveryThirdDoublesSinceTheLastTripToJailCounts) {
  TestGame solo({"AL"});
  Game& s = solo.g;
  s.soundOn = false;
  placeToken(s, 1, 10);
  s.doublesPlayer = 1;
  s.doublesCount = 2;  // two doubles, with plain throws between them
  scriptThrow(solo.backend, 1, 2);
  EXPECT_THROW(playTurn(s), ScriptExhausted);
  EXPECT_EQ(s.doublesCount, 2);
  EXPECT_EQ(s.player[1].position, 13);
}

}  // namespace
}  // namespace estatium
