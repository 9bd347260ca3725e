// Settling a debt by selling buildings and mortgaging, and bankruptcy.
#pragma once

#include "core/game.h"

namespace estatium {

// Works on currentPlayer; currentSquare is the square on which the debt arose (the owner
// of a rent is the creditor when the player goes bankrupt). Comes back with the player's
// cash at 0 or above; after a bankruptcy, with the next player in the game current; or at
// once with gameOverFlag "Y" when the debtor is worth less than $1 and only two players
// are left. Throws GameOver when a debt cannot be covered between two.
// With mortgageMode 1 it is the F4 command (mortgageProperty).
void raiseCash(Game& g);

}  // namespace estatium
