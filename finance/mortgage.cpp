// SPDX-License-Identifier: MIT
// F4: a player raises cash of his own accord, selling buildings and mortgaging one
// property at a time for as long as he wishes to mortgage more. The steps are those of
// raiseCash in its mortgage mode.
#include "finance/mortgage.h"

#include "finance/debts.h"

namespace estatium {

void mortgageProperty(Game& g, int p, int sq) {
  g.mortgageMode = MortgageMode::commandFirstStep;
  raiseCash(g, p, sq);
}

}  // namespace estatium
