// SPDX-License-Identifier: MIT
// The holdings panel of a player on the right half of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws player p's cash, properties and jail-free cards. Writes only the view.
void showHoldings(Game& g, int p);

// Draws player p's panel; the square where he stands becomes the square in play and its
// card is shown (showHoldings alone leaves the card as it is). Whose turn it is does not
// change.
void showPlayerAndSquare(Game& g, int p);

}  // namespace estatium
