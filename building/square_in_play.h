// SPDX-License-Identifier: MIT
// The square in play follows the player shown. The views only read the game record, so
// the rule that moves the square in play to a player's token lives here, in the lowest
// room of rules, which every rule and the turn can reach.
#pragma once

#include "core/game.h"

namespace estatium {

// The square where player p's token stands becomes the square in play; true when another
// square was in play before.
bool bringSquareIntoPlay(GameState& g, int p);

// Draws player p's panel, then his square becomes the square in play and, when it was
// another, its card is shown. Whose turn it is does not change.
void showPlayerInPlay(Game& g, int p);

}  // namespace estatium
