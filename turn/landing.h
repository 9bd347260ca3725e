// SPDX-License-Identifier: MIT
// The action of the square the token reached, chosen by the square's code.
#pragma once

#include "core/game.h"

namespace estatium {

// Player p's landing on currentSquare, the square of the turn: its action, then, while a
// card moves the token on, the card and the action of each square it moves to;
// currentSquare follows the token.
void landOnSquare(Game& g, int p);

}  // namespace estatium
