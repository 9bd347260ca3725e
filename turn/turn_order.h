// SPDX-License-Identifier: MIT
// The order of play: players 1 to playerCount in turn, the departed passed over.
#pragma once

#include "core/game.h"

namespace estatium {

// The player after p in the order of play (p may be 0, before the first): slots past
// playerCount wrap to player 1, and a departed player (" ") is passed over.
int nextInTurn(const GameState& g, int p);

// Passes the turn on: the next player in turn is current and his holdings are shown.
void nextPlayer(Game& g);

}  // namespace estatium
