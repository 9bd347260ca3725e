// SPDX-License-Identifier: MIT
// The throw of the dice: the die frames, the animated throw and the count of doubles.
#pragma once

#include "core/game.h"

namespace estatium {

// The start of a throw: the message area cleared and the two die frames drawn.
void prepareThrow(Game& g);
// Five animated throws; leaves die1 and die2 and the colour at colorMap[Palette::dice] on black.
void throwDice(Game& g);
// Counts the throw just made in player p's doubles in a row (another player's throw
// starts the count afresh) and returns the count.
int countDoubles(Game& g, int p);
// Three doubles in a row: p's token goes straight to jail without moving by the dice.
void threeDoubles(Game& g, int p);
// Draws one die face (1..6) on three rows from row, column 30.
void drawDieFace(Game& g, int value, int row);

}  // namespace estatium
