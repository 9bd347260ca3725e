// SPDX-License-Identifier: MIT
// The computer's trade proposals.
#pragma once

#include "core/game.h"

namespace estatium {

// After the computer me's landing: a pause, then perhaps a trade proposal to a human.
void proposeTrade(Game& g, int me);
}  // namespace estatium
