// The token's walk, the $200 on every step onto GO, and the landing action chosen by the
// square's code.
#include "movement/move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::CardWatch;
using testing::placeToken;
using testing::TestGame;
using testing::tokenSquares;

// Two humans; player 1 throws. Runs end at the first key or draw that is not scripted.
struct MoveToken : ::testing::Test {
  TestGame t{{"AL", "BO"}};
  Game& g = t.g;

  void standOn(float sq) {
    placeToken(g, 1, sq);
    placeToken(g, 2, sq);
    g.lastShownSquare = sq;
  }
  void throwOf(float d1, float d2) {
    g.die1 = d1;
    g.die2 = d2;
  }

  // What the GO message looked like while the walk waited at GO, and the answer key.
  std::vector<std::string> atGo;
  void pressAKeyAtGo() {
    t.backend.onKeyStarved = [this] {
      atGo = {t.text(17, 1, 30), t.text(18, 1, 30), t.fg(17, 1, 28), t.bg(17, 1, 28)};
      t.backend.onKeyStarved = nullptr;  // the next wait ends the run
      return Key::function(3);           // any key will do, a function key too
    };
  }
};

TEST_F(MoveToken, AThrowOf12FromTheShortLinePassesGoOnceAndEndsOnChance) {
  standOn(35);
  throwOf(6, 6);
  pressAKeyAtGo();
  CardWatch cards(t.backend);
  // Chance draws its card: the draw is not scripted, so the run stops there.
  EXPECT_THROW(moveToken(g), ScriptExhausted);

  ASSERT_EQ(atGo.size(), 4u);
  EXPECT_EQ(atGo[0], "PASSING GO..    COLLECT $200  ");
  EXPECT_EQ(atGo[1], "PRESS ANY KEY TO CONTINUE...  ");
  EXPECT_EQ(atGo[2], std::string(28, '7'));
  EXPECT_EQ(atGo[3], std::string(28, '0'));

  EXPECT_EQ(g.player[1].cash, 1700);
  EXPECT_EQ(g.player[1].position, 7);
  EXPECT_EQ(g.currentSquare, 7);
  EXPECT_EQ(tokenSquares(g, 1), std::vector<int>{7});
  EXPECT_EQ(tokenSquares(g, 2), std::vector<int>{35});
  EXPECT_EQ(g.moveDie1, 6);
  EXPECT_EQ(g.moveDie2, 6);
  // The GO card while passing, then the card of the square landed on.
  EXPECT_EQ(cards.names, (std::vector<std::string>{".", "CHANCE"}));
  // The GO lines are blanked once the key came.
  EXPECT_EQ(t.text(18, 1, 38), std::string(38, ' '));
}

