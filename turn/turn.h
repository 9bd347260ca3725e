// SPDX-License-Identifier: MIT
// One turn of the current player, F3 to the end: the jail steps, the throw, the move, the
// action of the square reached, and what follows a landing, in the order of play.
#pragma once

#include "core/game.h"

namespace estatium {

// The whole turn (F3); returns to the main loop when it is over.
void playTurn(Game& g);
// The human p's waiting prompt after his landing, where F2, F5 and F6 may be used; an
// ordinary key ends it.
void waitAfterTurn(Game& g, int p);
// Makes the player and the square of the landing current again and decides who plays next.
void endTurn(Game& g, int turnPlayer, int turnSquare);

}  // namespace estatium
