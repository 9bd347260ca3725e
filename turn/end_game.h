// The end of the game: the save question, the net worths and the winner.
#pragma once

#include "core/game.h"

namespace estatium {

// Never returns: ends the program by throwing ProgramEnd.
[[noreturn]] void endGame(Game& g);
// Cash, plus buildings at their cost, plus the price of every unmortgaged property.
float netWorthAtEnd(const GameState& g, int p);

}  // namespace estatium
