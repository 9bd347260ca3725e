// SPDX-License-Identifier: MIT
#include "building/square_in_play.h"

#include "display/holdings.h"
#include "display/square_card.h"

namespace estatium {

bool bringSquareIntoPlay(GameState& g, int p) {
  const int position = g.player[p].position;
  // They differ after buyHouses has put a chosen street in play, for example; the true result then
  // makes showPlayerInPlay draw the card.
  if (position == g.currentSquare) return false;
  g.currentSquare = position;
  return true;
}

void showPlayerInPlay(Game& g, int p) {
  showHoldings(g, p);
  if (bringSquareIntoPlay(g, p)) showSquare(g, g.currentSquare);
}

}  // namespace estatium
