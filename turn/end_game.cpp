// SPDX-License-Identifier: MIT
// The end of the game: the board may be kept for later play, otherwise every player's
// net worth is shown and the winner named. Either way the program ends after it.
#include "turn/end_game.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "console/answers.h"
#include "core/saved_game.h"
#include "finance/net_worth.h"
#include "turn/keep_board.h"

namespace estatium {

namespace {

constexpr const char* kSaveQuestion = "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME";
// A reason from the file system is cut so that its line fits in two rows of the screen.
constexpr std::size_t kLongestReason = 120;

ProgramEnd endProgram(Game& g, const std::string& message = "") {
  g.con.flush();  // the screen stays as it is when the terminal is handed back
  return {0, message};
}

// Why the last save failed, below the question, until an answer is taken.
void showSaveFailure(Game& g, const std::string& reason) {
  Console& con = g.con;
  con.locate(3, 1);
  con.printText("THE BOARD COULD NOT BE SAVED: " + reason);
  con.printText("THE BOARD SAVED BEFORE, IF ANY, IS UNCHANGED.");
  con.printText("ANSWER Y TO TRY AGAIN, OR N TO GO ON WITHOUT SAVING.");
}

// The screen a save that worked at last leaves: the question with its answer, and that
// the board is saved.
void showSavedAfterAll(Game& g, const std::string& answer) {
  Console& con = g.con;
  con.clearScreen();
  con.printText(kSaveQuestion, false);
  con.printText("? " + answer);
  con.locate(3, 1);
  con.printText("THE BOARD IS SAVED.");
}

// The line the program ends with after a save: where the board went, and what became of
// the game saved before when it could not be kept aside. A page keeps its saved game in
// the browser, with no place to name: it has a line only for a game saved before that
// was not kept.
std::string savedLine(Game& g, const BoardSaved& saved) {
  const std::string before = saved.note();
  if (g.con.surface() == Surface::Browser && before.empty()) return {};
  std::string line = "estatium: the board is saved in " + printablePath(g.con.files().placeOf(kSavedGameName));
  if (!before.empty()) line += "; " + before;
  return line;
}

// The save question. A board written to the file ends the program: its end is returned;
// the answer N returns nothing. Any other answer beeps and asks again on a cleared screen.
// A failed write keeps the game: the screen says why and the question comes again.
std::optional<ProgramEnd> askToSaveTheBoard(Game& g) {
  Console& con = g.con;
  std::string failure;
  con.setAnswerEdge(kScreenCols - 1);  // the question has the screen to itself
  for (;;) {
    con.clearScreen();
    if (!failure.empty()) {
      showSaveFailure(g, failure);
      con.locate(1, 1);
    }
    con.printText(kSaveQuestion, false);
    const std::string typed = con.inputLine("", true);
    const char answer = yesNo(typed);
    if (answer == 'N') return std::nullopt;
    if (answer != 'Y') {
      con.beep();
      continue;
    }
    BoardSaved saved;
    try {
      saved = saveBoard(g, con.files());
    } catch (const FileError& e) {
      failure = printableText(e.what(), kLongestReason);
      if (failure.empty()) failure = "THE FILE COULD NOT BE WRITTEN";
      con.beep();
      continue;
    }
    if (saved.before == BoardSaved::Before::Lost) {
      // The board is saved, but the one saved before could not be kept: said on the
      // screen and again once the terminal is handed back.
      showSavedAfterAll(g, typed);
      con.printText("THE BOARD SAVED BEFORE IS LOST: " + printableText(saved.reason, kLongestReason));
    } else if (!failure.empty()) {
      // After a failed try the screen left behind must not still say so.
      showSavedAfterAll(g, typed);
    }
    return endProgram(g, savedLine(g, saved));
  }
}

// A game of computers that ended by itself has nobody to answer the save question: after
// a pause it answers itself "N", as if typed, so that the net worths and the winner show.
void answerNobodyIsThere(Game& g) {
  Console& con = g.con;
  con.clearScreen();
  con.printText(kSaveQuestion, false);
  con.printText("? ", false);
  con.pause(g.delayFactor * 1800);
  con.printText("N");
  con.flush();
}

}  // namespace

ProgramEnd endGame(Game& g, bool byItself) {
  Console& con = g.con;
  con.setColor(2, 0);
  if (byItself && !aPersonPlays(g)) {
    answerNobodyIsThere(g);
  } else if (std::optional<ProgramEnd> saved = askToSaveTheBoard(g)) {
    return *saved;
  }
  // The board is not to be kept: a hang-up from here on keeps nothing either.
  g.boardAtTurnStart.reset();

  con.clearScreen();
  const int players = std::clamp(g.playerCount, 1, 5);
  std::array<Money, 6> worth{};
  for (int i = 1; i <= players; ++i) {
    worth[i] = netWorth(g, i, LotValuation::price);
    con.locate(i + 3, 15);
    if (isComputer(g, i)) {
      con.printUsing("I HAVE A NET WORTH OF $#######", worth[i]);
    } else {
      con.printText(g.player[i].playerName, false);
      con.printUsing(", YOU HAVE A NET WORTH OF $#######", worth[i]);
    }
  }

  // Only a greater net worth takes the lead, so a tie goes to the lower player number.
  int best = 1;
  for (int i = 1; i <= players; ++i) {
    if (worth[i] > worth[best]) best = i;
  }
  con.locate(players + 6, 15);
  if (isComputer(g, best)) {
    con.printText("I AM THE WINNER!!!   THANK YOU FOR PLAYING");
  } else {
    con.printText(g.player[best].playerName, false);
    con.printText(", YOU ARE THE WINNER!!!");
  }
  return endProgram(g);
}

}  // namespace estatium
