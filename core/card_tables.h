// SPDX-License-Identifier: MIT
// The Community Chest and Chance decks, 16 cards each.
#pragma once

#include "core/tables.h"

namespace estatium {

// Fills chestText1..3, chestAmount, chanceText1..3 and chanceAmount.
void loadCardTables(Tables& t);

}  // namespace estatium
