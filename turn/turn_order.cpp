// SPDX-License-Identifier: MIT
#include "turn/turn_order.h"

#include "display/holdings.h"

namespace estatium {

int nextInTurn(const GameState& g, int p) {
  // Slots 1..playerCount always hold someone, so one round is enough.
  int next = p;
  for (int tries = 0; tries <= 5; ++tries) {
    next += 1;
    if (next > g.playerCount) next = 1;
    if (g.player[next].playerName != " ") break;
  }
  return next;
}

void nextPlayer(Game& g) {
  const int next = nextInTurn(g, g.currentPlayer);
  g.currentPlayer = next;
  showPlayerAndSquare(g, next);
}

}  // namespace estatium
