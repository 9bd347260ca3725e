// SPDX-License-Identifier: MIT
// The holdings panel of the current player on the right half of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws currentPlayer's cash, properties and jail-free cards, then turns the square card
// to his position unless keepSquareCard is set.
void showHoldings(Game& g);

// Redraws the current player's panel.
void refreshHoldings(Game& g);
// Makes player p (one in the game) current and draws his panel.
void showPlayer(Game& g, int p);

}  // namespace estatium
