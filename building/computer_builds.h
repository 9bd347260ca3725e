// SPDX-License-Identifier: MIT
// The computer's mortgage buy-back and building at the end of its turn.
#pragma once

#include "core/game.h"

namespace estatium {

// The computer p at the end of its landing.
void computerBuilds(Game& g, int p);

}  // namespace estatium
