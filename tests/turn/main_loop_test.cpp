// SPDX-License-Identifier: MIT
// The main loop's key dispatch, passing the turn, the waiting prompt and the end of a turn.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/saved_game.h"
#include "display/holdings.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/main_loop.h"
#include "turn/turn.h"
#include "turn/turn_order.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::TestGame;

struct MainLoop : ::testing::Test {
  TestGame t{{"AL", "BOB", "PC"}};
  Game& g = t.g;
  HeadlessBackend& keys = t.backend;
  MainLoop() { g.soundOn = false; }
};

TEST_F(MainLoop, F1CyclesThroughThePlayersPastTheComputer) {
  for (int expected : {2, 3, 1, 2}) {
    keys.pressFunction(1);
    mainLoopStep(g);
    EXPECT_EQ(g.currentPlayer, expected);
    EXPECT_TRUE(g.autoRollHeld);
  }
}

TEST_F(MainLoop, F1ShowsTheComputersPanelAndTheComputerDoesNotThrow) {
  g.currentPlayer = 2;
  keys.pressFunction(1);
  mainLoopStep(g);
  EXPECT_EQ(g.currentPlayer, 3);
  EXPECT_EQ(t.text(1, 40, 11), "I now have ");
  // With autoRollHeld set the loop waits for a key instead of throwing.
  EXPECT_THROW(mainLoopStep(g), ScriptExhausted);
}

TEST_F(MainLoop, NextPlayerPassesOverADepartedSlot) {
  g.player[2].playerName = " ";
  g.currentPlayer = 1;
  nextPlayer(g);
  EXPECT_EQ(g.currentPlayer, 3);
}

TEST(MainLoopSingle, WithOnePlayerNextPlayerAlwaysGivesPlayerOne) {
  TestGame t({"AL"});
  t.g.soundOn = false;
  for (int i = 0; i < 3; ++i) {
    nextPlayer(t.g);
    EXPECT_EQ(t.g.currentPlayer, 1);
  }
}

// The order of play, read without changing anything: from before the first, from each
// slot, past the last, and over the departed.
TEST(TurnOrder, TheNextInTurnWrapsAndPassesOverTheDeparted) {
  TestGame t({"AL", "BO", "CY", "DI"});
  t.g.player[3].playerName = " ";  // CY has left; the slot waits to be closed
  t.g.currentPlayer = 2;
  const struct { int from, next; } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 1}, {5, 1}};
  for (const auto& c : cases) EXPECT_EQ(nextInTurn(t.g, c.from), c.next) << "from " << c.from;
  EXPECT_EQ(t.g.currentPlayer, 2);
  EXPECT_EQ(t.backend.textGrid(), HeadlessBackend().textGrid());  // nothing shown
}

TEST_F(MainLoop, F9SwitchesTheSoundAndTwiceRestoresIt) {
  g.soundOn = true;
  keys.pressFunction(9);
  mainLoopStep(g);
  EXPECT_FALSE(g.soundOn);
  keys.pressFunction(9);
  mainLoopStep(g);
  EXPECT_TRUE(g.soundOn);
  EXPECT_TRUE(keys.tones.empty());  // nothing sounds and nothing is shown
}

TEST_F(MainLoop, KeysWithoutAHandlerAreDroppedSilently) {
  makeCurrent(g, 1);
  t.con.flush();
  const std::string before = keys.textGrid();
  for (int f : {2, 7, 8}) keys.pressFunction(f);
  keys.pressKey(Key::extended(72));  // an arrow key
  keys.pressChar('x');
  for (int i = 0; i < 5; ++i) mainLoopStep(g);
  EXPECT_EQ(keys.textGrid(), before);
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(t.beeps(), 0u);
  EXPECT_FALSE(g.autoRollHeld);
}

