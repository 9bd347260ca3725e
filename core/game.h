// SPDX-License-Identifier: MIT
// The context every routine of the game receives: the one game record, the fixed tables
// and the console.
#pragma once

#include <optional>
#include <string>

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
};

// Thrown by endIfOver. The main loop catches it and the game ends with endGame.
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

// Thrown to end the program: endGame, a saved game that cannot be read, or the terminal
// going away. main catches it so that the terminal and the audio device are restored.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;  // printed after the terminal is restored, when not empty
};

}  // namespace estatium
