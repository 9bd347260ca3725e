// SPDX-License-Identifier: MIT
// Income Tax, Free Parking, Luxury Tax and Go To Jail, and the cash line that closes them.
#pragma once

#include "core/game.h"

namespace estatium {

// The landings of player p.
void payIncomeTax(Game& g, int p);
void freeParking(Game& g, int p);
void payLuxuryTax(Game& g, int p);
void goToJail(Game& g, int p);
// Shows player p's new cash and pauses.
void showNewCash(Game& g, int p);

}  // namespace estatium
