// The computer's trade proposals and its side of every negotiation with a human.
#pragma once

#include "core/game.h"

namespace estatium {

// After the computer's landing: a pause, then perhaps a trade proposal to a human.
void proposeTrade(Game& g);
// currentPlayer is the computer and tradePartner the human, on entry and on return.
void negotiateTrade(Game& g);

}  // namespace estatium
