// SPDX-License-Identifier: MIT
// The token's walk by the dice and the $200 at GO.
#pragma once

#include "core/game.h"

namespace estatium {

// Walks player p's token die1 + die2 squares from where it stands and shows the card of
// the square reached; returns that square.
int moveToken(Game& g, int p);

}  // namespace estatium
