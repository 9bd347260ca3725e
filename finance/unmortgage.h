// SPDX-License-Identifier: MIT
// F6: buying a mortgage back from the bank.
#pragma once

#include "core/game.h"

namespace estatium {

void unmortgageProperty(Game& g);

}  // namespace estatium