TEST_F(MoveToken, LandingExactlyOnGoPaysOnceAndThenOnlyTheWaitingPromptFollows) {
  standOn(37);
  throwOf(1, 2);
  pressAKeyAtGo();
  EXPECT_THROW(moveToken(g), ScriptExhausted);  // at the waiting prompt

  EXPECT_EQ(atGo.size(), 4u);
  EXPECT_EQ(g.player[1].cash, 1700);
  EXPECT_EQ(tokenSquares(g, 1), std::vector<int>{40});
  EXPECT_EQ(g.player[1].position, 40);
  for (int row = 17; row <= 21; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
  EXPECT_EQ(t.text(22, 1, 28), "PRESS ANY KEY TO CONTINUE...");
}

TEST(MoveTokenComputer, PassingGoCollectsWithoutMessageOrWait) {
  TestGame pc({"AL", "PC"});
  Game& c = pc.g;
  c.currentPlayer = 2;
  placeToken(c, 2, 38);
  c.lastShownSquare = 38;
  c.die1 = 1;
  c.die2 = 2;
  c.housesLeft = 31;  // somebody has built, so the computer's offer follows its draws
  CardWatch cards(pc.backend);
  // r1 = 0.95 and r2 = 0.5: the computer declines MEDITERANEAN AVENUE. No key is scripted.
  pc.backend.scriptRandom({0.95f, 0.5f});
  EXPECT_THROW(moveToken(c), ScriptExhausted);  // the next draw, after the landing

  EXPECT_EQ(c.player[2].cash, 1700);
  EXPECT_EQ(tokenSquares(c, 2), std::vector<int>{1});
  EXPECT_EQ(cards.names, std::vector<std::string>{"MEDITERANEAN AVENUE"});
  EXPECT_EQ(pc.text(17, 1, 2), "OK");
  EXPECT_EQ(pc.text(18, 1, 38), std::string(38, ' '));
}

// Landing dispatch: the square's code picks the action. Each case shows the first thing
// the action puts on screen (or, for the squares without action, the waiting prompt).
struct DispatchCase {
  const char* what;
  float square;
  float code;        // set on the square before the landing
  int row;           // where the action's first line stands
  const char* text;  // its start
};

const DispatchCase kDispatch[] = {
    {"a street nobody owns", 3, 0, 17, "THIS PROPERTY IS FOR SALE"},
    {"a street of player 2", 3, 2, 17, "BO    OWNS BALTIC AVENUE"},
    {"a whole group of player 2", 3, 12, 17, "BO    OWNS BALTIC AVENUE"},
    {"Income Tax", 4, 8, 17, "DO YOU WANT TO PAY $200.."},
    {"visiting the jail", 10, 10, 22, "PRESS ANY KEY TO CONTINUE..."},
    {"Free Parking", 20, 16, 17, "RICH..... RICH..... RICH....."},
    {"Go To Jail", 30, 17, 17, "GO DIRECTLY TO JAIL..."},
    {"Luxury Tax", 38, 18, 17, "AUGH....  TAXES..."},
    {"GO", 40, 19, 22, "PRESS ANY KEY TO CONTINUE..."},
    {"a street mortgaged by player 2", 3, 22, 22, "PRESS ANY KEY TO CONTINUE..."},
    {"a street mortgaged by the lander", 3, 21, 22, "PRESS ANY KEY TO CONTINUE..."},
};

TEST(LandingDispatch, TheSquareCodeChoosesTheLandingAction) {
  for (const DispatchCase& c : kDispatch) {
    TestGame t({"AL", "BO"});
    Game& g = t.g;
    g.soundOn = 0;
    placeToken(g, 1, c.square);
    g.lastShownSquare = c.square;
    g.square[c.square].squareCode = c.code;
    // Whatever was left in the message area goes first.
    for (int row = 17; row <= 23; ++row) {
      g.con.locate(row, 1);
      g.con.printText(std::string(38, 'X'));
    }
    EXPECT_THROW(landingDispatch(g), ScriptExhausted) << c.what;

    const std::string text = c.text;
    EXPECT_EQ(t.text(c.row, 1, static_cast<int>(text.size())), text) << c.what;
    if (c.row == 22) {
      for (int row = 17; row <= 21; ++row) {
        EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << c.what << ", row " << row;
      }
      EXPECT_EQ(g.player[1].cash, 1500) << c.what;
    }
  }
}

TEST(LandingDispatch, MessagesOfTheLandingAreLightRedInColourAndLightGreyInMonochrome) {
  for (const auto& [answer, fg] :
       {std::pair{"Y", "CCCCCCCCCCCCCCCCCCCCCCCCC"}, std::pair{"N", "7777777777777777777777777"}}) {
    TestGame t({"AL", "BO"}, answer);
    placeToken(t.g, 1, 3);
    t.g.lastShownSquare = 3;
    t.g.con.setColor(2, 1);
    EXPECT_THROW(landingDispatch(t.g), ScriptExhausted);
    EXPECT_EQ(t.fg(17, 1, 25), fg) << answer;
    EXPECT_EQ(t.bg(23, 1, 38), std::string(38, '0')) << answer;
  }
}

}  // namespace
}  // namespace estatium
