// SPDX-License-Identifier: MIT
#include "finance/deeds.h"

#include <stdexcept>
#include <string>

namespace estatium {

void passDeed(GameState& g, int from, int to, int sq) {
  Player& giver = g.player[from];
  int k = 1;
  while (k <= giver.deedCount && giver.deeds[k] != sq) ++k;
  // Only a deed the giver holds can pass: anything else is a fault in the program.
  if (k > giver.deedCount) {
    throw std::logic_error("square " + std::to_string(sq) + " is not a deed of player " + std::to_string(from));
  }
  for (; k < giver.deedCount; ++k) giver.deeds[k] = giver.deeds[k + 1];
  giver.deeds[giver.deedCount] = 0;
  giver.deedCount -= 1;

  Square& s = g.square[sq];
  if (to == 0) {
    s.squareCode = SquareCode();
    return;
  }
  Player& taker = g.player[to];
  taker.deedCount += 1;
  taker.deeds[taker.deedCount] = sq;
  s.squareCode = codeForNewOwner(s.squareCode, to);
}

}  // namespace estatium
