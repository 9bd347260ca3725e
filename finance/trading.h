// SPDX-License-Identifier: MIT
// F5: properties and cash from the current player to another.
#pragma once

#include "core/game.h"

namespace estatium {

// F5 pressed by player p.
void tradeProperties(Game& g, int p);

}  // namespace estatium
