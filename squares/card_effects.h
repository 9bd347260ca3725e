// SPDX-License-Identifier: MIT
// What the Chance and Community Chest cards do once drawn. Each is given the lander p and
// the card's square sq. The moves put the token on the new square and ask for its landing;
// the nearest-railroad and nearest-utility cards also set the mark that raises the rent of
// that landing.
#pragma once

#include "core/game.h"
#include "squares/cards.h"

namespace estatium {

// Every player pays 50, the lander included, and the lander receives 50 from each.
AfterCard collectFromEveryPlayer(Game& g, int p, int sq);
// Every player receives 50 and the lander pays them all; the new cash on row 22.
AfterCard payEveryPlayer(Game& g, int p, int sq);
// $40 a house and $115 a hotel.
AfterCard streetRepairs(Game& g, int p, int sq);
// $25 a house and $100 a hotel.
AfterCard generalRepairs(Game& g, int p, int sq);
AfterCard jailFreeCard(Game& g, int p, int sq);
AfterCard cardToJail(Game& g, int p, int sq);
// The $200 is the card's amount, already paid when it was drawn.
AfterCard advanceToGo(Game& g, int p, int sq);
AfterCard advanceToBoardwalk(Game& g, int p, int sq);
AfterCard advanceToStCharles(Game& g, int p, int sq);
AfterCard rideOnReading(Game& g, int p, int sq);
AfterCard advanceToIllinois(Game& g, int p, int sq);
AfterCard goBackThree(Game& g, int p, int sq);
AfterCard nearestRailroad(Game& g, int p, int sq);
AfterCard nearestUtility(Game& g, int p, int sq);

}  // namespace estatium
