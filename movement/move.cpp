// SPDX-License-Identifier: MIT
#include "movement/move.h"

#include "display/layout.h"
#include "display/square_card.h"

namespace estatium {

namespace {

constexpr int kGo = 40;

// Stepping onto GO pays $200; a human sees the GO card and a message and presses a key.
void passGo(Game& g) {
  const int p = g.currentPlayer;
  if (!currentIsComputer(g)) {
    showSquare(g, g.currentSquare);
    g.con.setColor(g.colorMap[48], 0);  // the card's light grey on black
    printAt(g, 17, 1, "PASSING GO..    COLLECT $200");
    printAt(g, 18, 1, "PRESS ANY KEY TO CONTINUE...");
    (void)g.con.waitKey();
    blankRow(g, 17, 30);
    blankRow(g, 18, 30);
  }
  credit(g.player[p].cash, 200);
}

}  // namespace

void moveToken(Game& g) {
  const int p = g.currentPlayer;
  const int total = g.die1 + g.die2;
  g.moveDie1 = g.die1;
  g.moveDie2 = g.die2;

  // The token is on its starting square before the walk and on its last square after it.
  g.occupant[p][g.currentSquare] = 0;
  for (int step = 1; step <= total; ++step) {
    g.currentSquare += 1;
    if (g.currentSquare > 40) g.currentSquare = 1;
    if (step == total) g.occupant[p][g.currentSquare] = p;
    g.player[p].position = g.currentSquare;
    if (g.currentSquare == kGo) passGo(g);
  }

  showSquare(g, g.currentSquare);
}

}  // namespace estatium
