// SPDX-License-Identifier: MIT
#include "movement/jail.h"

#include "console/answers.h"
#include "display/layout.h"

namespace estatium {

namespace {

// A two-line yes/no question answered with one key; anything but a yes or a no, a
// function key included, beeps and asks again.
char askYesNo(Game& g, const char* line1, const char* line2) {
  return askYesOrNo(g.con, [&] {
    printAt(g, 17, 1, line1);
    printAt(g, 18, 1, line2, false);
    return keyAnswer(g.con);
  });
}

// The answer of either offer: the computer decides by rule, a human by a key.
char jailAnswer(Game& g, int p, const char* line1, const char* line2) {
  const char answer = isComputer(g, p) ? computerLeavesJail(g, p)[0] : askYesNo(g, line1, line2);
  clearMessageArea(g, 32);
  return answer;
}

void payFine(Game& g, int p) {
  g.player[p].cash -= 50;
  credit(g.freeParkingPot, 50);
}

}  // namespace

std::string computerLeavesJail(Game& g, int p) {
  // The computer buys its way out only while it is still building up: few deeds for the
  // number of players and plenty of houses left in the bank.
  const float r = g.con.random();
  const Player& pc = g.player[p];
  // Fewer deeds than its share of the 28 (28 / playerCount, a share not rounded down).
  const bool leave = r < 0.9f && g.housesLeft > 16 && pc.deedCount * g.playerCount < 28;
  return leave ? "Y" : "N";
}

void offerJailCard(Game& g, int p) {
  Player& pl = g.player[p];
  if (pl.jailFreeCards == 0) return offerJailFine(g, p);

  if (jailAnswer(g, p, "DO YOU WISH TO USE YOUR", "GET OUT OF JAIL FREE CARD..") == 'N') {
    return offerJailFine(g, p);
  }
  pl.jailFreeCards -= 1;
  pl.inJail = false;
}

void offerJailFine(Game& g, int p) {
  if (jailAnswer(g, p, "DO YOU WISH TO PAY THE $50 FINE", "TO GET OUT OF JAIL...") == 'N') return;
  // Paid whatever the cash: a debt is settled after the landing.
  g.player[p].inJail = false;
  payFine(g, p);
}

void sendToJail(GameState& g, int p) {
  Player& pl = g.player[p];
  g.occupant[p][pl.position] = 0;
  g.occupant[p][kJailSquare] = p;
  pl.position = kJailSquare;
  pl.inJail = true;
  pl.jailThrows = 0;
}

JailThrow jailThrow(Game& g, int p) {
  Player& pl = g.player[p];

  // Doubles free the player, and the throw moves the token as usual.
  if (g.die1 == g.die2) {
    g.leftJailOnDoubles = true;
    pl.inJail = false;
    return JailThrow::free;
  }

  // The third miss forces the fine, and the same throw moves the token.
  pl.jailThrows += 1;
  if (pl.jailThrows >= 3) {
    const bool human = !isComputer(g, p);
    if (human) printAt(g, 17, 1, "YOU MUST PAY THE $50 FINE..");
    payFine(g, p);
    if (human) {
      printAt(g, 19, 1, "PRESS ANY KEY TO CONTINUE");
      g.con.waitKey();
    }
    pl.inJail = false;
    pl.jailThrows = 0;
    clearMessageArea(g, 35);
    return JailThrow::free;
  }

  // A first or second miss: the token stays, and the turn passes after the landing.
  g.con.locate(17, 1);
  g.con.printUsing("IN JAIL.. THROW #", pl.jailThrows);
  g.con.pause(g.delayFactor * 1200);
  g.moveDie1 = g.die1;
  g.moveDie2 = g.die2;
  return JailThrow::stays;
}

}  // namespace estatium
