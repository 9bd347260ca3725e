// SPDX-License-Identifier: MIT
// F2: a human buys houses and hotels for his complete colour groups.
#pragma once

#include "core/game.h"

namespace estatium {

// F2 pressed by player p.
void buyHouses(Game& g, int p);

}  // namespace estatium
