// SPDX-License-Identifier: MIT
// Keeping each player's deed list in board order and the whole-group marks right.
#pragma once

#include "core/game.h"

namespace estatium {

// Sorts player p's deeds and marks (owner + 10) the streets of every colour group he
// holds whole and unmortgaged; plays a tone sweep while sound is on.
void updateGroupCodes(Game& g, int p);

}  // namespace estatium
