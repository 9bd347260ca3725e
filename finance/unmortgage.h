// SPDX-License-Identifier: MIT
// F6: buying a mortgage back from the bank.
#pragma once

#include "core/game.h"

namespace estatium {

// F6 pressed by player p.
void unmortgageProperty(Game& g, int p);

}  // namespace estatium