// Nobody but whoever watches can end a game of computers only: F10, typed while a
// computer plays, is taken once its turn is over and asks the save question, whatever was
// typed before it. Every other key is dropped. With a person in the game a computer's turn
// drops one typed key, F10 too, as it always has.
TEST(MainLoopWatched, F10EndsAGameOfComputersOnlyAtTheEndOfTheComputersTurn) {
  struct Case {
    const char* title;
    std::vector<std::string> names;
    int current;
    std::vector<Key> typed;
    bool asksToSave;
    std::size_t keysLeft;  // of the typed keys, once the step is over
  };
  const Key f1 = Key::function(1), f3 = Key::function(3), f10 = Key::function(10);
  const Case cases[] = {
      {"computers only, F10", {"PCA", "PC"}, 2, {f10}, true, 0},
      {"computers only, F10 behind other keys", {"PCA", "PC"}, 1, {f1, Key::character('x'), f3, f10}, true, 0},
      {"computers only, other keys", {"PCA", "PC"}, 1, {f1, f3, Key::character('x')}, false, 0},
      {"a person in the game, F10 in the computer's turn", {"AL", "PC"}, 2, {f10, f10}, false, 1},
  };
  const std::string question = "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestGame t(c.names);
    Game& g = t.g;
    g.soundOn = false;
    makeCurrent(g, c.current);
    t.backend.useGeneratorWhenScriptEnds(true);
    for (const Key& k : c.typed) t.backend.pressKey(k);
    const std::string board = encodeSavedGame(g);
    if (!c.asksToSave) {
      mainLoopStep(g);
      EXPECT_NE(g.die1, 0) << "the computer threw";
      EXPECT_FALSE(g.autoRollHeld);
      EXPECT_NE(t.line(1).rfind(question, 0), 0u);
      EXPECT_FALSE(t.backend.fileContents.count(kSavedGameName));
      EXPECT_EQ(t.backend.keysLeft(), c.keysLeft);
      continue;
    }
    t.backend.typeLine("Y");
    EXPECT_EQ(mainLoopStep(g), (ProgramEnd{0, "estatium: the board is saved in ESTAT.DAT", false}));
    EXPECT_EQ(g.die1, 0) << "the computer threw";
    EXPECT_EQ(t.line(1), question + "? Y");
    EXPECT_EQ(t.fg(1, 1, 70), std::string(70, '2'));  // green on black
    EXPECT_EQ(t.bg(1, 1, 70), std::string(70, '0'));
    EXPECT_EQ(t.backend.fileContents[kSavedGameName], board);
  }
}

TEST_F(MainLoop, WaitingPromptComesBackWithItsBeepForEveryExtendedKey) {
  makeCurrent(g, 1);
  g.moveDie1 = 1;
  g.moveDie2 = 2;
  for (int f : {1, 3, 4, 9, 10}) keys.pressFunction(f);
  keys.pressKey(Key::extended(80));
  keys.onKeyStarved = [&] {
    // Before the last key: the prompt stands on row 22.
    EXPECT_EQ(t.text(22, 1, 28), "PRESS ANY KEY TO CONTINUE...");
    keys.onKeyStarved = nullptr;
    return Key::character('\r');
  };
  waitAfterTurn(g, g.currentPlayer);
  EXPECT_EQ(t.beeps(), 7u);       // seven prompts, always beeping
  EXPECT_EQ(g.currentPlayer, 1);  // the end of the turn follows the prompt
}

struct EndCase {
  bool leftJailOnDoubles, inJail;
  int die1, die2, expectedPlayer;
};

