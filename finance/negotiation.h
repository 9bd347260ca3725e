// SPDX-License-Identifier: MIT
// The computer's side of every negotiation with a human.
#pragma once

#include "core/game.h"

namespace estatium {

// currentPlayer is the computer and tradePartner the human, on entry and on return.
void negotiateTrade(Game& g);

}  // namespace estatium
