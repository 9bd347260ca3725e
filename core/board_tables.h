// SPDX-License-Identifier: MIT
// The fixed tables of the board: the squares and their colours.
#pragma once

#include "core/game_state.h"
#include "core/tables.h"

namespace estatium {

// Fills the squares from the fixed tables; monochrome colours unless colorAnswer is color.
void loadBoardTables(GameState& g);
// Fills the colour map, for a colour display or a monochrome one.
void loadColorMap(Tables& t, bool colour);

}  // namespace estatium
