// SPDX-License-Identifier: MIT
// The end of the game: the save question, the net worths and the winner.
#pragma once

#include "core/game.h"

namespace estatium {

// Returns the end of the program: exit status 0, with the line that says where the board
// went when it was saved. byItself: the rules ended the game (a debt that cannot be
// covered), rather than a player with F10.
[[nodiscard]] ProgramEnd endGame(Game& g, bool byItself = false);

}  // namespace estatium
