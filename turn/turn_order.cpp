// SPDX-License-Identifier: MIT
#include "turn/turn_order.h"

#include "building/square_in_play.h"

namespace estatium {

int nextInTurn(const GameState& g, int p) {
  // A player who goes broke leaves at once: the players behind him move down a slot and
  // playerCount shrinks, so slots 1..playerCount hold the players left and the first step
  // finds the next. A slot named " " (a player gone, the slot not yet closed up) is passed
  // over; six steps go once round all five slots and back to p.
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
  showPlayerInPlay(g, next);
}

}  // namespace estatium
