// SPDX-License-Identifier: MIT
// Rent for streets, railroads and utilities.
#pragma once

#include "core/game.h"

namespace estatium {

void chargeRent(Game& g);
void chargeUtility(Game& g);

}  // namespace estatium
