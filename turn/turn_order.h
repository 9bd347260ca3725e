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

// Who may type, as the console is told: during play the seat of the current player, else
// the keyboard the game runs at alone. The seats are the human players as play began
// (g.seatNames, set by the first call), in the order of their slots, which is the order
// their names were typed; the computer has none. A player keeps his seat when the slots
// close up behind one gone broke: the k-th human of a name has the k-th seat of that name.
Seating seatingOf(Game& g, Seating::Phase phase);

}  // namespace estatium
