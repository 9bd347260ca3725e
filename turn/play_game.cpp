// SPDX-License-Identifier: MIT
#include "turn/play_game.h"

#include <string>

#include "turn/end_game.h"
#include "turn/hang_up.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace estatium {

// Runs start-up, the main loop and the end in turn; PlatformExit is caught by reference, so the
// bare throw hands on the same object with its reason rewritten.
void playGame(Game& g) {
  try {
    startUp(g);
    const GameEnd end = mainLoop(g);
    endGame(g, end == GameEnd::byItself);
  } catch (PlatformExit& exit) {
    if (exit.hungUp) {
      const std::string note = keepBoardAfterHangUp(g);
      if (!note.empty()) exit.reason = "estatium: " + exit.cause + "; " + note;
    }
    throw;
  }
}

}  // namespace estatium
