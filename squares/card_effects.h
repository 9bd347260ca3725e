// What the Chance and Community Chest cards do once drawn. Each works on currentPlayer (the
// lander) and currentSquare (the card's square); the moves end in landingDispatch for the
// new square, the others in afterLanding or showNewCash.
#pragma once

#include "core/game.h"

namespace estatium {

// Every player pays 50, the lander included, and the lander receives 50 from each.
void collectFromEveryPlayer(Game& g);
// Every player receives 50 and the lander pays them all; the new cash on row 22.
void payEveryPlayer(Game& g);
// $40 a house and $115 a hotel.
void streetRepairs(Game& g);
// $25 a house and $100 a hotel.
void generalRepairs(Game& g);
void jailFreeCard(Game& g);
void cardToJail(Game& g);
// The $200 is the card's amount, already paid when it was drawn.
void advanceToGo(Game& g);
void advanceToBoardwalk(Game& g);
void advanceToStCharles(Game& g);
void rideOnReading(Game& g);
void advanceToIllinois(Game& g);
void goBackThree(Game& g);
void nearestRailroad(Game& g);
void nearestUtility(Game& g);

}  // namespace estatium
