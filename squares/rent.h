// SPDX-License-Identifier: MIT
// Rent for streets, railroads and utilities.
#pragma once

#include "core/game.h"

namespace estatium {

// The rent player p pays on landing on square sq, a property that earns rent (his own asks
// none). p is the current player, who settles a debt it leaves (raiseCash).
void chargeRent(Game& g, int p, int sq);
// The same for a utility: p throws the dice and pays a multiple of them.
void chargeUtility(Game& g, int p, int sq);

}  // namespace estatium