class EndTurn : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTurn, DecidesWhoPlaysNext) {
  const EndCase& c = GetParam();
  TestGame t({"AL", "BOB"});
  Game& g = t.g;
  makeCurrent(g, 1);
  g.leftJailOnDoubles = c.leftJailOnDoubles;
  g.player[1].inJail = c.inJail;
  g.moveDie1 = c.die1;
  g.moveDie2 = c.die2;
  endTurn(g, 1, 7);
  EXPECT_EQ(g.currentPlayer, c.expectedPlayer);
  EXPECT_FALSE(g.leftJailOnDoubles);
  EXPECT_EQ(t.text(17, 1, 3), "OK ");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndTurn,
                         ::testing::Values(EndCase{false, false, 3, 4, 2},    // an ordinary throw
                                           EndCase{false, false, 5, 5, 1},    // doubles: throw again
                                           EndCase{true, false, 5, 5, 2},     // doubles that left jail
                                           EndCase{false, true, 5, 5, 2},     // doubles, then sent to jail
                                           EndCase{false, true, 2, 3, 2},     // a failed throw in jail
                                           EndCase{false, false, 0, 6, 2}));  // three doubles (moveDie1 0)

TEST_F(MainLoop, EndTurnSetsBackThePlayerAndSquareOfTheLandingAndClearsTheMessages) {
  makeCurrent(g, 1);
  t.con.locate(20, 1);
  t.con.printText("LEFT OVER");
  g.player[1].position = 5;
  g.currentPlayer = 2;
  g.currentSquare = 30;
  g.moveDie1 = 6;
  g.moveDie2 = 6;
  endTurn(g, 1, 5);
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.currentSquare, 5);
  EXPECT_EQ(t.line(20), "");
}

TEST_F(MainLoop, EndTurnBeepsForAHumanWithSoundOnAndPausesForTheComputer) {
  g.soundOn = true;
  makeCurrent(g, 2);
  g.moveDie1 = 1;
  g.moveDie2 = 2;
  keys.tones.clear();
  const double before = keys.now();
  endTurn(g, 2, 40);  // BOB -> PC: no beep, the computer's pause
  EXPECT_EQ(t.beeps(), 0u);
  EXPECT_NEAR(keys.now() - before, 3000 * kPauseStepSeconds, 0.5);

  keys.tones.clear();
  endTurn(g, 3, 40);  // PC -> AL: the beep
  EXPECT_EQ(t.beeps(), 1u);
}

}  // namespace
}  // namespace estatium

