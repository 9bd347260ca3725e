// SPDX-License-Identifier: MIT
// The landing: the action of the square reached, chosen by its code.
#include "turn/landing.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::placeToken;
using testing::TestGame;

// The square's code picks the action. Each case shows the first thing the action puts on
// screen; a square without action leaves the message area blank and asks nothing.
struct DispatchCase {
  const char* what;
  int square;
  int code;          // set on the square before the landing
  int row;           // where the action's first line stands; 0 for none
  const char* text;  // its start
};

const DispatchCase kDispatch[] = {
    {"a street nobody owns", 3, 0, 17, "THIS PROPERTY IS FOR SALE"},
    {"a street of player 2", 3, 2, 17, "BO    OWNS BALTIC AVENUE"},
    {"a whole group of player 2", 3, 12, 17, "BO    OWNS BALTIC AVENUE"},
    {"Income Tax", 4, 8, 17, "DO YOU WANT TO PAY $200.."},
    {"visiting the jail", 10, 10, 0, ""},
    {"Free Parking", 20, 16, 17, "RICH..... RICH..... RICH....."},
    {"Go To Jail", 30, 17, 17, "GO DIRECTLY TO JAIL..."},
    {"Luxury Tax", 38, 18, 17, "AUGH....  TAXES..."},
    {"GO", 40, 19, 0, ""},
    {"a street mortgaged by player 2", 3, 22, 0, ""},
    {"a street mortgaged by the lander", 3, 21, 0, ""},
};

TEST(Landing, TheSquareCodeChoosesTheLandingAction) {
  for (const DispatchCase& c : kDispatch) {
    TestGame t({"AL", "BO"});
    Game& g = t.g;
    g.soundOn = false;
    placeToken(g, 1, c.square);
    g.view.lastShownSquare = c.square;
    g.square[c.square].squareCode = c.code;
    // Whatever was left in the message area goes first.
    for (int row = 17; row <= 23; ++row) {
      g.con.locate(row, 1);
      g.con.printText(std::string(38, 'X'));
    }
    // No key is scripted: an action that asks stops at its question.
    try {
      landOnSquare(g, g.currentPlayer);
    } catch (const ScriptExhausted&) {
      EXPECT_NE(c.row, 0) << c.what << " waits for a key";
    }

    const std::string text = c.text;
    if (c.row != 0) {
      EXPECT_EQ(t.text(c.row, 1, static_cast<int>(text.size())), text) << c.what;
    } else {
      for (int row = 17; row <= 23; ++row) {
        EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << c.what << ", row " << row;
      }
      EXPECT_EQ(g.player[1].cash, 1500) << c.what;
    }
  }
}

TEST(Landing, MessagesOfTheLandingAreLightRedInColourAndLightGreyInMonochrome) {
  for (const auto& [answer, fg] :
       {std::pair{"Y", "CCCCCCCCCCCCCCCCCCCCCCCCC"}, std::pair{"N", "7777777777777777777777777"}}) {
    TestGame t({"AL", "BO"}, answer);
    placeToken(t.g, 1, 3);
    t.g.view.lastShownSquare = 3;
    t.g.con.setColor(2, 1);
    EXPECT_THROW(landOnSquare(t.g, t.g.currentPlayer), ScriptExhausted);
    EXPECT_EQ(t.fg(17, 1, 25), fg) << answer;
    EXPECT_EQ(t.bg(23, 1, 38), std::string(38, '0')) << answer;
  }
}

}  // namespace
}  // namespace estatium
