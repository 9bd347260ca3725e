// SPDX-License-Identifier: MIT
// The card of the square in play, in the top-left box of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws the card of square sq, unless that card is already on screen. Writes only the view.
void showSquare(Game& g, int sq);
// Draws the card of square sq even when it is on screen (after its buildings changed).
void redrawSquare(Game& g, int sq);

}  // namespace estatium
