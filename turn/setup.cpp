// SPDX-License-Identifier: MIT
#include "turn/setup.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "building/square_in_play.h"
#include "console/answers.h"
#include "console/number_format.h"
#include "core/board_tables.h"
#include "core/group_codes.h"
#include "core/saved_game.h"
#include "display/board_summary.h"
#include "display/layout.h"
#include "display/panel.h"
#include "display/square_card.h"
#include "platform/shared/utf8.h"
#include "turn/credits.h"
#include "turn/keep_board.h"
#include "turn/turn_order.h"

namespace estatium {

namespace {

// Takes the program from its claim on the saved games to a board ready for the first turn. startUp
// shows the title and help, asks the questions and passes on whether the game is resumed; the
// other answers travel in Game, as playerCount, the names, colorAnswer and distributeDeeds.
// buildGame then seeds the generator, resets the state, reads a saved game over it and deals the
// deeds where asked, before the screen is drawn. A refused claim or saved game comes back as a
// ProgramEnd, which stops the remaining steps.
const std::string kBlankName = "     ";

// The title's address line speaks of what the screen is shown in.
const char* addressLine(Surface surface) {
  switch (surface) {
    case Surface::Window: return credits::kWindowAddress;
    case Surface::Browser: return credits::kBrowserAddress;
    case Surface::Terminal: break;
  }
  return credits::kAddress;
}

constexpr int kQuestionRowWidth = 60;

// Row 23 is wiped and the question asked there; its answer stays in the wiped width.
void moveToQuestionRow(Game& g) {
  g.con.locate(23, 1);
  g.con.printText(std::string(kQuestionRowWidth, ' '));
  g.con.locate(23, 1);
  g.con.setAnswerEdge(kQuestionRowWidth);
}

std::string askText(Game& g, std::string_view question) {
  moveToQuestionRow(g);
  return g.con.inputLine(question, true);
}

}  // namespace

void showTitleScreen(Game& g) {
  Console& con = g.con;
  con.clearScreen();
  con.setColor(31, 0);
  con.locate(9, 32);
  con.printText("E S T A T I U M");
  con.setColor(12, 0);
  con.locate(11, 38);
  con.printText("b y");
  con.setColor(14, 0);
  con.locate(13, 30);
  con.printText(credits::kAuthor);
  con.locate(15, 26);
  con.printText(credits::kMaker, false);
  con.setColor(9, 0);
  con.locate(17, 26);
  con.printText(addressLine(con.surface()));
  con.locate(18, 34);
  con.printText(credits::kTelephone);

  // Besides this pause of 3 * 5000 = 15000, the factor scales the one endTurn makes before a
  // computer's turn.
  g.delayFactor = 3;
  con.pause(g.delayFactor * 5000);
  con.disableBlink();
  // Five spaces differ from the single space that nextInTurn passes over as a departed player, so
  // playerCount alone keeps an unfilled slot out of play.
  for (int p = 1; p <= 5; ++p) g.player[p].playerName = kBlankName;
  con.setColor(10, 0);
  con.clearScreen();
}

void showHelpScreen(Game& g) {
  static constexpr const char* kHelp[] = {
      "Up to 4 people can play. The rules are the same as the board estatium game.",
      "The game is played by using the function keys and by answering questions as",
      "they appear.  The function keys and their uses are listed below.  A function",
      "key menu will also appear during the game to remind you of their uses.",
      " ",
      "     <F1> - Next Player.  This can be used to look forward at the other",
      "            players and their properties.  This is useful when getting",
      "            ready to trade.",
      "     <F2> - Buy Houses.  This is used when you wish to buy houses or hotels.",
      "            It can only be used on your turn and after you have played.",
      "     <F3> - Roll.  This is used to roll the dice and move.",
      "     <F4> - Mortgage Property. This can be used to mortgage property or",
      "            houses at any time during the game to aquire cash.",
      "     <F5> - Trade.  This is used to initiate a trade of property with",
      "            another player.  It can be used any time during the game.",
      "     <F6> - Un-mortgage. This is used to buy back the mortgage from the",
      "            bank for any mortgaged property that you have title to.",
      "     <F9> - Sound. This is a toggle to turn the sound on or off.     ",
      "     <F10> - End. This is used to end the game. The PC will compute who",
      "             the winner is.",
      " ",
  };
  g.con.locate(1, 35);
  g.con.printText(" ESTATIUM ");
  g.con.locate(3, 5);
  // From row 3 the 21 lines end with the blank one on row 23, where the questions are asked;
  // another line of text would run into them.
  for (const char* line : kHelp) g.con.printText(line);
}

bool askSetupQuestions(Game& g) {
  Console& con = g.con;
  for (;;) {
    g.currentSquare = 40;
    con.setColor(15, 0);

    const std::string display = askText(g, "Are You Playing on a Color Computer (Y-N)");
    // The whole answer must be Y or N here, while the next question looks at the first letter
    // only: YES is refused here and taken there.
    if (display != "Y" && display != "N") {
      con.beep();
      continue;
    }
    g.colorAnswer = display == "Y" ? ColorAnswer::color : ColorAnswer::monochrome;

    std::string again;
    for (;;) {
      again = askText(g, "Is this a continuation of a prior game (Y-N)");
      if (!again.empty() && (again[0] == 'Y' || again[0] == 'N')) break;
      con.beep();
    }
    if (again[0] == 'Y') return true;

    moveToQuestionRow(g);
    // A count with a fraction is refused like one out of range.
    const std::optional<int> count = wholeCount(con.inputNumber("How Many Players will be playing (1-4)", true), 1, 4);
    if (!count) {
      con.beep();
      // Starts again from the color question, not just from the count.
      continue;
    }
    g.playerCount = *count;
    con.printText("");

    for (int i = 1; i <= *count; ++i) {
      moveToQuestionRow(g);
      con.printText("Player ", false);
      con.printNumber(i, false);
      con.printText(", please enter your name..", false);
      g.player[i].playerName = utf8Fit(con.inputLine(" ", false), 5);
      con.printText("");
    }

    const std::string join = askText(g, "May I play too");
    // The computer takes the slot after the last person: with 4 people that is slot 5, the last
    // one.
    if (!join.empty() && (join[0] == 'Y' || join[0] == 'y')) {
      g.playerCount += 1;
      g.player[g.playerCount].playerName = "PC";
    }
    con.printText("");

    const std::string deal = askText(g, "Do you wish to have the properties distributed");
    g.distributeDeeds = !deal.empty() && (deal[0] == 'Y' || deal[0] == 'y');
    return false;
  }
}

// Of the eight characters the last four are kept: 14:37:52 gives 7:52, which reads as 7, so the
// seed is 0 to 9.
unsigned seedFromClock(TimeOfDay t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours % 100, t.minutes % 100, t.seconds % 100);
  const std::string clock = text;
  return static_cast<unsigned>(valueOf(clock.substr(clock.size() - 4)));
}

