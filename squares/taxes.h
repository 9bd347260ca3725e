// SPDX-License-Identifier: MIT
// Income Tax, Free Parking, Luxury Tax and Go To Jail, and the cash line that closes them.
#pragma once

#include "core/game.h"

namespace estatium {

void payIncomeTax(Game& g);
void freeParking(Game& g);
void payLuxuryTax(Game& g);
void goToJail(Game& g);
// Shows the player's new cash and pauses.
void showNewCash(Game& g);

}  // namespace estatium
