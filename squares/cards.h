// SPDX-License-Identifier: MIT
// Chance and Community Chest.
#pragma once

#include "core/game.h"

namespace estatium {

// What follows a card: nothing more, or the action of the square the card moved the token
// to (its card is shown first).
enum class AfterCard {
  done,
  landAgain,
};

// Player p draws a card of the deck of square sq, where he stands; it is shown, its amount
// booked, and it does what it says.
AfterCard drawDeckCard(Game& g, int p, int sq);

}  // namespace estatium
