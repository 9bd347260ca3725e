// SPDX-License-Identifier: MIT
// The action of the square the token reached, chosen by the square's code.
#pragma once

#include "core/game.h"

namespace estatium {

// The landing on currentSquare: its action, then, while a card moves the token on, the
// card and the action of each square it moves to.
void landOnSquare(Game& g);

}  // namespace estatium
