// Settling a debt by selling buildings and mortgaging, and bankruptcy.
#pragma once

#include "core/game.h"

namespace estatium {

// Works on currentPlayer; currentSquare is the square on which the debt arose.
void raiseCash(Game& g);

}  // namespace estatium