// Reads playerCount, the names and colorAnswer, so a new game must have its answers first. Deeds
// already held are lost to the reset of the slots.
void setStartValues(Game& g) {
  g.freeParkingPot = 500;
  g.housesLeft = 32;
  g.hotelsLeft = 12;
  g.view.lastHoldingsPlayer = 1;
  for (int sq = 1; sq <= 40; ++sq) g.square[sq].buildings = 0;
  for (int p = 1; p <= 5; ++p) g.occupant[p].fill(0);
  for (int p = 1; p <= g.playerCount; ++p) g.occupant[p][40] = p;
  // Every slot starts afresh on GO with $1500 and nothing else, keeping its name.
  for (int p = 1; p <= 5; ++p) {
    // Everything but the name comes from the defaults of Player, so a field added to that type is
    // reset here too.
    Player fresh;
    fresh.playerName = g.player[p].playerName;
    g.player[p] = fresh;
  }
  g.tables = &fixedTables(g.colorAnswer == ColorAnswer::color);
  loadBoardTables(g);
}

// n falls by one with each draw, and j, from 1 to n, picks the j-th free square in board order: a
// random 0.5 at n = 28 gives 14 + 1 = 15, the fifteenth. It needs 28 free squares and empty hands,
// as deeds are written from slot 1 on.
void dealProperties(Game& g) {
  int d = 0;
  int k = 1;
  for (int n = 28; n >= 1; --n) {
    const int j = static_cast<int>(g.con.random() * static_cast<float>(n)) + 1;
    int seen = 0;
    int s = 0;
    for (int sq = 1; sq <= 40; ++sq) {
      if (g.square[sq].squareCode.isFree() && ++seen == j) {
        s = sq;
        break;
      }
    }
    // Skipping before d moves on means that no player misses a deed in the round; one property
    // then stays free at the end.
    if (s == 0) continue;  // a draw of 1 or more cannot come from the generator
    d += 1;
    // Past the last player a new round begins in the next deed slot: with 3 players the fourth
    // deed goes to player 1 in slot 2, and the 28 end as 10, 9 and 9.
    if (d == g.playerCount + 1) {
      k += 1;
      d = 1;
    }
    g.player[d].deeds[k] = s;
    g.square[s].squareCode = SquareCode::owned(d);
    g.player[d].deedCount += 1;
  }
}

