// SPDX-License-Identifier: MIT
// The context every routine of the game receives: the one game record, the fixed tables
// and the console.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "core/tables.h"

namespace estatium {

// What the screen shows now, as the views left it: read by the views alone to draw only
// what changed. Never saved and never copied with the board.
struct View {
  int lastShownSquare = 0;     // square whose card is on screen; 0 for none
  int lastHoldingsPlayer = 1;  // player whose holdings panel was drawn last
};

struct Game : GameState {
  explicit Game(Console& console) : con(console) {}
  Console& con;
  // The fixed tables for the display the colour answer named: set with the board at the
  // start, monochrome before.
  const Tables* tables = &fixedTables(false);
  View view;
  // The board as the current turn found it, kept when the terminal goes away; nothing
  // before the first turn.
  std::optional<GameState> boardAtTurnStart;
  // Another program held the directory's saved games at the start and the players chose
  // to play on without saving: a hang-up keeps nothing, and F10 saves only once that
  // program has ended.
  bool playsWithoutSaving = false;
  // The human players' names in the order of their slots as play began, one seat each for
  // players at other keyboards: a seat stays its player's as the slots close up behind a
  // player gone broke. Never saved.
  std::vector<std::string> seatNames;
};

// How the program ends: its exit status and the line it ends with. A value, returned up
// from where the end is decided (the end of the game, a start-up that cannot go on) through
// playGame to main, which writes the line once the terminal is restored.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;  // written on standard error at the very end, when not empty
  // A reason to tell (a refused saved game, another copy's saved games, an internal error),
  // shown in a message box too when nobody reads the terminal; a game that ended is not.
  bool failed = false;
  friend bool operator==(const ProgramEnd&, const ProgramEnd&) = default;
};

// A start-up that cannot go on: exit status 1 with the reason as the program's last line.
inline ProgramEnd refusedStart(std::string reason) { return {1, std::move(reason), true}; }

// Leaves the turn in play at once because the rules decided the game: thrown by endIfOver
// and endGameOver from deep in a rent or a debt, caught only where the main loop runs the
// turn, which then ends the game by itself (endGame).
struct GameOver {};

// A decided game ends one way: the rule that finds gameOverFlag set leaves the turn in
// play through GameOver. The flag may be set a while before (the F4 command of a debtor
// worth nothing only marks the game over; the next rent or debt ends it).
inline void endIfOver(const GameState& g) {
  if (g.gameOverFlag) throw GameOver{};
}
// The game cannot go on (a debt that cannot be covered with two players left): marks it
// over and ends it.
[[noreturn]] inline void endGameOver(GameState& g) {
  g.gameOverFlag = true;
  throw GameOver{};
}

}  // namespace estatium
