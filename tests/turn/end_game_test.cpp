// SPDX-License-Identifier: MIT
// The end of the game: the save question with its refusals and a save that fails, the
// net worth rows and the winner, and the end of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/saved_game.h"
#include "finance/net_worth.h"
#include "tests/display/golden_screen.h"
#include "tests/support/test_game.h"
#include "turn/end_game.h"

namespace estatium {
namespace {

using testing::TestGame;

// Rows of the closing screen start in column 15, so a whole-line comparison needs these 14 blanks
// in front; the colour checks below use column 15 for the same reason.
std::string blanks14() { return std::string(14, ' '); }

// 67 characters long. With "? " behind it the answer begins in column 70, which is where the
// cursor and colour checks below get their 70.
const std::string kQuestion = "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME";

struct NetWorthCase {
  const char* name;
  std::function<void(TestGame&)> build;
  Money expected;
};

TEST(NetWorthAtEnd, CountsCashBuildingsAndUnmortgagedPrices) {
  // The sums behind the numbers: 410 is 100 in cash plus 310 for square 1 with its five buildings,
  // the mortgaged railroad adding nothing. -240 is a debt of 300 against a lot of 60. The fraction
  // case expects about 1346.3, so rounding to whole dollars inside netWorth would fail it.
  const std::vector<NetWorthCase> cases = {
      {"cash only", [](TestGame&) {}, 1500},
      {"a hotel, a mortgaged railroad and 100 in cash",
       [](TestGame& t) {
         t.give(1, 1);
         t.give(1, 5);
         t.g.square[1].buildings = 5;
         t.g.square[5].squareCode = 21;
         t.g.player[1].cash = 100;
       },
       410},
      {"a whole group with houses",
       [](TestGame& t) {
         t.give(1, 37);
         t.give(1, 39);  // both marked 11
         t.g.square[39].buildings = 3;
         t.g.player[1].cash = 0;
       },
       350 + 400 + 3 * 200},
      {"a debt lowers the worth",
       [](TestGame& t) {
         t.give(1, 3);
         t.g.player[1].cash = -300;
       },
       -240},
      {"a fraction stays", [](TestGame& t) { t.g.player[1].cash = 1500.f - 0.1f * 1537.f; }, 1500.f - 0.1f * 1537.f},
      {"cards count nothing", [](TestGame& t) { t.g.player[1].jailFreeCards = 2; }, 1500},
  };
  for (const NetWorthCase& c : cases) {
    TestGame t({"AL", "PC"});
    c.build(t);
    EXPECT_EQ(netWorth(t.g, 1, LotValuation::price), c.expected) << c.name;
  }
}

// The two references point into t, so t must stay declared before them. Each test gets its own
// fixture, and with it an empty script and no files unless it adds them.
struct EndGame : ::testing::Test {
  TestGame t{{"AL", "PC"}};
  Game& g = t.g;
  HeadlessBackend& keys = t.backend;
};

TEST_F(EndGame, OneHumanAndTheComputerRowsFourFiveAndTheWinnerOnEight) {
  keys.typeLine("N");
  const ProgramEnd end = endGame(g);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.message, "");
  EXPECT_EQ(t.line(1), "");  // the question is gone: the screen was cleared
  EXPECT_EQ(t.line(4), blanks14() + "AL   , YOU HAVE A NET WORTH OF $   1500");
  EXPECT_EQ(t.line(5), blanks14() + "I HAVE A NET WORTH OF $   1500");
  EXPECT_EQ(t.line(6), "");
  EXPECT_EQ(t.line(7), "");
  // Equal net worths: the lower player number wins.
  EXPECT_EQ(t.line(8), blanks14() + "AL   , YOU ARE THE WINNER!!!");
  EXPECT_EQ(t.fg(4, 15, 39), std::string(39, '2'));
  EXPECT_EQ(t.bg(8, 15, 28), std::string(28, '0'));
  EXPECT_FALSE(keys.fileContents.count(kSavedGameName));
  EXPECT_EQ(t.beeps(), 0u);
}

TEST_F(EndGame, TheComputerNamesItselfTheWinner) {
  keys.typeLine("n");
  g.player[2].cash = 1501;
  EXPECT_EQ(endGame(g), ProgramEnd{});
  EXPECT_EQ(t.line(8), blanks14() + "I AM THE WINNER!!!   THANK YOU FOR PLAYING");
}

TEST_F(EndGame, FivePlayersWithADebtAndTheWinnerOnRowEleven) {
  TestGame five({"AL", "BOB", "CY", "DI", "PC"});
  five.g.player[1].cash = -250;
  five.g.player[3].cash = 1500.5f;  // rounds to 1501 on screen, and beats the others
  five.backend.typeLine("N");
  EXPECT_EQ(endGame(five.g), ProgramEnd{});
  EXPECT_EQ(five.line(4), blanks14() + "AL   , YOU HAVE A NET WORTH OF $   -250");
  EXPECT_EQ(five.line(6), blanks14() + "CY   , YOU HAVE A NET WORTH OF $   1501");
  EXPECT_EQ(five.line(8), blanks14() + "I HAVE A NET WORTH OF $   1500");
  EXPECT_EQ(five.line(10), "");
  EXPECT_EQ(five.line(11), blanks14() + "CY   , YOU ARE THE WINNER!!!");
}

// The closing screens as the players see them last: golden screens in tests/turn/golden/.
TEST(ClosingScreen, NamesEveryNetWorthAndTheWinner) {
  struct Case {
    const char* golden;
    const char* title;
    std::vector<std::string> names;
    std::function<void(TestGame&)> build;
  };
  const Case cases[] = {
      {"closing_two",
       "AL and the computer, the computer ahead by BOARDWALK",
       {"AL", "PC"},
       [](TestGame& t) { t.give(2, 39); }},
      {"closing_five",
       "Five players, AL in debt, CY ahead by half a dollar",
       {"AL", "BOB", "CY", "DI", "PC"},
       [](TestGame& t) {
         t.g.player[1].cash = -250;
         t.g.player[3].cash = 1500.5f;
       }},
  };
  for (const Case& c : cases) {
    TestGame t(c.names);
    c.build(t);
    t.backend.typeLine("N");
    EXPECT_EQ(endGame(t.g), ProgramEnd{}) << c.title;
    testing::expectGolden(testing::goldenDirBeside(__FILE__), c.golden,
                          testing::screenRegion(t, c.title, testing::kWholeScreen));
  }
}

TEST_F(EndGame, OtherAnswersBeepAndAskAgainThenYSavesAndEnds) {
  keys.typeLine("MAYBE");
  keys.typeLine("");
  keys.typeLine("y");
  const ProgramEnd end = endGame(g);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_EQ(end.message, "estatium: the board is saved in ESTAT.DAT");
  EXPECT_EQ(t.beeps(), 2u);
  EXPECT_EQ(keys.fileContents.at(kSavedGameName), encodeSavedGame(g));
  // Only the last question is on the screen: no net worth is shown.
  EXPECT_EQ(t.line(1), kQuestion + "? y");
  EXPECT_EQ(t.fg(1, 1, 70), std::string(70, '2'));
  EXPECT_EQ(t.line(2), "");
  EXPECT_EQ(t.line(4), "");
}

TEST_F(EndGame, SavingTwiceOverwritesTheFirstFileAndEachSaveEnds) {
  keys.typeLine("Y");
  EXPECT_EQ(endGame(g).exitCode, 0);
  g.player[1].cash = 777;
  keys.typeLine("Y");
  EXPECT_EQ(endGame(g).exitCode, 0);
  EXPECT_EQ(keys.fileContents.at(kSavedGameName), encodeSavedGame(g));
}

TEST(EndGameBackup, TheGameSavedBeforeIsKeptAsTheBackupAndTheBoardIsSavedEvenWhenThatFails) {
  TestGame other({"ZED"});
  const std::string before = encodeSavedGame(other.g);
  struct Case {
    const char* what;
    const char* backupFailure;  // a write of ESTAT.BAK fails so, when set
    std::string backup;         // ESTAT.BAK afterwards
    std::string message;        // the line after the program ends
    std::string row3, row4;
  };
  const Case cases[] = {
      {"a backup written", nullptr, before, "estatium: the board is saved in ESTAT.DAT", "", ""},
      {"a backup that cannot be replaced", "cannot write ESTAT.BAK: Is a directory", "an older one",
       "estatium: the board is saved in ESTAT.DAT; the game saved there before is lost: cannot write ESTAT.BAK: Is a "
       "directory",
       "THE BOARD IS SAVED.", "THE BOARD SAVED BEFORE IS LOST: cannot write ESTAT.BAK: Is a directory"},
  };
  for (const Case& c : cases) {
    TestGame t({"AL", "PC"});
    t.backend.fileContents[kSavedGameName] = before;
    t.backend.fileContents["ESTAT.BAK"] = "an older one";
    if (c.backupFailure) t.backend.failWritesOf["ESTAT.BAK"] = c.backupFailure;
    t.backend.typeLine("Y");
    const ProgramEnd end = endGame(t.g);
    EXPECT_EQ(end.exitCode, 0) << c.what;
    EXPECT_EQ(end.message, c.message) << c.what;
    EXPECT_EQ(t.backend.fileContents.at(kSavedGameName), encodeSavedGame(t.g)) << c.what;
    EXPECT_EQ(t.backend.fileContents.at("ESTAT.BAK"), c.backup) << c.what;
    EXPECT_EQ(t.line(1), kQuestion + "? Y") << c.what;
    EXPECT_EQ(t.line(3), c.row3) << c.what;
    EXPECT_EQ(t.line(4), c.row4) << c.what;
  }
}

// A page keeps its saved game in the browser, which has no place to name: the page says
// "The game is over" unless the game saved before was lost.
TEST(EndGameLine, APageHasALineOnlyForAGameSavedBeforeThatWasNotKept) {
  struct Case {
    const char* what;
    const char* backupFailure;
    std::string message;
  };
  const Case cases[] = {
      {"a save", nullptr, ""},
      {"a backup that cannot be replaced", "cannot write ESTAT.BAK: Is a directory",
       "estatium: the board is saved in ESTAT.DAT; the game saved there before is lost: cannot write ESTAT.BAK: Is a "
       "directory"},
  };
  for (const Case& c : cases) {
    TestGame t({"AL", "PC"});
    t.backend.shownIn = Surface::Browser;
    t.backend.fileContents[kSavedGameName] = encodeSavedGame(TestGame({"ZED"}).g);
    if (c.backupFailure) t.backend.failWritesOf["ESTAT.BAK"] = c.backupFailure;
    t.backend.typeLine("Y");
    EXPECT_EQ(endGame(t.g).message, c.message) << c.what;
  }
}

TEST_F(EndGame, WhileAnotherGameHoldsTheSavedGamesTheSaveFailsUntilItHasEnded) {
  keys.fileContents[kSavedGameName] = "the other game's";
  keys.claimedElsewhere = true;
  g.playsWithoutSaving = true;
  keys.typeLine("Y");
  bool otherEnded = false;
  keys.onKeyStarved = [&] {
    if (otherEnded) throw ScriptExhausted("asked a third time");
    EXPECT_EQ(t.text(3, 1, 80) + t.line(4),
              "THE BOARD COULD NOT BE SAVED: cannot write ESTAT.DAT: a game is already being played in this directory");
    EXPECT_EQ(keys.fileContents.at(kSavedGameName), "the other game's");
    otherEnded = true;
    keys.claimedElsewhere = false;
    keys.typeLine("Y");
    return keys.pollKey();
  };
  EXPECT_EQ(endGame(g).exitCode, 0);
  EXPECT_EQ(keys.fileContents.at(kSavedGameName), encodeSavedGame(g));
}

TEST_F(EndGame, AFailedSaveIsReportedAndTheQuestionComesAgain) {
  keys.fileContents[kSavedGameName] = "the board saved before";
  keys.failWritesWith = "ESTAT.DAT: No space left on device";
  keys.typeLine("Y");
  EXPECT_THROW((void)endGame(g), ScriptExhausted);  // waiting for the answer to the question again
  EXPECT_EQ(t.line(1), kQuestion + "?");
  EXPECT_EQ(t.line(3), "THE BOARD COULD NOT BE SAVED: ESTAT.DAT: No space left on device");
  EXPECT_EQ(t.line(4), "THE BOARD SAVED BEFORE, IF ANY, IS UNCHANGED.");
  EXPECT_EQ(t.line(5), "ANSWER Y TO TRY AGAIN, OR N TO GO ON WITHOUT SAVING.");
  EXPECT_EQ(t.fg(3, 1, 60), std::string(60, '2'));
  EXPECT_EQ(t.con.cursorRow(), 1);
  EXPECT_EQ(t.con.cursorCol(), 70);  // behind "? "
  EXPECT_EQ(t.beeps(), 1u);
  EXPECT_EQ(keys.fileContents.at(kSavedGameName), "the board saved before");
}

// A board the reader would refuse is never written: the save fails with the reader's
// reason and the file saved before stays. At the ends of the range the board is saved.
struct OutOfRange {
  const char* name;
  std::function<void(Game&)> set;
  const char* reason;  // "" when the board is saved
};

TEST(EndGameRange, ABoardTheReaderWouldRefuseIsAFailedSave) {
  const std::vector<OutOfRange> cases = {
      {"a pot pushed to infinity", [](Game& g) { g.freeParkingPot = 3.4e38f * 10; },
       "ESTAT.DAT line 292: free parking pot is not a number"},
      {"a pot of 3.4E38", [](Game& g) { g.freeParkingPot = 3.4e38f; },
       "ESTAT.DAT line 292: free parking pot must be from 0 to 9999999"},
      {"cash of ten million", [](Game& g) { g.player[2].cash = 1e7f; },
       "ESTAT.DAT line 248: cash of player 2 must be from -9999999 to 9999999"},
      {"a debt of ten million", [](Game& g) { g.player[1].cash = -1e7f; },
       "ESTAT.DAT line 247: cash of player 1 must be from -9999999 to 9999999"},
      {"the highest cash and pot", [](Game& g) { g.player[1].cash = 9999999, g.freeParkingPot = 9999999; }, ""},
      // A rent after a trade that left the debtor owing nearly the least money a trade may.
      {"a debt past the least money a trade leaves", [](Game& g) { g.player[2].cash = -1000431; }, ""},
      {"the deepest debt", [](Game& g) { g.player[2].cash = -9999999; }, ""},
  };
  for (const OutOfRange& c : cases) {
    TestGame t({"AL", "PC"});
    t.backend.fileContents[kSavedGameName] = "the board saved before";
    c.set(t.g);
    t.backend.typeLine("Y");
    if (*c.reason == '\0') {
      EXPECT_EQ(endGame(t.g).exitCode, 0) << c.name;
      EXPECT_EQ(t.backend.fileContents.at(kSavedGameName), encodeSavedGame(t.g)) << c.name;
      continue;
    }
    EXPECT_THROW((void)endGame(t.g), ScriptExhausted) << c.name;  // asked again
    // The reason runs on to row 4.
    EXPECT_EQ(t.text(3, 1, 80) + t.line(4), std::string("THE BOARD COULD NOT BE SAVED: ") + c.reason) << c.name;
    EXPECT_EQ(t.line(5), "THE BOARD SAVED BEFORE, IF ANY, IS UNCHANGED.") << c.name;
    EXPECT_EQ(t.beeps(), 1u) << c.name;
    EXPECT_EQ(t.backend.fileContents.at(kSavedGameName), "the board saved before") << c.name;
  }
}

TEST_F(EndGame, AfterAFailedSaveNGoesOnToTheNetWorths) {
  keys.failWritesWith = "disk full";
  keys.typeLine("Y");
  keys.typeLine("N");
  EXPECT_EQ(endGame(g).exitCode, 0);
  EXPECT_EQ(t.line(3), "");
  EXPECT_EQ(t.line(4), blanks14() + "AL   , YOU HAVE A NET WORTH OF $   1500");
  EXPECT_FALSE(keys.fileContents.count(kSavedGameName));
}

TEST_F(EndGame, AfterAFailedSaveTheNextTrySaves) {
  keys.failWritesWith = "disk full";
  keys.typeLine("Y");
  bool roomMade = false;
  keys.onKeyStarved = [&] {
    if (roomMade) throw ScriptExhausted("asked a third time");
    roomMade = true;  // the player made room on the disk and answers again
    keys.failWritesWith.reset();
    keys.typeLine("Y");
    return keys.pollKey();
  };
  EXPECT_EQ(endGame(g).exitCode, 0);
  EXPECT_EQ(keys.fileContents.at(kSavedGameName), encodeSavedGame(g));
  // The screen left behind tells what happened in the end: the board was saved.
  EXPECT_EQ(t.line(1), kQuestion + "? Y");
  EXPECT_EQ(t.line(2), "");
  EXPECT_EQ(t.line(3), "THE BOARD IS SAVED.");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(t.line(row), "") << row;
  EXPECT_EQ(t.fg(3, 1, 19), std::string(19, '2'));
}

TEST_F(EndGame, TheReasonOfAFailedSaveShowsOnlyPrintableCharacters) {
  keys.failWritesWith = "disk\x1B[31m\r\n full\x07";
  keys.typeLine("Y");
  EXPECT_THROW((void)endGame(g), ScriptExhausted);
  EXPECT_EQ(t.line(3), "THE BOARD COULD NOT BE SAVED: disk?[31m?? full?");
}

// A game that ends by itself with nobody at the keyboard answers the save question "N"
// after its pause, shown as typed, and goes on to the winner; with a person in the game,
// or with F10 pressed by whoever watches, the question waits for its answer.
TEST(EndGameWatched, NobodyAtTheKeyboardAnswersTheSaveQuestionByItself) {
  struct Case {
    const char* title;
    std::vector<std::string> names;
    bool byItself;
    bool answersItself;
  };
  const Case cases[] = {
      {"computers only, ended by the rules", {"PC1", "PC"}, true, true},
      {"computers only, F10", {"PC1", "PC"}, false, false},
      {"a person in the game, ended by the rules", {"AL", "PC"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TestGame t(c.names);
    std::vector<std::string> firstRows;
    t.backend.onPresent = [&](const Screen&) { firstRows.push_back(testing::trimmed(t.backend.text(1))); };
    bool ended = false;
    try {
      EXPECT_EQ(endGame(t.g, c.byItself), ProgramEnd{});
      ended = true;
    } catch (const ScriptExhausted&) {
      // waited for an answer nobody scripted
    }
    EXPECT_EQ(ended, c.answersItself);
    if (!c.answersItself) continue;
    EXPECT_NEAR(t.backend.now(), t.g.delayFactor * 1800 * kPauseStepSeconds, 1e-9);
    EXPECT_NE(std::find(firstRows.begin(), firstRows.end(), kQuestion + "? N"), firstRows.end())
        << "the answer shown as typed";
    EXPECT_EQ(t.line(8), blanks14() + "I AM THE WINNER!!!   THANK YOU FOR PLAYING");
    EXPECT_FALSE(t.backend.fileContents.count(kSavedGameName));
    EXPECT_EQ(t.beeps(), 0u);
  }
}

}  // namespace
}  // namespace estatium
