// SPDX-License-Identifier: MIT
#include "squares/buying.h"

#include "building/square_in_play.h"
#include "console/answers.h"
#include "core/group_codes.h"
#include "display/layout.h"

namespace estatium {

namespace {

// Asks until the key is a yes or a no; every other key beeps and asks again.
bool humanBuys(Game& g) {
  const char answer = askYesOrNo(g.con, [&] {
    printAt(g, 17, 1, "THIS PROPERTY IS FOR SALE");
    printAt(g, 18, 1, "DO YOU WANT TO BUY.....", false);
    return keyAnswer(g.con);
  });
  return answer == 'Y';
}

void purchase(Game& g, int p, int sq) {
  Player& pl = g.player[p];
  pl.cash -= g.square[sq].squarePrice;
  pl.deedCount += 1;
  pl.deeds[pl.deedCount] = sq;
  g.square[sq].squareCode = SquareCode::owned(p);
  updateGroupCodes(g, p);
  showPlayerInPlay(g, p);
}

}  // namespace

// The computer buys nine times in ten while it has more than $100, always while nobody
// has built yet, and otherwise once in ten.
bool computerBuysProperty(Game& g, int p) {
  const Money cash = g.player[p].cash;
  const float r1 = g.con.random();
  bool buys = r1 < 0.9f && cash > 100;
  if (g.housesLeft == 32 && g.hotelsLeft == 12) buys = true;
  if (!buys) buys = g.con.random() < 0.1f;
  return buys;
}

void offerProperty(Game& g, int p, int sq) {
  // Only a player who can pay the price in full is asked.
  if (g.player[p].cash < g.square[sq].squarePrice) return;

  if (isComputer(g, p)) {
    const bool buys = computerBuysProperty(g, p);
    g.con.locate(17, 1);
    if (!buys) {
      g.con.printText("OK");
      return;
    }
    g.con.printText("I'LL BUY IT...........");
  } else {
    const bool buys = humanBuys(g);
    g.con.locate(19, 1);
    if (!buys) {
      g.con.printText("OK");
      return;
    }
  }

  purchase(g, p, sq);
}

}  // namespace estatium
