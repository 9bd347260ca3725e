// SPDX-License-Identifier: MIT
#include "movement/move.h"

#include "display/layout.h"
#include "display/square_card.h"

namespace estatium {

namespace {

constexpr int kGo = 40;

// Stepping onto GO pays $200; a human sees the GO card and a message and presses a key.
void passGo(Game& g, int p) {
  if (!isComputer(g, p)) {
    showSquare(g, kGo);
    g.con.setColor(g.tables->colorMap[Palette::plainText], 0);  // the card's light grey on black
    printAt(g, 17, 1, "PASSING GO..    COLLECT $200");
    printAt(g, 18, 1, "PRESS ANY KEY TO CONTINUE...");
    (void)g.con.waitKey();
    blankRow(g, 17, 30);
    blankRow(g, 18, 30);
  }
  credit(g.player[p].cash, 200);
}

}  // namespace

int moveToken(Game& g, int p) {
  const int total = g.die1 + g.die2;
  g.moveDie1 = g.die1;
  g.moveDie2 = g.die2;

  // The token is on its starting square before the walk and on its last square after it.
  int sq = g.player[p].position;
  g.occupant[p][sq] = 0;
  for (int step = 1; step <= total; ++step) {
    sq += 1;
    if (sq > 40) sq = 1;
    if (step == total) g.occupant[p][sq] = p;
    g.player[p].position = sq;
    if (sq == kGo) passGo(g, p);
  }

  showSquare(g, sq);
  return sq;
}

}  // namespace estatium