namespace estatium {
namespace {

// The player who threw a double left the game during his turn; his slot now holds the
// player who followed him, or is empty when he held the last one.
TEST(EndTurnAfterADeparture, TheNextPlayersThrowStartsFromHisOwnSquare) {
  TestGame t({"BOB", "PC"});
  Game& g = t.g;
  g.soundOn = false;
  g.player[1].position = 12;  // BOB, moved down into the departed player's slot
  g.occupant[1][40] = 0;
  g.occupant[1][12] = 1;
  makeCurrent(g, 1);
  g.moveDie1 = 2;
  g.moveDie2 = 2;
  endTurn(g, 1, 4);  // square 4: where the departed player landed
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.currentSquare, 12);
  EXPECT_EQ(g.view.lastShownSquare, 12);
}

TEST(EndTurnAfterADeparture, AnEmptyLastSlotPassesTheTurnToPlayerOne) {
  TestGame t({"PC", "BOB"});
  Game& g = t.g;
  g.soundOn = false;
  g.player[3].playerName = " ";
  makeCurrent(g, 1);
  g.moveDie1 = 2;
  g.moveDie2 = 2;
  endTurn(g, 3, 4);
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_EQ(g.currentSquare, g.player[1].position);
}

// Every rule that finds the game cannot go on ends it the same way: the turn stops where
// the rule found it, and the same pass of the main loop goes on into the end of the game,
// whose end of the program it returns. Two players, AL throws 1 and 2 from GO; BOB's is
// the square AL reaches.
TEST(MainLoopGameOver, EveryRuleThatEndsTheGameEndsItTheSameWay) {
  struct Case {
    const char* what;
    Money alCash;
    int bobsSquare;            // BOB's property on square 3 (a rent) or none (0)
    bool decidedBefore;        // by an earlier F4 of a debtor worth nothing
    bool mortgagedWithHouses;  // AL's one lot, mortgaged, still carries two houses
  };
  const Case cases[] = {
      {"a rent once the game is decided", 1500, 3, true, false},
      {"a rent AL cannot pay, worth nothing", 2, 3, false, false},
      {"a rent AL cannot pay, everything mortgaged", 2, 3, false, true},
      {"a tax AL cannot pay, worth nothing", 50, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame two({"AL", "BOB"});
    Game& g = two.g;
    g.soundOn = false;
    if (c.bobsSquare != 0) two.give(2, c.bobsSquare);
    if (c.mortgagedWithHouses) {
      two.give(1, 1);
      g.square[1].squareCode = mortgagedCode(1);
      g.square[1].buildings = 2;  // worth $100 by them, yet nothing is left to raise
    }
    g.player[1].cash = c.alCash;
    g.gameOverFlag = c.decidedBefore;
    testing::placeToken(g, 1, c.bobsSquare != 0 ? 1 : 35);  // to BALTIC AVENUE or the Luxury Tax
    makeCurrent(g, 1);
    two.backend.pressFunction(3);
    testing::scriptThrow(two.backend, 1, 1 + (c.bobsSquare != 0 ? 0 : 1));
    // Had the turn gone on, its prompt would take this N, and the save question none.
    two.backend.typeLine("N");
    EXPECT_EQ(mainLoopStep(g), ProgramEnd{});
    EXPECT_TRUE(g.gameOverFlag);
    EXPECT_EQ(two.backend.keysLeft(), 0u);
    EXPECT_NE(two.line(8).find("YOU ARE THE WINNER!!!"), std::string::npos) << two.line(8);
  }
}

// The pass tells endGame how the game ended: a game of computers decided by the rules
// answers the save question itself, while F10 in it waits for a person's answer.
TEST(MainLoopGameOver, HowTheGameEndedReachesTheEndOfTheGame) {
  for (const bool byF10 : {false, true}) {
    SCOPED_TRACE(byF10 ? "F10" : "the rules");
    TestGame pcs({"PC1", "PC"});
    Game& g = pcs.g;
    g.soundOn = false;
    pcs.give(2, 3);
    g.gameOverFlag = true;
    testing::placeToken(g, 1, 1);
    makeCurrent(g, 1);
    if (byF10) pcs.backend.pressFunction(10);
    testing::scriptThrow(pcs.backend, 1, 1);  // to BALTIC AVENUE, the other's
    if (byF10) {
      EXPECT_THROW(mainLoopStep(g), ScriptExhausted);  // the save question waits
      EXPECT_EQ(pcs.line(1), "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?");
    } else {
      EXPECT_EQ(mainLoopStep(g), ProgramEnd{});
      EXPECT_EQ(pcs.line(8).find("I AM THE WINNER!!!"), 14u) << pcs.line(8);
    }
  }
}

TEST(MainLoopGameOver, F10EndsTheGameByThePlayer) {
  TestGame two({"AL", "BOB"});
  two.g.soundOn = false;
  two.backend.pressFunction(10);
  two.backend.typeLine("N");
  EXPECT_EQ(mainLoopStep(two.g), ProgramEnd{});
  EXPECT_FALSE(two.g.gameOverFlag);
  EXPECT_EQ(two.line(8), std::string(14, ' ') + "AL   , YOU ARE THE WINNER!!!");
}

TEST(MainLoopGameOver, TheLoopGoesOnUntilTheGameEnds) {
  TestGame two({"AL", "BOB"});
  two.g.soundOn = false;
  for (int f : {9, 9, 1, 10}) two.backend.pressFunction(f);
  two.backend.typeLine("Y");
  EXPECT_EQ(mainLoop(two.g), (ProgramEnd{0, "estatium: the board is saved in ESTAT.DAT", false}));
  EXPECT_EQ(two.backend.keysLeft(), 0u);
}

}  // namespace
}  // namespace estatium
