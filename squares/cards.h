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

// Draws a card of the deck of currentSquare, shows it, books its amount and does what it
// says.
AfterCard drawDeckCard(Game& g);

}  // namespace estatium
