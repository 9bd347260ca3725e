// SPDX-License-Identifier: MIT
// Settling a debt by selling buildings and mortgaging, and bankruptcy.
#pragma once

#include "core/game.h"

namespace estatium {

// The debtor (the current player) raises cash; debtSquare is the square on which the debt
// arose, whose card each close shows again. A debtor who goes bankrupt owes the owner of
// the square in play as he goes broke: for a player who comes next after a bankruptcy
// still in debt, the square his token stands on. Comes back with the debtor's cash at 0
// or above; after a bankruptcy, with the player now in the debtor's slot (the next in
// turn, or player 1) made current; or at once with gameOverFlag set when the debtor is
// worth less than $1 and only two players are left, for the caller to end the game
// (endIfOver). Ends the game itself (endGameOver) when a debt cannot be covered between
// two. Returns the player current at the end. Started in MortgageMode::commandFirstStep it
// is the F4 command (mortgageProperty).
int raiseCash(Game& g, int debtor, int debtSquare);

// --- The steps of raiseCash, shared with raise_steps.cpp and bankruptcy.cpp ---------------
//
// raiseCash is a small loop over the places it can come back to: the debt loop (selling
// and mortgaging until the cash is above 0), while F4 runs the question "DO YOU WISH TO
// MORTGAGE MORE...", and the close of a completed mortgage or of the whole debt. Each step
// ends by naming where the flow goes on, so that "go back to the debt loop" is a turn of
// that loop and never a call into it again.

enum class RaiseNext {
  debtLoop,      // cash above 0 ends it; otherwise the player sells or mortgages once more
  mortgageMore,  // F4: the player's action, or the question whether to mortgage more
  finish,        // the close: the card of the square on which the debt arose and the
                 // holdings panel are shown again; under F4, back to the question instead
  bankrupt,      // the debtor cannot pay and leaves the game; then the close
  done,          // back to the caller of raiseCash
};

// Where a sale, a cancelled sale or a refused mortgage goes on: the debt loop, or under
// F4 the question whether to mortgage more.
inline RaiseNext backToQuestion(const Game& g) {
  return g.mortgageMode != MortgageMode::settlingDebt ? RaiseNext::mortgageMore : RaiseNext::debtLoop;
}

// The player's buildings, a hotel counting as one.
int buildingCount(const GameState& g, int p);

// Mortgages square sq for its owner p: the bank lends its mortgage value.
void mortgageLot(GameState& g, int p, int sq);

}  // namespace estatium
