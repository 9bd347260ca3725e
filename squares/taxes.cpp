// SPDX-License-Identifier: MIT
#include "squares/taxes.h"

#include <algorithm>

#include "display/layout.h"
#include "display/square_card.h"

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
Money tenPerCent(const Game& g) { return std::max(0.0f, incomeTaxWorth(g, g.currentPlayer) * 0.1f); }

void payIntoPot(Game& g, Money amount) {
  credit(g.freeParkingPot, amount);
  g.player[g.currentPlayer].cash -= amount;
}

}  // namespace

void payIncomeTax(Game& g) {
  clearMessageArea(g);

  if (!currentIsComputer(g)) {
    // One key decides: "y" or "Y" pays the $200, anything else the ten per cent.
    printAt(g, 17, 1, "DO YOU WANT TO PAY $200..", false);
    const char answer = g.con.waitKey().first();
    g.con.locate(18, 1);
    if (answer == 'y' || answer == 'Y') {
      payIntoPot(g, 200);
      return showNewCash(g);
    }
    const Money tax = tenPerCent(g);
    g.con.printUsing("YOU OWE $###### IN INCOME TAX", tax);
    payIntoPot(g, tax);
    return showNewCash(g);
  }

  // The computer pays the smaller of the two, the ten per cent when they are equal.
  const Money tax = tenPerCent(g);
  g.con.locate(17, 1);
  if (tax > 200) {
    g.con.printText("I'LL PAY THE $200");
    payIntoPot(g, 200);
    return showNewCash(g);
  }
  g.con.printUsing("I'LL PAY THE TAX OF $####", tax);
  payIntoPot(g, tax);
  return showNewCash(g);
}

void freeParking(Game& g) {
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
  credit(g.player[g.currentPlayer].cash, g.freeParkingPot);
  g.freeParkingPot = 500;
}

void payLuxuryTax(Game& g) {
  printAt(g, 17, 1, "AUGH....  TAXES...");
  payIntoPot(g, 75);
}

void goToJail(Game& g) {
  const int p = g.currentPlayer;
  if (currentIsComputer(g)) {
    printAt(g, 17, 1, "I'M NOT WORRIED.....");
    printAt(g, 18, 1, "ITS JUST TEMPORARY..");
  } else {
    printAt(g, 17, 1, "GO DIRECTLY TO JAIL...");
  }
  g.con.tone(38, 25);

  // Straight to square 10: no GO on the way and nothing collected.
  g.player[p].position = 10;
  g.occupant[p][g.currentSquare] = 0;
  g.occupant[p][10] = p;
  g.currentSquare = 10;
  showSquare(g, g.currentSquare);
  g.player[p].inJail = true;
  g.player[p].jailThrows = 0;
}

void showNewCash(Game& g) {
  // The computer's line follows its own message; a human's stands on row 22.
  if (!currentIsComputer(g)) g.con.locate(22, 1);
  printNewCash(g);
  g.con.pause(g.delayFactor * 1200);
}

}  // namespace estatium
