// SPDX-License-Identifier: MIT
// A hang-up in mid-game: the board of the turn's start is kept in the saved game, the
// file saved before kept aside, and nothing is written before the first turn; a page put
// away is given the same board to keep aside.
#include <gtest/gtest.h>

#include <optional>

#include "core/saved_game.h"
#include "tests/support/test_game.h"
#include "tests/support/whole_game.h"
#include "turn/hang_up.h"
#include "turn/main_loop.h"
#include "turn/play_game.h"

namespace estatium {
namespace {

using testing::TestGame;

struct HangUpGame {
  TestGame t{{"AL", "BOB"}};
  Game& g = t.g;
  HeadlessBackend& backend = t.backend;
  HangUpGame() {
    g.soundOn = false;
    g.currentPlayer = 1;
    // The terminal goes away as soon as the game waits for a key nobody typed.
    backend.onKeyStarved = []() -> Key { throw PlatformExit{129, "", true}; };
  }
  // AL throws 1 and 2 and, at "DO YOU WANT TO BUY" for the street he landed on, the
  // terminal is gone.
  void hangUpInMidTurn() {
    backend.scriptRandom({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.2f});
    backend.useGeneratorWhenScriptEnds(true);
    backend.pressFunction(3);
    try {
      mainLoopStep(g);
      FAIL() << "the turn ended without a key";
    } catch (const PlatformExit& exit) {
      EXPECT_TRUE(exit.hungUp);
    }
    ASSERT_EQ(t.text(18, 1, 23), "DO YOU WANT TO BUY.....");
    ASSERT_EQ(g.player[1].position, 3) << "the turn is half done";
  }
};
struct HangUp : ::testing::Test, HangUpGame {};

// A saved game of another board, as an earlier game left it.
std::string savedBefore() {
  TestGame other({"ZED"});
  return encodeSavedGame(other.g);
}

TEST_F(HangUp, TheBoardOfTheTurnsStartIsSavedNotTheHalfDoneTurn) {
  const std::string before = encodeSavedGame(g);
  hangUpInMidTurn();
  EXPECT_EQ(keepBoardAfterHangUp(g), "the board of this turn is kept in ESTAT.DAT");
  EXPECT_EQ(backend.fileContents.at("ESTAT.DAT"), before);
  EXPECT_EQ(backend.fileContents.count("ESTAT.BAK"), 0u) << "there was no saved game to keep aside";

  // The next start continues it: AL back on GO with his $1500.
  TestGame next({"X"});
  next.backend.fileContents = backend.fileContents;
  ASSERT_EQ(readSavedGame(next.g), std::nullopt);
  EXPECT_EQ(next.g.player[1].playerName, "AL   ");
  EXPECT_EQ(next.g.player[1].position, 40);
  EXPECT_EQ(next.g.player[1].cash, 1500);
}

TEST(HangUpBackup, TheBoardIsKeptWhateverBecomesOfTheGameSavedBefore) {
  // The game saved before goes to ESTAT.BAK when the reader takes it; the board is kept
  // even when the backup cannot be written, and the line says what became of each file.
  const std::string before = savedBefore();
  const std::string kept = "the board of this turn is kept in ESTAT.DAT";
  struct Case {
    const char* what;
    std::string saved;          // ESTAT.DAT before the hang-up
    const char* backupFailure;  // a write of ESTAT.BAK fails so, when set
    std::string backup;         // ESTAT.BAK afterwards
    std::string note;
  };
  const Case cases[] = {
      {"a saved game", before, nullptr, before, kept},
      {"no saved game", "the game saved last week", nullptr, "an older one",
       kept + "; what stood there before is not kept in ESTAT.BAK: it is no saved game"},
      {"a backup that cannot be replaced", before, "cannot write ESTAT.BAK: Is a directory", "an older one",
       kept + "; the game saved there before is lost: cannot write ESTAT.BAK: Is a directory"},
  };
  for (const Case& c : cases) {
    HangUpGame h;
    h.backend.fileContents["ESTAT.DAT"] = c.saved;
    h.backend.fileContents["ESTAT.BAK"] = "an older one";
    if (c.backupFailure) h.backend.failWritesOf["ESTAT.BAK"] = c.backupFailure;
    const std::string board = encodeSavedGame(h.g);
    h.hangUpInMidTurn();
    EXPECT_EQ(keepBoardAfterHangUp(h.g), c.note) << c.what;
    EXPECT_EQ(h.backend.fileContents.at("ESTAT.DAT"), board) << c.what;
    EXPECT_EQ(h.backend.fileContents.at("ESTAT.BAK"), c.backup) << c.what;
  }
}

TEST_F(HangUp, NothingIsKeptWhileAnotherGameHoldsTheSavedGames) {
  // Played without saving by choice, or the saved games held elsewhere all the same: the
  // board is never said to be kept, and the files stay as the other game has them.
  const std::string before = savedBefore();
  backend.fileContents["ESTAT.DAT"] = before;
  hangUpInMidTurn();
  struct Case {
    bool withoutSaving;
    const char* note;
  };
  const Case cases[] = {
      {true, "the board is not kept: this game was played without saving"},
      {false, "the board could not be kept: cannot write ESTAT.DAT: a game is already being played in this directory"},
  };
  backend.claimedElsewhere = true;
  for (const Case& c : cases) {
    g.playsWithoutSaving = c.withoutSaving;
    EXPECT_EQ(keepBoardAfterHangUp(g), c.note);
    EXPECT_EQ(backend.fileContents.size(), 1u);
    EXPECT_EQ(backend.fileContents.at("ESTAT.DAT"), before);
  }
  // Without saving means so even once the other game has ended.
  backend.claimedElsewhere = false;
  g.playsWithoutSaving = true;
  EXPECT_EQ(keepBoardAfterHangUp(g), cases[0].note);
  EXPECT_EQ(backend.fileContents.size(), 1u);
}

TEST_F(HangUp, AFailedWriteIsReportedAndKeepsTheOldFile) {
  backend.fileContents["ESTAT.DAT"] = "the game saved last week";
  hangUpInMidTurn();
  backend.failWritesWith = "No space left on device";
  const std::string note = keepBoardAfterHangUp(g);
  EXPECT_EQ(note.rfind("the board could not be kept: ", 0), 0u) << note;
  EXPECT_EQ(backend.fileContents.at("ESTAT.DAT"), "the game saved last week");
}

TEST_F(HangUp, AtTheSaveQuestionTheBoardIsKeptButNotOnceTheSaveIsDeclined) {
  // F10, and the terminal goes away while the question waits: the board is kept.
  backend.pressFunction(10);
  EXPECT_THROW(mainLoopStep(g), PlatformExit);
  EXPECT_EQ(keepBoardAfterHangUp(g), "the board of this turn is kept in ESTAT.DAT");

  // F10, N: the game is over, and a hang-up at its last screen keeps nothing.
  backend.fileContents.clear();
  backend.pressFunction(10);
  backend.typeLine("N");
  backend.onPresent = [&](const Screen&) {
    if (backend.keysLeft() == 0) throw PlatformExit{129, "", true};
  };
  EXPECT_THROW(mainLoopStep(g), PlatformExit);
  EXPECT_EQ(keepBoardAfterHangUp(g), "");
  EXPECT_TRUE(backend.fileContents.empty());
}

// What a page put away keeps aside is what a hang-up would write at that moment, and
// nothing is written for it; no board where a hang-up would keep none.
TEST_F(HangUp, TheBoardForAPagePutAwayIsTheOneAHangUpWouldKeep) {
  EXPECT_EQ(boardForHangUp(g), std::nullopt) << "before the first turn";
  const std::string before = encodeSavedGame(g);
  hangUpInMidTurn();
  EXPECT_EQ(boardForHangUp(g), before) << "the turn's start, not the half-done turn";
  EXPECT_TRUE(backend.fileContents.empty());
  g.playsWithoutSaving = true;
  EXPECT_EQ(boardForHangUp(g), std::nullopt) << "played without saving";
  g.playsWithoutSaving = false;
  EXPECT_EQ(keepBoardAfterHangUp(g), "the board of this turn is kept in ESTAT.DAT");
  EXPECT_EQ(backend.fileContents.at("ESTAT.DAT"), before);

  // F10, N: the game is over, nothing to keep.
  backend.pressFunction(10);
  backend.typeLine("N");
  backend.onPresent = [&](const Screen&) {
    if (backend.keysLeft() == 0) throw PlatformExit{129, "", true};
  };
  EXPECT_THROW(mainLoopStep(g), PlatformExit);
  EXPECT_EQ(boardForHangUp(g), std::nullopt) << "the save declined";
}

TEST(HangUpBeforePlay, NothingIsWrittenBeforeTheFirstTurn) {
  // A hang-up at the setup questions: the game was never in play.
  TestGame t({"AL"});
  t.backend.fileContents["ESTAT.DAT"] = "the game saved last week";
  t.backend.onKeyStarved = []() -> Key { throw PlatformExit{129, "", true}; };
  try {
    (void)playGame(t.g);
    ADD_FAILURE() << "the game ended without the hang-up";
  } catch (const PlatformExit& exit) {
    EXPECT_TRUE(exit.hungUp);
    EXPECT_EQ(exit.reason, "");
  }
  EXPECT_EQ(t.backend.fileContents.size(), 1u);
  EXPECT_EQ(t.backend.fileContents.at("ESTAT.DAT"), "the game saved last week");
}

TEST(HangUpLine, SaysWhatEndedTheGameAndWhereTheBoardWent) {
  // A game set up and in play when its terminal goes, its window is closed, or the end of
  // a login stops it.
  for (const char* cause : {"the terminal went away", "the window was closed", "ended by SIGTERM"}) {
    TestGame t({"AL"});
    for (const char* answer : {"Y", "N", "1", "AL", "N", "N"}) t.backend.typeLine(answer);
    t.backend.onKeyStarved = [cause]() -> Key {
      PlatformExit exit{129, "", true};
      exit.cause = cause;
      throw exit;
    };
    try {
      (void)playGame(t.g);
      ADD_FAILURE() << "the game ended without the hang-up";
    } catch (const PlatformExit& exit) {
      EXPECT_EQ(exit.reason, std::string("estatium: ") + cause + "; the board of this turn is kept in ESTAT.DAT");
    }
    EXPECT_EQ(t.backend.fileContents.count("ESTAT.DAT"), 1u) << cause;
  }
}

TEST(HangUpBoard, TheNotedBoardSavesAsTheBoardAfterEveryTurn) {
  // Computer games with deals, trades, buildings, debts and departures: at each turn's
  // start the board noted then would be saved exactly as the board itself.
  for (std::uint32_t seed : {3u, 11u, 27u}) {
    wholegame::GameSetup setup;
    setup.names = {"PC1", "PC2", "PC3"};
    setup.deal = seed == 11u;
    setup.seed = seed;
    wholegame::Limits limits;
    limits.maxSteps = 400;
    wholegame::WholeGame game(setup, limits);
    int compared = 0;
    game.afterStep = [&](std::uint64_t step) {
      noteTurnStart(game.g);
      ASSERT_EQ(encodeSavedGame(*game.g.boardAtTurnStart), encodeSavedGame(game.g))
          << "seed " << seed << ", pass " << step;
      ++compared;
    };
    (void)game.play();
    EXPECT_GT(compared, 50) << "seed " << seed;
  }
}

}  // namespace
}  // namespace estatium
