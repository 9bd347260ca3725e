// SPDX-License-Identifier: MIT
// What a player is worth: his cash and his properties, by one of two valuations.
#pragma once

#include "core/game_state.h"

namespace estatium {

// How a property counts besides its buildings, which always count at their cost (a hotel
// as five houses). A mortgaged property adds nothing but its buildings.
enum class LotValuation {
  mortgageValue,  // what the bank would lend on it: the most a debtor could raise
  price,          // its price: the worth at the end of the game
};

// Cash, plus each property's buildings and its lot by the valuation.
Money netWorth(const GameState& g, int p, LotValuation lot);

}  // namespace estatium
