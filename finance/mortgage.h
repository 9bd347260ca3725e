// SPDX-License-Identifier: MIT
// F4: mortgaging and selling buildings of one's own accord.
#pragma once

#include "core/game.h"

namespace estatium {

void mortgageProperty(Game& g);

}  // namespace estatium
