// SPDX-License-Identifier: MIT
// The program's run of a game, from the title screen to the winner.
#pragma once

#include "core/game.h"

namespace estatium {

// Start-up, the main loop, the end. Never returns: endGame ends the program (ProgramEnd).
// On a hang-up the board noted at the start of the turn is kept before PlatformExit goes
// on to main, whose message then says where the board went.
[[noreturn]] void playGame(Game& g);

}  // namespace estatium
