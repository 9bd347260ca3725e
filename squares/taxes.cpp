// SPDX-License-Identifier: MIT
#include "squares/taxes.h"

#include <algorithm>

#include "display/layout.h"
#include "display/square_card.h"
#include "movement/jail.h"

namespace estatium {

namespace {

// Everything a player owns for the Income Tax: cash, every deed at its full price whatever
// its mortgage, and the buildings at their cost (a hotel as five houses).
Money incomeTaxWorth(const GameState& g, int p) {
  const Player& pl = g.player[p];
  Money worth = pl.cash;
  for (int k = 1; k <= pl.deedCount; ++k) {
    const int sq = pl.deeds[k];
    worth += g.square[sq].squarePrice + times(g.square[sq].buildings, g.square[sq].houseCost);
  }
  return worth;
}

// Ten per cent of everything the player owns. A player whose debt is not settled yet can
// be worth less than nothing; the tax is then nothing, never a payment out of the pot.
Money tenPerCent(const Game& g, int p) { return std::max(0.0f, incomeTaxWorth(g, p) * 0.1f); }

void payIntoPot(Game& g, int p, Money amount) {
  credit(g.freeParkingPot, amount);
  g.player[p].cash -= amount;
}

}  // namespace

void payIncomeTax(Game& g, int p) {
  clearMessageArea(g);

  if (!isComputer(g, p)) {
    // One key decides: "y" or "Y" pays the $200, anything else the ten per cent.
    printAt(g, 17, 1, "DO YOU WANT TO PAY $200..", false);
    const char answer = g.con.waitKey().first();
    g.con.locate(18, 1);
    if (answer == 'y' || answer == 'Y') {
      payIntoPot(g, p, 200);
      return showNewCash(g, p);
    }
    const Money tax = tenPerCent(g, p);
    g.con.printUsing("YOU OWE $###### IN INCOME TAX", tax);
    payIntoPot(g, p, tax);
    return showNewCash(g, p);
  }

  // The computer pays the smaller of the two, the ten per cent when they are equal.
  const Money tax = tenPerCent(g, p);
  g.con.locate(17, 1);
  if (tax > 200) {
    g.con.printText("I'LL PAY THE $200");
    payIntoPot(g, p, 200);
    return showNewCash(g, p);
  }
  g.con.printUsing("I'LL PAY THE TAX OF $####", tax);
  payIntoPot(g, p, tax);
  return showNewCash(g, p);
}

void freeParking(Game& g, int p) {
  // From the first landing here on, tones play from the background queue.
  g.con.backgroundSound();
  printAt(g, 17, 1, "RICH..... RICH..... RICH.....");
  for (int round = 0; round < 3; ++round) {
    for (int hz = 400; hz <= 500; ++hz) g.con.tone(hz, 0.25);
  }
  printAt(g, 17, 1, "RICH..... RICH..... RICH.....");
  g.con.locate(18, 1);
  g.con.printUsing("      $########", g.freeParkingPot);

  // The pot is paid out whole and starts again at $500.
  credit(g.player[p].cash, g.freeParkingPot);
  g.freeParkingPot = 500;
}

void payLuxuryTax(Game& g, int p) {
  printAt(g, 17, 1, "AUGH....  TAXES...");
  payIntoPot(g, p, 75);
}

void goToJail(Game& g, int p) {
  if (isComputer(g, p)) {
    printAt(g, 17, 1, "I'M NOT WORRIED.....");
    printAt(g, 18, 1, "ITS JUST TEMPORARY..");
  } else {
    printAt(g, 17, 1, "GO DIRECTLY TO JAIL...");
  }
  g.con.tone(38, 25);

  // Straight to jail: no GO on the way and nothing collected.
  sendToJail(g, p);
  showSquare(g, kJailSquare);
}

void showNewCash(Game& g, int p) {
  // The computer's line follows its own message; a human's stands on row 22.
  if (!isComputer(g, p)) g.con.locate(22, 1);
  printNewCash(g, p);
  g.con.pause(g.delayFactor * 1200);
}

}  // namespace estatium
