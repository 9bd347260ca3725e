// SPDX-License-Identifier: MIT
#include "core/group_codes.h"

namespace estatium {

void updateGroupCodes(Game& g, int p) {
  Player& pl = g.player[p];

  // Bubble passes until one makes no swap: the deed list ends in board order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 1; i < pl.deedCount; ++i) {
      if (pl.deeds[i] > pl.deeds[i + 1]) {
        std::swap(pl.deeds[i], pl.deeds[i + 1]);
        swapped = true;
      }
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    if (g.soundOn) g.con.tone(sq <= 20 ? sq * 50 : (41 - sq) * 50, 2);

    const SquareCode code = g.square[sq].squareCode;
    if (!code.ownedBy(p) || g.square[sq].groupNext == 0) continue;

    // Walk the ring of the colour group once.
    bool wholly = true;
    bool anyMarked = false;
    bool anyMortgaged = false;
    int s = sq;
    for (int guard = 0; guard < 40; ++guard) {
      const SquareCode c = g.square[s].squareCode;
      if (!c.ownedBy(p)) wholly = false;
      if (c == SquareCode::wholeGroup(p)) anyMarked = true;
      if (c == SquareCode::mortgaged(p)) anyMortgaged = true;
      s = g.square[s].groupNext;
      if (s == sq || s == 0) break;
    }

    if (code == SquareCode::mortgaged(p)) continue;  // a mortgaged street keeps its code
    if (!wholly) {
      g.square[sq].squareCode = SquareCode::owned(p);
    } else if (!anyMortgaged) {
      g.square[sq].squareCode = SquareCode::wholeGroup(p);
    } else {
      g.square[sq].squareCode = anyMarked ? SquareCode::wholeGroup(p) : SquareCode::owned(p);
    }
  }
}

}  // namespace estatium
