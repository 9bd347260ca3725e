// SPDX-License-Identifier: MIT
// F4: mortgaging and selling buildings of one's own accord.
#pragma once

#include "core/game.h"

namespace estatium {

// F4 pressed by player p; sq, the square in play, is the one whose owner a bankruptcy
// would pay.
void mortgageProperty(Game& g, int p, int sq);

}  // namespace estatium
