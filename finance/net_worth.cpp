// SPDX-License-Identifier: MIT
#include "finance/net_worth.h"

namespace estatium {

Money netWorth(const GameState& g, int p, LotValuation lot) {
  const Player& pl = g.player[p];
  Money worth = pl.cash;
  for (int k = 1; k <= pl.deedCount; ++k) {
    const Square& s = g.square[pl.deeds[k]];
    // The buildings and the lot are added one after the other: the sum keeps the same
    // rounding whatever the fractions in the cash.
    worth += times(s.buildings, s.houseCost);
    if (s.squareCode.isMortgaged()) continue;
    worth += lot == LotValuation::price ? s.squarePrice : s.mortgageValue;
  }
  return worth;
}

}  // namespace estatium
