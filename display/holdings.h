// SPDX-License-Identifier: MIT
// The holdings panel of a player on the right half of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws player p's cash, properties and jail-free cards. Writes only the view.
void showHoldings(Game& g, int p);

}  // namespace estatium
