// SPDX-License-Identifier: MIT
#include "tests/window/scenes.h"

#include <stdexcept>

#include "core/saved_game.h"
#include "display/square_card.h"
#include "squares/cards.h"
#include "tests/support/test_game.h"
#include "tests/support/whole_game.h"
#include "turn/setup.h"

namespace estatium::testing {

Screen titleScreen(Surface shownIn) {
  // Returns what the first present handed over; a blank Screen comes back if showTitleScreen
  // presents nothing.
  TestGame t;
  t.backend.shownIn = shownIn;
  Screen first;
  bool seen = false;
  t.backend.onPresent = [&](const Screen& s) {
    // Later presents, such as the other blink phase, must not overwrite the first one.
    if (!seen) first = s;
    seen = true;
  };
  showTitleScreen(t.g);
  return first;
}

Screen titleWithoutBlinking(Surface shownIn) {
  Screen s = titleScreen(shownIn);
  for (auto& row : s.cells) {
    for (Cell& c : row) {
      if (!c.blink) continue;
      c.blink = false;
      // Colours 0 to 7 move to their bright partners 8 to 15, and a background already bright
      // stays: 1 becomes 9, 0 becomes 8, 12 stays 12.
      c.bg = static_cast<std::uint8_t>((c.bg % 8) + 8);
    }
  }
  return s;
}

Screen helpScreen() {
  TestGame t;
  showTitleScreen(t.g);
  showHelpScreen(t.g);
  // No answers are scripted, so the first question runs out of input and throws, leaving its
  // screen standing.
  try {
    (void)askSetupQuestions(t.g);
  } catch (const ScriptExhausted&) {
    // The first question waits for its answer: that is the screen wanted.
  }
  t.con.flush();
  return t.backend.shown();
}

std::string playedBoardSave(bool colour) {
  // A board three players have played for a while: streets, a railroad, a utility, houses.
  TestGame played({"ALICE", "BOB", "PC"}, colour ? "Y" : "N");
  for (const int sq : {1, 3, 5, 12}) played.give(1, sq);
  for (const int sq : {6, 8, 9, 15, 39}) played.give(2, sq);
  for (const int sq : {16, 18, 19, 25, 28}) played.give(3, sq);
  played.place(1, 11);
  played.place(2, 24);
  played.place(3, 30);
  return encodeSavedGame(played.g);
}

PanelScene resumedPlayingPanel(bool colour) {
  const std::string saved = playedBoardSave(colour);
  // The save and both typed answers must be in place before askSetupQuestions runs, since it takes
  // them from this back end.
  TestGame resumed;
  resumed.backend.fileContents[kSavedGameName] = saved;
  resumed.backend.typeLine(colour ? "Y" : "N");
  resumed.backend.typeLine("Y");
  const bool continued = askSetupQuestions(resumed.g);
  // A true result means refusal; throwing here keeps a wrong board from passing as the resumed
  // one.
  if (buildGame(resumed.g, continued)) throw std::runtime_error("the saved board was refused");
  resumed.con.flush();
  return {resumed.backend.shown(), summarizeBoard(resumed.g), resumed.con.log()};
}

Screen resumedPlayingScreen(bool colour) { return resumedPlayingPanel(colour).screen; }

Screen chanceCardScreen() {
  TestGame t({"AL", "BO", "CY"});
  drawPlayingScreen(t.g);
  // Player 1 on the first Chance square draws the first card.
  t.place(1, 7);
  t.g.currentSquare = 7;
  t.g.currentPlayer = 1;
  showSquare(t.g, static_cast<int>(t.g.currentSquare));
  Screen card;
  bool seen = false;
  // Hooked only after the playing screen and the square are drawn, so the first present caught
  // comes from drawDeckCard.
  t.backend.onPresent = [&](const Screen& s) {
    if (!seen) card = s;
    seen = true;
  };
  // The draw and the key press are scripted beforehand; anything asked beyond them ends in
  // ScriptExhausted.
  t.backend.scriptRandom(0.01f);
  t.backend.pressChar(' ');
  try {
    (void)drawDeckCard(t.g, t.g.currentPlayer, t.g.currentSquare);
  } catch (const ScriptExhausted&) {
    // The card has been shown; what it asks afterwards does not matter here.
  }
  return card;
}

Screen gameInPlayScreen() {
  wholegame::GameSetup setup;
  setup.names = {"PC1", "PC2"};
  setup.deal = true;
  setup.seed = 7;
  wholegame::Limits limits;
  // The fixed seed and this step limit decide where the game stops, so changing either changes the
  // picture.
  limits.maxSteps = 24;
  wholegame::WholeGame game(setup, limits);
  Screen shown;
  // Each step overwrites the last, leaving the screen after the final step.
  game.afterStep = [&](std::uint64_t) { shown = game.backend.shown(); };
  game.play();
  return shown;
}

}  // namespace estatium::testing
