// SPDX-License-Identifier: MIT
// A deed changing hands: one home for every trade, bankruptcy and move down a slot.
#pragma once

#include "core/game_state.h"

namespace estatium {

// The code of a property whose deed passes to a new owner: a mortgage travels with the
// deed, anything else becomes the plain owned code (the whole-group marks are worked out
// again afterwards, by updateGroupCodes).
inline SquareCode codeForNewOwner(SquareCode code, int owner) {
  return code.isMortgaged() ? SquareCode::mortgaged(owner) : SquareCode::owned(owner);
}

// Takes square sq out of player from's deed list (the later entries move up) and appends
// it to player to's, with its code for the new owner. To 0, the bank, the property is
// free again, its mortgage cleared. The caller updates the group codes of both.
void passDeed(GameState& g, int from, int to, int sq);

}  // namespace estatium
