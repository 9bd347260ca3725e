// SPDX-License-Identifier: MIT
// The end of the game: the save question, the net worths and the winner.
#pragma once

#include "core/game.h"

namespace estatium {

// Never returns: ends the program by throwing ProgramEnd. byItself: the rules ended the
// game (a debt that cannot be covered), rather than a player with F10.
[[noreturn]] void endGame(Game& g, bool byItself = false);
// Cash, plus buildings at their cost, plus the price of every unmortgaged property.
Money netWorthAtEnd(const GameState& g, int p);

}  // namespace estatium
