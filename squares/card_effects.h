// SPDX-License-Identifier: MIT
// What the Chance and Community Chest cards do once drawn. Each works on currentPlayer (the
// lander) and currentSquare (the card's square). The moves put the token on the new square
// and ask for its landing; the nearest-railroad and nearest-utility cards also set the
// mark that raises the rent of that landing.
#pragma once

#include "core/game.h"
#include "squares/cards.h"

namespace estatium {

// Every player pays 50, the lander included, and the lander receives 50 from each.
AfterCard collectFromEveryPlayer(Game& g);
// Every player receives 50 and the lander pays them all; the new cash on row 22.
AfterCard payEveryPlayer(Game& g);
// $40 a house and $115 a hotel.
AfterCard streetRepairs(Game& g);
// $25 a house and $100 a hotel.
AfterCard generalRepairs(Game& g);
AfterCard jailFreeCard(Game& g);
AfterCard cardToJail(Game& g);
// The $200 is the card's amount, already paid when it was drawn.
AfterCard advanceToGo(Game& g);
AfterCard advanceToBoardwalk(Game& g);
AfterCard advanceToStCharles(Game& g);
AfterCard rideOnReading(Game& g);
AfterCard advanceToIllinois(Game& g);
AfterCard goBackThree(Game& g);
AfterCard nearestRailroad(Game& g);
AfterCard nearestUtility(Game& g);

}  // namespace estatium
