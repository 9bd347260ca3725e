// SPDX-License-Identifier: MIT
#include "turn/play_game.h"

#include <optional>
#include <string>

#include "turn/hang_up.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace estatium {

// Runs start-up, then the loop of turns; on a hang-up the board is kept first, and the same
// exception, its reason extended, goes on to the caller.
ProgramEnd playGame(Game& g) {
  try {
    if (std::optional<ProgramEnd> refused = startUp(g)) return *refused;
    return mainLoop(g);
  } catch (PlatformExit& exit) {
    if (exit.hungUp) {
      const std::string note = keepBoardAfterHangUp(g);
      if (!note.empty()) exit.reason = "estatium: " + exit.cause + "; " + note;
    }
    throw;
  }
}

}  // namespace estatium
