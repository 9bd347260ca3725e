// SPDX-License-Identifier: MIT
// The program's run of a game, from the title screen to the winner.
#pragma once

#include "core/game.h"

namespace estatium {

// Start-up, the main loop, the end. Returns the end of the program: that of a start-up
// that cannot go on, or the one endGame comes to. The back end going away (PlatformExit)
// is the one way out that is not returned: the board noted at the start of the turn is
// kept on a hang-up before PlatformExit goes on to main, whose line then says where the
// board went.
[[nodiscard]] ProgramEnd playGame(Game& g);

}  // namespace estatium
