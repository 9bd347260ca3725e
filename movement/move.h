// SPDX-License-Identifier: MIT
// The token's walk by the dice and the $200 at GO.
#pragma once

#include "core/game.h"

namespace estatium {

// Walks the current player's token die1 + die2 squares and shows the card of the square
// reached.
void moveToken(Game& g);

}  // namespace estatium
