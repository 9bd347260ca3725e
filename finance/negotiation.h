// SPDX-License-Identifier: MIT
// The computer's side of every negotiation with a human.
#pragma once

#include "core/game.h"

namespace estatium {

// The computer me negotiates with the human tradePartner. The computer is current on entry
// and on return; the human is current while he makes his offer.
void negotiateTrade(Game& g, int me, int tradePartner);

}  // namespace estatium
