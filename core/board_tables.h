// SPDX-License-Identifier: MIT
// The fixed tables of the board: squares, colours, cards and pictures.
#pragma once

#include "core/game_state.h"

namespace estatium {

// Fills squares, colours, cards and pictures from the fixed tables; monochrome colours
// unless colorAnswer is "Y".
void loadBoardTables(GameState& g);

}  // namespace estatium
