// The throw of the dice: the F3 turn, the animated throw and the count of doubles.
#pragma once

#include "core/game.h"

namespace estatium {

// The whole turn from the throw to the end of the landing (F3).
void rollDice(Game& g);
// Five animated throws; leaves die1 and die2 and the colour at colorMap(56) on black.
void throwDice(Game& g);
// Draws one die face (1..6) on three rows from row, column 30.
void drawDieFace(Game& g, float value, int row);

}  // namespace estatium
