// SPDX-License-Identifier: MIT
// F5: properties and cash from the current player to another.
#pragma once

#include "core/game.h"

namespace estatium {

void tradeProperties(Game& g);

}  // namespace estatium