void drawPlayingScreen(Game& g) {
  g.con.clearScreen();
  g.con.setColor(g.tables->colorMap[Palette::keyMenu], 0);
  g.con.locate(25, 1);
  g.con.printText(kKeyMenu);
  showSquare(g, g.currentSquare);
}

std::optional<ProgramEnd> buildGame(Game& g, bool resumed) {
  Console& con = g.con;
  con.printText("");
  con.seedRandom(seedFromClock(con.timeOfDay()));
  g.soundOn = true;
  con.clearScreen();
  con.locate(12, 15);
  con.printText("Please wait a moment while I generate the game board");
  con.flush();  // shown while the board is built, even when nothing waits meanwhile

  setStartValues(g);
  if (resumed) {
    if (std::optional<ProgramEnd> refused = readSavedGame(g)) return refused;
  }
  if (g.distributeDeeds) {
    dealProperties(g);
    for (int p = 1; p <= g.playerCount; ++p) updateGroupCodes(g, p);
  }

  // From here on the log takes what the message area and the top line show, and a back end
  // with room shows the board and the log beside the screen.
  con.log().start();
  con.log().note(resumed ? "THE GAME GOES ON FROM THE SAVED BOARD" : "A NEW GAME BEGINS");
  // The callback holds g by reference, so g must outlive it. Copies of the callback share one
  // panel, which lives as long as the last of them.
  con.attachPanel([&g, panel = std::make_shared<GamePanel>()](const PanelRoom& room) -> const CellGrid& {
    return panel->draw(g, g.con.log(), room);
  });

  drawPlayingScreen(g);
  con.enableFunctionKeys();
  con.setAnswerEdge(kMessageWidth);  // every question of play stands in the message area
  // From 0 the search tries slot 1 first and goes on if that player has departed, so it must
  // follow the reading of the saved game.
  g.currentPlayer = nextInTurn(g, 0);
  showPlayerInPlay(g, g.currentPlayer);
  return std::nullopt;
}

// With the claim first, a refusal ends the program before the title or any question is shown.
std::optional<ProgramEnd> startUp(Game& g) {
  if (std::optional<ProgramEnd> refused = claimSavedGames(g)) return refused;
  showTitleScreen(g);
  showHelpScreen(g);
  const bool resumed = askSetupQuestions(g);
  return buildGame(g, resumed);
}

}  // namespace estatium
