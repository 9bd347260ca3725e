// SPDX-License-Identifier: MIT
// The card of the square in play, in the top-left box of the screen.
#pragma once

#include "core/game.h"

namespace estatium {

// Draws the card of currentSquare, unless that card is already on screen.
void showSquare(Game& g);
// Draws the card of currentSquare even when it is on screen (after its buildings changed).
void redrawSquare(Game& g);

}  // namespace estatium
