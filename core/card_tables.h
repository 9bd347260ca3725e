// SPDX-License-Identifier: MIT
// The Community Chest and Chance decks, 16 cards each.
#pragma once

#include "core/game_state.h"

namespace estatium {

// Fills chestText1..3, chestAmount, chanceText1..3 and chanceAmount.
void loadCardTables(GameState& g);

}  // namespace estatium
