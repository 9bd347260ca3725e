// SPDX-License-Identifier: MIT
// The computer's side of every negotiation with a human.
#pragma once

#include "core/game.h"

namespace estatium {

// The computer me negotiates with the human tradePartner. The panel shown is the
// computer's, the human's while he makes his offer, and the computer's again at the end;
// whose turn it is does not change.
void negotiateTrade(Game& g, int me, int tradePartner);

}  // namespace estatium
