// SPDX-License-Identifier: MIT
// A player who cannot cover his debt leaves the game (a step of raiseCash).
#pragma once

#include "core/game.h"

namespace estatium {

// Player p leaves the game; his properties go to the creditor, the owner of square sq (the
// square in play as he goes broke) when it earns him rent, or to the bank. Returns the
// player who is current after him: the one now in his slot, or player 1 when it was the
// last. The caller makes him so.
int declareBankrupt(Game& g, int p, int sq);

}  // namespace estatium
