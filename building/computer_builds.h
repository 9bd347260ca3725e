// SPDX-License-Identifier: MIT
// The computer's mortgage buy-back and building at the end of its turn.
#pragma once

#include "core/game.h"

namespace estatium {

void computerBuilds(Game& g);

}  // namespace estatium
