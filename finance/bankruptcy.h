// SPDX-License-Identifier: MIT
// A player who cannot cover his debt leaves the game (a step of raiseCash).
#pragma once

#include "core/game.h"
#include "finance/debts.h"

namespace estatium {

// The current player leaves the game; his properties go to the creditor or the bank.
RaiseNext declareBankrupt(Game& g);

}  // namespace estatium
