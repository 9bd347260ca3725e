// SPDX-License-Identifier: MIT
// The holdings panel of a player on the right half of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws player p's cash, properties and jail-free cards. Writes only the view.
void showHoldings(Game& g, int p);

// Draws player p's panel; the square where he stands becomes the square in play and its
// card is shown, unless keepSquareCard is set. Whose turn it is does not change.
void showPlayerAndSquare(Game& g, int p);
// showPlayerAndSquare for the current player.
void refreshHoldings(Game& g);
// Makes player p (one in the game) current and draws his panel.
void showPlayer(Game& g, int p);

}  // namespace estatium
