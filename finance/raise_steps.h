// SPDX-License-Identifier: MIT
// The player's action inside raiseCash (raise_steps.cpp): a human's questions, the
// computer's own order. Nobody else calls them: the game enters through raiseCash and
// mortgageProperty only.
#pragma once

#include "core/game.h"
#include "finance/debts.h"

namespace estatium {

// One pass through the questions of the human debtor p: sell buildings, or mortgage one
// property.
RaiseNext humanRaise(Game& g, int p);
// The computer p's own order: loose lots, then buildings, then the lots of its groups.
RaiseNext computerRaise(Game& g, int p);

}  // namespace estatium
