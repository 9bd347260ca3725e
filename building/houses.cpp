// SPDX-License-Identifier: MIT
// F2: a human puts houses and hotels on the streets of the colour groups he holds whole.
// He names a property by its line in his holdings panel, then the number of buildings;
// the command books one purchase after another until he names no property.
#include "building/houses.h"

#include <optional>
#include <string>

#include "console/answers.h"
#include "display/holdings.h"
#include "display/layout.h"
#include "display/square_card.h"

namespace estatium {

namespace {

// The property question clears 34 columns, the number question 35.
constexpr int kPropertyClearWidth = 34;
constexpr int kNumberClearWidth = 35;

// A refusal of the number: the message stays for a while, then the number is asked again
// from the top of the message area.
void askAgain(Game& g) {
  g.con.pause(g.delayFactor * 1200);
  clearMessageArea(g, kNumberClearWidth);
  g.con.locate(17, 1);
}

// A refusal of the property: the message stays for a while and the command starts over.
void refuseProperty(Game& g, const char* message) {
  g.con.printText(message);
  g.con.pause(g.delayFactor * 1000);
}

// Books n buildings for player p on street once every check has passed. A hotel is the
// fifth building; the houses that stood on the street go back to the bank.
// Returns false after a refusal, whose message is on row 19.
bool buyBuildings(Game& g, int p, int street, int n) {
  Player& pl = g.player[p];
  Square& sq = g.square[street];

  g.con.locate(19, 1);
  const Money cost = times(n, sq.houseCost);
  if (pl.cash < cost) {
    g.con.printText("YOU DON'T HAVE ENOUGH MONEY");
    return false;
  }

  if (n <= 4 && sq.buildings + n != 5) {
    if (n > g.housesLeft) {
      g.con.printUsing("THERE ARE ONLY ## HOUSES LEFT..", g.housesLeft);
      return false;
    }
    if (sq.buildings + n > 5) {
      g.con.printText("YOU CAN'T PUT THAT MANY HOUSE ON..");
      return false;
    }
    sq.buildings += n;
    g.housesLeft -= n;
    pl.cash -= cost;
    return true;
  }

  if (g.hotelsLeft < 1) {
    g.con.printText("THERE ARE NO HOTELS LEFT..");
    return false;
  }
  g.hotelsLeft -= 1;
  g.housesLeft += sq.buildings;
  sq.buildings = 5;
  pl.cash -= cost;
  return true;
}

// The number question for the chosen street, asked until a purchase is booked or the
// answer sends the command back to the property question.
void chooseNumber(Game& g, int p, int street) {
  for (;;) {
    // Only 1 to 5 whole buildings can be bought; anything else (a fraction too) starts over.
    const std::optional<int> n = wholeCount(typedNumber(g.con.inputLine("BUYING HOUSES... HOW MANY...", false)), 1, 5);
    if (!n) return;

    if (buyBuildings(g, p, street, *n)) {
      // The card shows the new buildings and stays on screen: only the panel is redrawn.
      redrawSquare(g, street);
      showHoldings(g, p);
      return;
    }
    askAgain(g);
  }
}

}  // namespace

void buyHouses(Game& g, int p) {
  for (;;) {
    clearMessageArea(g, kPropertyClearWidth);
    g.con.locate(17, 1);
    const float answer = typedNumber(g.con.inputLine("BUY HOUSES, FOR WHICH PROPERTY..", false));

    const Player& pl = g.player[p];
    if (beyondList(answer, pl.deedCount)) {
      g.con.beep();
      continue;
    }
    // 0, an empty line, text or a negative number names no property: the command ends.
    const int line = propertyIndex(answer, pl.deedCount);
    if (line == 0) return;
    const int sq = pl.deeds[line];
    if (!(sq >= 1 && sq <= 40)) return;

    g.currentSquare = sq;
    showSquare(g, sq);
    g.con.locate(18, 1);

    const Square& street = g.square[sq];
    // Only a street of a whole, unmortgaged colour group takes houses, and none beyond a hotel.
    if (street.squareCode != SquareCode::wholeGroup(p) || street.buildings > 4) {
      refuseProperty(g, "YOU CAN'T PUT HOUSES HERE!!!");
      continue;
    }
    if (street.houseCost > pl.cash) {
      refuseProperty(g, "YOU DON'T HAVE ENOUGH MONEY");
      continue;
    }
    chooseNumber(g, p, sq);
  }
}

}  // namespace estatium
