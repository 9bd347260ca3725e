// SPDX-License-Identifier: MIT
// The token's walk and the $200 on every step onto GO, followed by the landing as the turn
// runs it.
#include "movement/move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/landing.h"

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

  void standOn(int sq) {
    placeToken(g, 1, sq);
    placeToken(g, 2, sq);
    g.view.lastShownSquare = sq;
  }
  void throwOf(int d1, int d2) {
    g.die1 = d1;
    g.die2 = d2;
  }
  void moveAndLand() {
    g.currentSquare = moveToken(g, g.currentPlayer);
    landOnSquare(g, g.currentPlayer);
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
  EXPECT_THROW(moveAndLand(), ScriptExhausted);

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

TEST_F(MoveToken, LandingExactlyOnGoPaysOnceAndNothingElseFollows) {
  standOn(37);
  throwOf(1, 2);
  pressAKeyAtGo();
  moveAndLand();

  EXPECT_EQ(atGo.size(), 4u);
  EXPECT_EQ(g.player[1].cash, 1700);
  EXPECT_EQ(tokenSquares(g, 1), std::vector<int>{40});
  EXPECT_EQ(g.player[1].position, 40);
  for (int row = 17; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
}

TEST(MoveTokenComputer, PassingGoCollectsWithoutMessageOrWait) {
  TestGame pc({"AL", "PC"});
  Game& c = pc.g;
  c.currentPlayer = 2;
  placeToken(c, 2, 38);
  c.view.lastShownSquare = 38;
  c.die1 = 1;
  c.die2 = 2;
  c.housesLeft = 31;  // somebody has built, so the computer's offer follows its draws
  CardWatch cards(pc.backend);
  // r1 = 0.95 and r2 = 0.5: the computer declines MEDITERANEAN AVENUE. No key is scripted.
  pc.backend.scriptRandom({0.95f, 0.5f});
  c.currentSquare = moveToken(c, 2);
  landOnSquare(c, 2);

  EXPECT_EQ(c.player[2].cash, 1700);
  EXPECT_EQ(tokenSquares(c, 2), std::vector<int>{1});
  EXPECT_EQ(cards.names, std::vector<std::string>{"MEDITERANEAN AVENUE"});
  EXPECT_EQ(pc.text(17, 1, 2), "OK");
  EXPECT_EQ(pc.text(18, 1, 38), std::string(38, ' '));
}

}  // namespace
}  // namespace estatium
