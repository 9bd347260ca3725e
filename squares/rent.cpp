// SPDX-License-Identifier: MIT
#include "squares/rent.h"

#include <string>

#include "display/layout.h"
#include "finance/debts.h"
#include "movement/dice.h"
#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// A player's name in its five-place field, as every message shows it.
std::string nameField(const std::string& name) {
  const std::size_t length = utf8Length(name);
  return length < 5 ? name + std::string(5 - length, ' ') : name;
}

// Railroad rent by how many railroads the owner holds unmortgaged: 25, 50, 100, 200.
Money railroadRent(const GameState& g, int sq) {
  const int code = g.square[sq].squareCode;
  int held = 0;
  for (int rr : {5, 15, 25, 35}) {
    if (g.square[rr].squareCode == code) ++held;
  }
  Money rent = 25;
  for (int i = 1; i < held; ++i) rent *= 2;
  return rent;
}

// The rent a square asks by its buildings: unimproved, one to four houses, a hotel.
Money rentByBuildings(const Square& s) {
  const int b = s.buildings;
  if (b <= 0) return s.rentBase;
  if (b == 1) return s.rentHouse1;
  if (b == 2) return s.rentHouse2;
  if (b == 3) return s.rentHouse3;
  if (b == 4) return s.rentHouse4;
  return s.rentHotel;
}

}  // namespace

void chargeRent(Game& g, int p, int sq) {
  Square& square = g.square[sq];
  const int code = square.squareCode;

  g.con.locate(17, 1);

  // The owner landing on his own square pays nothing.
  if (isComputer(g, p) && code == wholeGroupCode(p) && square.buildings >= 4) {
    g.con.printText("I'M IN THE MONEEEY......");
    return;
  }
  if (code == wholeGroupCode(p) || code == ownedCode(p)) {
    g.con.printText("YEHH....  SAFE....", false);
    return;
  }

  if (isUtility(sq)) return chargeUtility(g, p, sq);

  if (isRailroad(sq)) {
    // The rent worked out is kept in rentBase; the nearest-railroad card doubles it once.
    square.rentBase = railroadRent(g, sq);
    if (g.railRentDouble) {
      g.railRentDouble = false;
      square.rentBase *= 2;
    }
  }

  const int owner = ownerOf(code);
  const bool ownerIsComputer = isComputer(g, owner);

  if (ownerIsComputer) {
    g.con.printText("AH HA.. I OWN " + square.squareName);
  } else {
    g.con.printText(nameField(g.player[owner].playerName) + " OWNS " + square.squareName);
  }

  Money rent = rentByBuildings(square);
  // An unimproved street of a whole colour group asks double.
  if (isWholeGroup(code) && square.buildings == 0) rent *= 2;

  // The money moves at once and in full; a shortfall is settled below.
  g.con.locate(18, 1);
  g.player[p].cash -= rent;
  credit(g.player[owner].cash, rent);

  if (ownerIsComputer) {
    g.con.printUsing("YOU OWE ME $####", rent);
  } else {
    g.con.printText(isComputer(g, p) ? "I OWE " : "YOU OWE ", false);
    g.con.printText(nameField(g.player[owner].playerName), false);
    g.con.printUsing(" $####", rent);
  }

  // After a bankruptcy the line is for the player now current.
  const int now = g.player[p].cash < 0 ? raiseCash(g, p, sq) : p;
  endIfOver(g);

  g.con.locate(19, 1);
  printNewCash(g, now, 10);
}

void chargeUtility(Game& g, int p, int sq) {
  const int code = g.square[sq].squareCode;
  const int owner = ownerOf(code);
  const bool ownerIsComputer = isComputer(g, owner);
  const std::string ownerName = nameField(g.player[owner].playerName);

  clearMessageArea(g, 35);
  g.con.locate(17, 1);
  if (ownerIsComputer) {
    g.con.printText("AH HA...  I OWN " + g.square[sq].squareName);
    printAt(g, 18, 1, "ROLL THE DICE AND PAY ME");
  } else {
    g.con.printText(ownerName + " OWNS " + g.square[sq].squareName);
    printAt(g, 18, 1, "ROLL THE DICE AND PAY " + ownerName);
  }

  // Ten times the dice when one owner holds both utilities unmortgaged, or when the
  // nearest-utility card brought the player here.
  int multiplier = 4;
  if ((sq == 12 && g.square[12].squareCode == g.square[28].squareCode) ||
      (sq == 28 && g.square[28].squareCode == g.square[12].squareCode)) {
    multiplier = 10;
  }
  if (g.utilityRentTenfold) {
    g.utilityRentTenfold = false;
    multiplier = 10;
  }

  g.con.locate(19, 1);
  g.con.printUsing("## TIMES THE VALUE ON THE DICE", multiplier);

  // A human throws with F3; every other key is dropped without a sound.
  if (!isComputer(g, p)) {
    while (g.con.waitKey().keyCode() != kF3) {
    }
  }
  throwDice(g);

  const Money amount = dollars((g.die1 + g.die2) * multiplier);
  g.con.locate(20, 1);
  g.con.printText(isComputer(g, p) ? "I OWE " : "YOU OWE ", false);
  if (ownerIsComputer) {
    g.con.printUsing("ME $###", amount);
  } else {
    g.con.printText(ownerName, false);
    g.con.printUsing("$###", amount);
  }

  g.player[p].cash -= amount;
  credit(g.player[owner].cash, amount);
}

}  // namespace estatium
