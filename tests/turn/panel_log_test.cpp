// SPDX-License-Identifier: MIT
// The log beside the screen: it holds what the message area showed, in order, each line
// with its turn's number and player, the dice and the squares reached among them; a
// resumed game begins with a line saying so; and the panel drawn at every screen leaves
// the game as it is without it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/message_log.h"
#include "core/saved_game.h"
#include "display/panel.h"
#include "platform/shared/utf8.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "tests/support/whole_game.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::TestGame;
using wholegame::GameSetup;
using wholegame::Limits;
using wholegame::WholeGame;

constexpr int AL = 1;

std::vector<std::string> logged(const MessageLog& log) {
  std::vector<std::string> out;
  for (const LogLine& l : log.lines()) out.push_back(std::to_string(l.turn) + " " + l.player + " | " + l.text);
  return out;
}

// A saved game of AL and BO resumed; AL throws 1 and 3 to the Income Tax and pays $200,
// then BO throws 2 and 2 to the Income Tax too, pays 10% and throws again.
TEST(PanelLog, AScriptedGameHoldsItsMessagesInOrderWithTheTurns) {
  TestGame saved({"AL", "BO"});
  TestGame t;
  t.backend.fileContents[kSavedGameName] = encodeSavedGame(saved.g);
  t.g.colorAnswer = ColorAnswer::color;
  ASSERT_EQ(buildGame(t.g, true), std::nullopt);
  t.g.soundOn = false;

  t.backend.pressFunction(3);
  testing::scriptThrow(t.backend, 1, 3);
  t.backend.pressChar('Y');   // the $200
  t.backend.pressChar('\r');  // at "PRESS ANY KEY TO CONTINUE..."
  ASSERT_EQ(mainLoopStep(t.g), std::nullopt);
  t.backend.pressFunction(3);
  testing::scriptThrow(t.backend, 2, 2);
  t.backend.pressChar('N');  // 10%
  t.backend.pressChar('\r');
  ASSERT_EQ(mainLoopStep(t.g), std::nullopt);

  // BO threw a double: his next throw is a turn of its own.
  EXPECT_EQ(t.g.currentPlayer, 2);
  EXPECT_EQ(logged(t.con.log()), (std::vector<std::string>{
                                     "0  | THE GAME GOES ON FROM THE SAVED BOARD",
                                     "1 AL | THROWS 1 AND 3",
                                     "1 AL | LANDS ON INCOME TAX",
                                     "1 AL | DO YOU WANT TO PAY $200..",
                                     "1 AL | YOU NOW HAVE $   1300",
                                     "1 AL | PRESS ANY KEY TO CONTINUE...",
                                     "1 AL | OK",
                                     "2 BO | THROWS 2 AND 2",
                                     "2 BO | LANDS ON INCOME TAX",
                                     "2 BO | DO YOU WANT TO PAY $200..",
                                     "2 BO | YOU OWE $   150 IN INCOME TAX",
                                     "2 BO | YOU NOW HAVE $   1350",
                                     "2 BO | PRESS ANY KEY TO CONTINUE...",
                                     "2 BO | OK",
                                 }));
  EXPECT_EQ(t.con.log().turn(), 2);
}

// A new game says so; what setup asked is not in the log.
TEST(PanelLog, ANewGameBeginsWithALineSayingSo) {
  WholeGame game(GameSetup{});
  game.setUp();
  ASSERT_FALSE(game.con.log().lines().empty());
  EXPECT_EQ(game.con.log().lines().front(), (LogLine{0, "", "A NEW GAME BEGINS"}));
  EXPECT_EQ(game.con.log().lines().size(), 1u);
}

// What the message area shows at each screen handed over, row by row.
struct ShownRows {
  std::vector<std::string> rows;
  void take(const Screen& s) {
    for (const int row : {1, 17, 18, 19, 20, 21, 22, 23}) {
      std::string text;
      for (int col = 1; col <= 38; ++col) text += utf8(s.at(row, col).ch);
      if (rows.empty() || rows.back() != text) rows.push_back(text);
    }
  }
  bool showed(const std::string& line) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& r) { return r.find(line) != std::string::npos; });
  }
};

// In whole games of the computer and of fuzzed keys alike, every printed line of the log
// was on the screen as it stands in the log, the turns count up one at a time, and each
// turn's first line says the dice thrown: the panel's log follows the game.
TEST(PanelLog, EveryLineOfWholeGamesWasOnTheScreenAndTheTurnsCountUp) {
  for (const std::uint32_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameSetup setup;
    setup.seed = seed;
    setup.names = {"PC1", "PC2", "PC3"};
    setup.panel = {{PanelRoom::Place::side, 40, 40, 0}, true};
    Limits limits;
    limits.maxSteps = 200;
    WholeGame game(setup, limits);
    ShownRows shown;
    game.backend.onPresent = [&](const Screen& s) { shown.take(s); };
    game.play();
    const MessageLog& log = game.con.log();
    ASSERT_GT(log.lines().size(), 100u);
    int turn = 0;
    for (const LogLine& l : log.lines()) {
      ASSERT_TRUE(l.turn == turn || l.turn == turn + 1) << l.text;
      if (l.turn == turn + 1) {
        EXPECT_EQ(l.text.rfind("THROWS ", 0), 0u) << "turn " << l.turn << ": " << l.text;
        turn = l.turn;
      }
      const bool own =
          l.text.rfind("THROWS ", 0) == 0 || l.text.rfind("LANDS ON ", 0) == 0 || l.text == "A NEW GAME BEGINS";
      if (!own) {
        EXPECT_TRUE(shown.showed(l.text)) << "turn " << l.turn << ": " << l.text;
      }
    }
    EXPECT_EQ(turn, log.turn());
    EXPECT_GT(game.backend.panelDraws(), 100);
  }
}

}  // namespace
}  // namespace estatium
